#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/MemberKey.h"

namespace cf {

// Handlers subscribed to any event, all events together: a soak sees here whether the game
// unsubscribes what it subscribes. Main thread only, as events are.
struct EventSubscriptions {
    static inline long live = 0;
};

// A multicast list of handlers. A raise calls every handler that was subscribed when the raise
// began, in subscription order: handlers added during a raise wait for the next one, and handlers
// removed during a raise are still called by it. The list is copied only when it changes while a
// raise is running, so raising costs no allocation. The copy goes into a second list kept as large
// as the first and swapped with it, so a handler that unsubscribes itself (a kill, a pooled core's
// hide) allocates nothing, not even the first time an object dies.
template <class... Args>
class Event {
public:
    Event() = default;
    // An event belongs to its object: a copy would share the handlers' list.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { EventSubscriptions::live -= static_cast<long>(size()); }

    template <class C>
    void add(C* object, void (C::*method)(Args...)) {
        Handler handler;
        handler.key = MemberKey::Of(object, method);
        handler.call = [](const Handler& h, Args... args) {
            auto* target = static_cast<C*>(const_cast<void*>(h.key.object));
            (target->*(h.key.template As<void (C::*)(Args...)>()))(args...);
        };
        writable().push_back(std::move(handler));
        KeepSpareRoom();
        ++EventSubscriptions::live;
    }

    template <class C>
    void remove(C* object, void (C::*method)(Args...)) {
        removeKey(MemberKey::Of(object, method));
    }

    // A free handler; the returned token removes it.
    int add(std::function<void(Args...)> function) {
        Handler handler;
        handler.token = ++lastToken;
        handler.function = std::move(function);
        const int token = handler.token;
        writable().push_back(std::move(handler));
        KeepSpareRoom();
        ++EventSubscriptions::live;
        return token;
    }

    void remove(int token) {
        auto& list = writable();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->token == token) {
                list.erase(it);
                --EventSubscriptions::live;
                return;
            }
        }
    }

    void raise(Args... args) {
        if (!handlers || handlers->empty()) return;
        // Once no raise walks the set-aside list, its handlers (and what they captured) go; its
        // storage stays for the next copy.
        if (raising == 0 && retired && retired.use_count() == 1) retired->clear();
        std::shared_ptr<const List> snapshot = handlers;
        ++raising;
        for (const Handler& handler : *snapshot) {
            if (handler.call)
                handler.call(handler, args...);
            else
                handler.function(args...);
        }
        --raising;
    }

    // Room for this many handlers in both lists, so that subscribing up to it allocates nothing.
    void reserve(size_t count) {
        writable().reserve(count);
        KeepSpareRoom();
    }

    // Lets go of room beyond count (or the handlers there are) in both lists, for an object whose
    // part shrank and that would otherwise keep its largest room for good. Not during a raise.
    void fit(size_t count) {
        count = std::max(count, size());
        if (raising > 0 || capacity() <= count) return;
        List kept;
        kept.reserve(count);
        for (Handler& handler : *handlers)
            kept.push_back(std::move(handler));
        *handlers = std::move(kept);
        if (retired && retired.use_count() == 1) {
            retired->clear();
            retired->shrink_to_fit();
        }
        KeepSpareRoom();
    }

    void clear() {
        EventSubscriptions::live -= static_cast<long>(size());
        handlers.reset();
    }
    bool empty() const { return !handlers || handlers->empty(); }
    size_t capacity() const { return handlers ? handlers->capacity() : 0; }
    size_t size() const { return handlers ? handlers->size() : 0; }

private:
    struct Handler {
        MemberKey key;
        void (*call)(const Handler&, Args...) = nullptr;
        std::function<void(Args...)> function;
        int token = 0;
    };
    using List = std::vector<Handler>;

    void removeKey(const MemberKey& key) {
        if (!handlers) return;
        auto& list = writable();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->call && it->key == key) {
                list.erase(it);
                --EventSubscriptions::live;
                return;
            }
        }
    }

    // The set-aside list grows with the live one, while no raise runs (subscribing), so that the
    // copy a change in a raise needs finds its room ready.
    void KeepSpareRoom() {
        if (!retired) retired = std::make_shared<List>();
        if (retired.use_count() == 1 && retired->capacity() < handlers->capacity())
            retired->reserve(handlers->capacity());
    }

    // Copy on write: a running raise keeps its own reference to the list it started with.
    List& writable() {
        if (!handlers)
            handlers = std::make_shared<List>();
        else if (raising > 0 && handlers.use_count() > 1) {
            std::shared_ptr<List> copy;
            if (retired && retired.use_count() == 1) {
                copy = std::move(retired);
                *copy = *handlers;
            } else {
                copy = std::make_shared<List>(*handlers);
            }
            retired = std::move(handlers);
            handlers = std::move(copy);
        }
        return *handlers;
    }

    std::shared_ptr<List> handlers;
    // The list the last copy replaced: a running raise may still walk it.
    std::shared_ptr<List> retired;
    int raising = 0;
    int lastToken = 0;
};

}  // namespace cf
