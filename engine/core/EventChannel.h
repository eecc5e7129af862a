#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct ChannelLists;
} // namespace detail

// A listener's place on an event channel: it stops hearing when the handle is reset or destroyed (so
// a component that keeps its handle as a member stops when it is destroyed). Outliving the channel is
// harmless.
class Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { Reset(); }

    void Reset();
    // Whether the handler is still on a live channel.
    explicit operator bool() const;

private:
    friend class EventChannel;
    Subscription(std::weak_ptr<detail::ChannelLists> lists, size_t type, uint64_t id)
        : m_lists(std::move(lists)), m_type(type), m_id(id) {}

    std::weak_ptr<detail::ChannelLists> m_lists;
    size_t m_type = 0;
    uint64_t m_id = 0;
};

// Typed events told once and heard by whoever subscribed: Publish(event) calls every handler of the
// event's type at once, in subscription order. A handler may publish, subscribe and unsubscribe: one
// added during a delivery hears from the next event on, one removed during a delivery is not called
// again, not even later in that same delivery. Publishing allocates nothing; each event type is a
// plain struct.
class EventChannel {
public:
    EventChannel();
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;
    ~EventChannel();

    template <class E> [[nodiscard]] Subscription Subscribe(std::function<void(const E&)> handler) {
        return Add(TypeIndex<E>(), [handler = std::move(handler)](const void* event) {
            handler(*static_cast<const E*>(event));
        });
    }

    template <class E> void Publish(const E& event) { Deliver(TypeIndex<E>(), &event); }

private:
    using Handler = std::function<void(const void*)>;

    // A small number per event type, the same in every channel.
    template <class E> static size_t TypeIndex() {
        static const size_t index = NextTypeIndex();
        return index;
    }
    static size_t NextTypeIndex();

    Subscription Add(size_t type, Handler handler);
    void Deliver(size_t type, const void* event);

    std::shared_ptr<detail::ChannelLists> m_lists;
};

} // namespace engine
