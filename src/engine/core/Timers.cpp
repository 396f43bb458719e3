#include "engine/core/Timers.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace cf {

void Timers::Schedule(Component& owner, const MemberKey& key, Call call, float due, float rate) {
    entries.push_back({&owner, owner.life(), key, call, due, rate, nextOrder++});
}

void Timers::Cancel(const MemberKey& key) {
    for (Entry& entry : entries)
        if (entry.key == key) entry.cancelled = true;
}

void Timers::CancelAll(const Component& owner) {
    for (Entry& entry : entries)
        if (entry.owner == &owner) entry.cancelled = true;
}

bool Timers::IsScheduled(const MemberKey& key) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
        return e.key == key && !e.cancelled && !e.life.expired();
    });
}

void Timers::Tick(float now) {
    for (;;) {
        // The earliest due call; a handful of timers are alive at once, so a scan is enough.
        Entry* next = nullptr;
        for (Entry& entry : entries) {
            if (entry.cancelled || entry.life.expired() || entry.due > now) continue;
            if (!next || entry.due < next->due ||
                (entry.due == next->due && entry.order < next->order))
                next = &entry;
        }
        if (!next) break;
        Component& owner = *next->owner;
        MemberKey key = next->key;
        Call call = next->call;
        if (next->rate < 0) {
            next->cancelled = true;
        } else {
            // A zero rate would fire forever within one tick.
            next->due += std::max(next->rate, 1e-4f);
            next->order = nextOrder++;
        }
        call(owner, key);  // may schedule or cancel: entries may grow, so no pointer is kept
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const Entry& e) { return e.cancelled || e.life.expired(); }),
                  entries.end());
}

}  // namespace cf
