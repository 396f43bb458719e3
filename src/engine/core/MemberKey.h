#pragma once

#include <array>
#include <cstring>

namespace cf {

// Identifies "this object's member function X" so that a handler or timer can be removed by the
// same (object, member) pair that added it: one object may subscribe two handlers to one event.
struct MemberKey {
    const void* object = nullptr;
    std::array<unsigned char, 16> member{};

    template <class M>
    static MemberKey Of(const void* object, M method) {
        static_assert(sizeof(method) <= sizeof(MemberKey::member));
        MemberKey key;
        key.object = object;
        std::memcpy(key.member.data(), &method, sizeof(method));
        return key;
    }

    template <class M>
    M As() const {
        M method;
        std::memcpy(&method, member.data(), sizeof(method));
        return method;
    }

    bool operator==(const MemberKey&) const = default;
};

}  // namespace cf
