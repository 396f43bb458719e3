#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MemberKey.h"

namespace cf {

class Component;

// Delayed and repeating method calls on game time (they stand still at time scale 0). Due calls
// fire in order of due time, ties in order of scheduling; a call whose object was destroyed is
// dropped.
class Timers {
public:
    using Call = void (*)(Component&, const MemberKey&);

    void Schedule(Component& owner, const MemberKey& key, Call call, float due, float rate);
    void Cancel(const MemberKey& key);
    void CancelAll(const Component& owner);
    bool IsScheduled(const MemberKey& key) const;
    void Tick(float now);
    size_t size() const { return entries.size(); }

private:
    struct Entry {
        Component* owner;
        std::weak_ptr<const int> life;
        MemberKey key;
        Call call;
        double due;
        float rate;  // < 0: once
        uint64_t order;
        bool cancelled = false;
    };

    std::vector<Entry> entries;
    uint64_t nextOrder = 0;
};

}  // namespace cf
