#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace cf {

// What a tween or a sequence calls back. Like std::function<void()>, with room inside for a
// callable of up to 40 bytes (an organ, the handle of what it aims at and a number or two), where
// std::function keeps only 16 and sends the rest to the heap: the weapons' shots queue such
// callbacks several times a second, and each would otherwise cost an allocation. A larger
// callable still works; it lives on the heap.
class TweenCallback {
public:
    TweenCallback() = default;
    TweenCallback(std::nullptr_t) {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, TweenCallback> &&
                                       std::is_invocable_r_v<void, D&>>>
    TweenCallback(F&& callable) {
        // An empty function or a null pointer makes an empty callback, as with std::function.
        if constexpr (std::is_constructible_v<bool, const D&>)
            if (!static_cast<bool>(callable)) return;
        if constexpr (Fits<D>()) {
            new (storage) D(std::forward<F>(callable));
            ops = &InlineOps<D>;
        } else {
            *reinterpret_cast<D**>(storage) = new D(std::forward<F>(callable));
            ops = &BoxedOps<D>;
        }
    }
    TweenCallback(const TweenCallback& other) {
        if (other.ops) other.ops->copy(other, *this);
    }
    TweenCallback(TweenCallback&& other) noexcept { Take(other); }
    TweenCallback& operator=(const TweenCallback& other) {
        if (this != &other) {
            TweenCallback copy(other);
            reset();
            Take(copy);
        }
        return *this;
    }
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            reset();
            Take(other);
        }
        return *this;
    }
    TweenCallback& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    ~TweenCallback() { reset(); }

    explicit operator bool() const { return ops != nullptr; }
    void operator()() { ops->call(*this); }
    void swap(TweenCallback& other) noexcept {
        TweenCallback held(std::move(other));
        other = std::move(*this);
        *this = std::move(held);
    }
    void reset() {
        if (ops) ops->destroy(*this);
        ops = nullptr;
    }

private:
    static constexpr std::size_t inlineBytes = 40;

    struct Ops {
        void (*call)(TweenCallback&);
        void (*copy)(const TweenCallback& from, TweenCallback& to);
        // Leaves `from` destroyed; the caller clears its ops.
        void (*move)(TweenCallback& from, TweenCallback& to) noexcept;
        void (*destroy)(TweenCallback&) noexcept;
    };

    // First, so the tables below may name them.
    alignas(alignof(std::max_align_t) / 2) unsigned char storage[inlineBytes];
    const Ops* ops = nullptr;

    template <class D>
    static constexpr bool Fits() {
        return sizeof(D) <= inlineBytes && alignof(D) <= alignof(std::max_align_t) / 2 &&
               std::is_nothrow_move_constructible_v<D>;
    }
    template <class D>
    D& Inline() {
        return *std::launder(reinterpret_cast<D*>(storage));
    }
    template <class D>
    D*& Boxed() {
        return *std::launder(reinterpret_cast<D**>(storage));
    }
    template <class D>
    const D* Held() const {
        if constexpr (Fits<D>())
            return std::launder(reinterpret_cast<const D*>(storage));
        else
            return *std::launder(reinterpret_cast<D* const*>(storage));
    }

    // Defined after the class: clang reads lambdas in an in-class initialiser while the class is
    // still incomplete, so they could not reach the members above.
    template <class D>
    static const Ops InlineOps;
    template <class D>
    static const Ops BoxedOps;

    void Take(TweenCallback& other) noexcept {
        if (!other.ops) return;
        other.ops->move(other, *this);
        other.ops = nullptr;
    }
};

template <class D>
const TweenCallback::Ops TweenCallback::InlineOps{
    [](TweenCallback& self) { self.Inline<D>()(); },
    [](const TweenCallback& from, TweenCallback& to) {
        new (to.storage) D(*from.Held<D>());
        to.ops = from.ops;
    },
    [](TweenCallback& from, TweenCallback& to) noexcept {
        new (to.storage) D(std::move(from.Inline<D>()));
        from.Inline<D>().~D();
        to.ops = from.ops;
    },
    [](TweenCallback& self) noexcept { self.Inline<D>().~D(); }};
template <class D>
const TweenCallback::Ops TweenCallback::BoxedOps{
    [](TweenCallback& self) { (*self.Boxed<D>())(); },
    [](const TweenCallback& from, TweenCallback& to) {
        *reinterpret_cast<D**>(to.storage) = new D(*from.Held<D>());
        to.ops = from.ops;
    },
    [](TweenCallback& from, TweenCallback& to) noexcept {
        *reinterpret_cast<D**>(to.storage) = from.Boxed<D>();
        to.ops = from.ops;
    },
    [](TweenCallback& self) noexcept { delete self.Boxed<D>(); }};

}  // namespace cf
