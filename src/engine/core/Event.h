#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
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
// removed during a raise are still called by it.
//
// Handlers live in slots chained in call order, and a hash index finds a handler's slot from its
// (object, member) key, so adding and removing cost the same with two handlers or ten thousand: a
// crowd's enemies all listen to the creature's first cell, and when it dies every one of them
// lets go during that one raise. A slot given up during a raise stays chained (the raise still
// calls it) and is reused once the outermost raise is over. Slots and index are sized together by
// reserve: subscribing up to the room reserved, unsubscribing and raising allocate nothing.
template <class... Args>
class Event {
public:
    Event() = default;
    // An event belongs to its object: a copy would share the handlers' objects.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { EventSubscriptions::live -= static_cast<long>(count); }

    template <class C>
    void add(C* object, void (C::*method)(Args...)) {
        Slot& slot = Take(MemberKey::Of(object, method));
        slot.call = [](const MemberKey& key, Args... args) {
            auto* target = static_cast<C*>(const_cast<void*>(key.object));
            (target->*(key.template As<void (C::*)(Args...)>()))(args...);
        };
    }

    // Removes the earliest subscribed handler with this object and member, if any.
    template <class C>
    void remove(C* object, void (C::*method)(Args...)) {
        Remove(MemberKey::Of(object, method));
    }

    // A free handler; the returned token removes it.
    int add(std::function<void(Args...)> function) {
        const int token = ++lastToken;
        Take(TokenKey(token)).function = std::move(function);
        return token;
    }

    void remove(int token) { Remove(TokenKey(token)); }

    void raise(Args... args) {
        if (first < 0) return;
        // Handlers chained after this one were added by this raise's own handlers; handlers that
        // left before it began (during an outer raise) are still chained, and skipped.
        const std::int32_t end = last;
        const std::uint64_t began = ++raises;
        ++raising;
        for (std::int32_t at = first; at >= 0; at = Of(at).next) {
            const std::uint64_t left = Of(at).leftIn;
            if (left == 0 || left >= began) Call(at, args...);
            if (at == end) break;
        }
        if (--raising == 0) Settle();
    }

    // Room for this many handlers, so that subscribing up to it allocates nothing.
    void reserve(size_t room) {
        if (room > slots.capacity()) Grow(room);
    }

    // Lets go of room beyond room (or the handlers there are), for an object whose part shrank
    // and that would otherwise keep its largest room for good. Not during a raise.
    void fit(size_t room) {
        room = std::max(room, size());
        if (raising > 0 || slots.capacity() <= room) return;
        std::vector<Slot> kept;
        kept.reserve(room);
        for (std::int32_t at = first; at >= 0; at = Of(at).next) {
            Slot& slot = kept.emplace_back(std::move(Of(at)));
            const auto placed = static_cast<std::int32_t>(kept.size()) - 1;
            slot.previous = placed - 1;
            slot.next = -1;
            if (placed > 0) kept[static_cast<size_t>(placed) - 1].next = placed;
        }
        slots = std::move(kept);
        first = slots.empty() ? -1 : 0;
        last = static_cast<std::int32_t>(slots.size()) - 1;
        vacant = -1;
        Reindex();
    }

    void clear() {
        EventSubscriptions::live -= static_cast<long>(count);
        std::fill(index.begin(), index.end(), none);
        if (raising > 0) {
            // The running raise still calls them all; they go when it is over.
            for (std::int32_t at = first; at >= 0; at = Of(at).next)
                if (Of(at).leftIn == 0) Of(at).leftIn = raises;
            leavers += count;
            count = 0;
            return;
        }
        count = 0;
        slots.clear();
        first = last = vacant = -1;
    }

    bool empty() const { return count == 0; }
    size_t capacity() const { return slots.capacity(); }
    size_t size() const { return count; }

private:
    struct Slot {
        MemberKey key;
        void (*call)(const MemberKey&, Args...) = nullptr;
        std::function<void(Args...)> function;
        // Neighbours in call order; a vacant slot's next is the next vacant one.
        std::int32_t previous = -1;
        std::int32_t next = -1;
        // The last raise begun when it was removed, if a raise was running: it stays chained, the
        // raises begun by then still call it, and it is vacant once they are over.
        std::uint64_t leftIn = 0;
    };

    static constexpr std::int32_t none = -1;

    Slot& Of(std::int32_t at) { return slots[static_cast<size_t>(at)]; }
    const Slot& Of(std::int32_t at) const { return slots[static_cast<size_t>(at)]; }

    // Free handlers are keyed by their token under no object, which no member handler has.
    static MemberKey TokenKey(int token) {
        MemberKey key;
        std::memcpy(key.member.data(), &token, sizeof(token));
        return key;
    }

    static size_t Hash(const MemberKey& key) {
        std::uint64_t words[2];
        std::memcpy(words, key.member.data(), sizeof(words));
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(key.object);
        for (std::uint64_t word : words) {
            h = (h ^ word) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 29;
        }
        return static_cast<size_t>(h);
    }

    // Copies what a member call needs first: a handler that subscribes may move the slots.
    void Call(std::int32_t at, Args... args) {
        const Slot& slot = Of(at);
        if (slot.call) {
            const MemberKey key = slot.key;
            const auto call = slot.call;
            call(key, args...);
        } else {
            // Growing during a raise keeps the old slots alive until it is over.
            slot.function(args...);
        }
    }

    Slot& Take(const MemberKey& key) {
        std::int32_t at = vacant;
        if (at >= 0) {
            vacant = Of(at).next;
        } else {
            if (slots.size() == slots.capacity()) Grow(std::max<size_t>(2 * slots.capacity(), 1));
            at = static_cast<std::int32_t>(slots.size());
            slots.emplace_back();
        }
        Slot& slot = Of(at);
        slot.key = key;
        slot.previous = last;
        slot.next = -1;
        if (last >= 0)
            Of(last).next = at;
        else
            first = at;
        last = at;
        Index(at);
        ++count;
        ++EventSubscriptions::live;
        return slot;
    }

    void Remove(const MemberKey& key) {
        const size_t place = Find(key);
        if (index.empty() || index[place] == none) return;
        const std::int32_t at = index[place];
        Unindex(place);
        --count;
        --EventSubscriptions::live;
        if (raising > 0) {
            Of(at).leftIn = raises;
            ++leavers;
        } else {
            Vacate(at);
        }
    }

    // Once no raise walks the chain, the slots given up meanwhile become vacant.
    void Settle() {
        retired.clear();
        if (leavers == 0) return;
        for (std::int32_t at = first; at >= 0;) {
            const std::int32_t next = Of(at).next;
            if (Of(at).leftIn != 0) Vacate(at);
            at = next;
        }
        leavers = 0;
    }

    void Vacate(std::int32_t at) {
        Slot& slot = Of(at);
        if (slot.previous >= 0)
            Of(slot.previous).next = slot.next;
        else
            first = slot.next;
        if (slot.next >= 0)
            Of(slot.next).previous = slot.previous;
        else
            last = slot.previous;
        // What a free handler captured goes now, not when the slot is next taken.
        slot = Slot{};
        slot.next = vacant;
        vacant = at;
    }

    void Grow(size_t room) {
        if (raising > 0) {
            // A running raise may be inside a free handler stored here: the slots stay where
            // they are until it is over, and a copy takes their place.
            std::vector<Slot> grown;
            grown.reserve(room);
            grown.insert(grown.end(), slots.begin(), slots.end());
            retired.push_back(std::move(slots));
            slots = std::move(grown);
        } else {
            slots.reserve(room);
        }
        Reindex();
    }

    // The index has at least twice as many places as there are slots, so probes stay short.
    void Reindex() {
        const size_t places = slots.capacity() == 0 ? 0 : std::bit_ceil(2 * slots.capacity());
        if (places != index.size())
            std::vector<std::int32_t>(places, none).swap(index);
        else
            std::fill(index.begin(), index.end(), none);
        // In call order, so that of two handlers with one key the earlier is found first.
        for (std::int32_t at = first; at >= 0; at = Of(at).next)
            if (Of(at).leftIn == 0) Index(at);
    }

    void Index(std::int32_t at) {
        const size_t mask = index.size() - 1;
        size_t place = Hash(Of(at).key) & mask;
        while (index[place] != none)
            place = (place + 1) & mask;
        index[place] = at;
    }

    // The place holding the earliest handler with this key, or the empty place that ends its
    // probe.
    size_t Find(const MemberKey& key) const {
        if (index.empty()) return 0;
        const size_t mask = index.size() - 1;
        size_t place = Hash(key) & mask;
        while (index[place] != none && Of(index[place]).key != key)
            place = (place + 1) & mask;
        return place;
    }

    // Linear probing's backward shift: later entries of a probe move up into the gap, so no
    // marker of a removed entry is left to lengthen probes.
    void Unindex(size_t place) {
        const size_t mask = index.size() - 1;
        size_t gap = place;
        for (size_t at = (place + 1) & mask; index[at] != none; at = (at + 1) & mask) {
            const size_t home = Hash(Of(index[at]).key) & mask;
            if (((at - home) & mask) >= ((at - gap) & mask)) {
                index[gap] = index[at];
                gap = at;
            }
        }
        index[gap] = none;
    }

    std::vector<Slot> slots;
    std::vector<std::int32_t> index;
    // Slots replaced by growth during a raise; a running raise may still be inside one.
    std::vector<std::vector<Slot>> retired;
    std::int32_t first = -1;
    std::int32_t last = -1;
    std::int32_t vacant = -1;
    // Handlers subscribed, and slots given up during the running raise.
    size_t count = 0;
    size_t leavers = 0;
    int raising = 0;
    // Raises begun so far, to tell which running raises a handler left during.
    std::uint64_t raises = 0;
    int lastToken = 0;
};

}  // namespace cf
