#pragma once
// The answers of rays against one convex collision object, kept while nothing they depend on
// changes: the object, its shape (a stamp that changes whenever it is built), its world pose and
// the ray's ends, all compared exactly. Bullet's ray test gives the same answer to the same
// question, so a kept answer is the answer; a crowd standing in a queue asks the same rays of
// the same capsules frame after frame. A fixed table, replaced slot by slot, so nothing is
// allocated once the world is made.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace engine::bullet {

class RayMemo {
public:
    struct Answer {
        bool hit = false;
        btScalar fraction = 1;
        btVector3 normal{0, 0, 0}; // world, as Bullet gives it
    };

    // The kept answer for this question, or `cast()`'s (which is kept).
    template <class Cast>
    const Answer& Get(const btCollisionObject& o, std::uint64_t stamp, const btVector3& from,
                      const btVector3& to, Cast&& cast) {
        Key key;
        key.object = &o;
        key.shape = o.getCollisionShape();
        key.stamp = stamp;
        const btTransform& t = o.getWorldTransform();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                key.pose[r * 3 + c] = t.getBasis()[r][c];
        for (int k = 0; k < 3; ++k) {
            key.pose[9 + k] = t.getOrigin()[k];
            key.ray[k] = from[k];
            key.ray[3 + k] = to[k];
        }
        Slot& slot = slots_[Index(key)];
        if (slot.used && Same(slot.key, key)) {
            ++kept_;
            return slot.answer;
        }
        slot.used = true;
        slot.key = key;
        slot.answer = cast();
        return slot.answer;
    }

    // Questions answered from the table so far (tests).
    std::uint64_t kept() const { return kept_; }

private:
    struct Key {
        const btCollisionObject* object = nullptr;
        const btCollisionShape* shape = nullptr;
        std::uint64_t stamp = 0;
        btScalar pose[12] = {};
        btScalar ray[6] = {};
    };
    struct Slot {
        bool used = false;
        Key key;
        Answer answer;
    };
    static constexpr std::size_t kSlots = 1024; // a power of two

    static bool Same(const Key& a, const Key& b) {
        if (a.object != b.object || a.shape != b.shape || a.stamp != b.stamp) return false;
        for (int i = 0; i < 12; ++i)
            if (a.pose[i] != b.pose[i]) return false;
        for (int i = 0; i < 6; ++i)
            if (a.ray[i] != b.ray[i]) return false;
        return true;
    }
    static std::size_t Index(const Key& k) {
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.object) * 0x9E3779B97F4A7C15ull;
        for (btScalar v : k.ray) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof v);
            h = (h ^ bits) * 0x100000001B3ull;
        }
        return static_cast<std::size_t>(h ^ (h >> 29)) & (kSlots - 1);
    }

    std::array<Slot, kSlots> slots_;
    std::uint64_t kept_ = 0;
};

} // namespace engine::bullet
