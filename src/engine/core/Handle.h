#pragma once

#include <memory>

namespace cf {

// A weak reference to a scene object or one of its components. It reads as empty from the moment
// its object is destroyed (not only once the memory goes at the end of the frame), so a marker's
// target or an organ's target can be held across frames without dangling.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // T must offer life(): the liveness token of its game object.
    Handle(T* target) : pointer(target) {
        if (target) token = target->life();
    }

    T* get() const { return token.expired() ? nullptr : pointer; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() {
        pointer = nullptr;
        token.reset();
    }

private:
    T* pointer = nullptr;
    std::weak_ptr<const int> token;
};

}  // namespace cf
