#pragma once

#include "engine/physics/ColliderHandle.h"
#include "engine/physics/ContactBegin.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Collider;

// Runs the contact handlers after a physics step, never inside it. The touches that began are
// dispatched in the order given (Box2D's, then the shot path's), then trigger-stay for every overlap
// still going on, in the order the overlaps began. Before each handler both sides must still exist,
// be active and enabled, so a handler that removes the other side stops the rest of that contact.
class ContactDispatcher {
public:
    explicit ContactDispatcher(std::function<Collider*(ColliderHandle)> resolve)
        : m_resolve(std::move(resolve)) {}

    static bool SamePair(ColliderHandle a, ColliderHandle b, ColliderHandle c, ColliderHandle d) {
        return (a == c && b == d) || (a == d && b == c);
    }

    void AddOverlap(ColliderHandle a, ColliderHandle b);
    // Told by Box2D and the shot path, inside or outside the step.
    void RemoveOverlap(ColliderHandle a, ColliderHandle b);
    bool Overlapping(ColliderHandle a, ColliderHandle b) const { return m_overlapIndex.contains(Key(a, b)); }

    void Dispatch(std::vector<ContactBegin>& begins);

private:
    using Pair = std::pair<ColliderHandle, ColliderHandle>;
    struct PairHash {
        size_t operator()(const Pair& pair) const {
            return std::hash<uint64_t>()(pair.first.Encode() * 0x9E3779B97F4A7C15ull ^ pair.second.Encode());
        }
    };
    static Pair Key(ColliderHandle a, ColliderHandle b) {
        return a.Encode() < b.Encode() ? Pair{a, b} : Pair{b, a};
    }

    void DispatchCollision(const ContactBegin& begin);
    template <class Call> void DispatchTrigger(ColliderHandle a, ColliderHandle b, Call call);

    std::function<Collider*(ColliderHandle)> m_resolve;
    // Trigger overlaps going on, in the order they began (removal swaps the last one in).
    std::vector<Pair> m_overlaps;
    std::unordered_map<Pair, size_t, PairHash> m_overlapIndex;
};

} // namespace engine
