#include "engine/core/EventChannel.h"

#include <algorithm>
#include <atomic>
#include <deque>

namespace engine {

namespace detail {

// The handlers of one event type. While a delivery runs, new handlers wait in m_pending and removed
// ones are only cleared (their function may be the one running); both are settled when the outermost
// delivery of that type ends.
struct HandlerList {
    struct Entry {
        uint64_t id = 0;
        std::function<void(const void*)> call;
    };
    std::vector<Entry> m_entries;
    std::vector<Entry> m_pending;
    int m_delivering = 0;
    bool m_removed = false;

    void Settle() {
        if (m_removed) {
            std::erase_if(m_entries, [](const Entry& entry) { return entry.id == 0; });
            m_removed = false;
        }
        for (Entry& entry : m_pending) {
            m_entries.push_back(std::move(entry));
        }
        m_pending.clear();
    }
};

struct ChannelLists {
    // A deque, so that a handler subscribing to a new type keeps the list being delivered in place.
    std::deque<HandlerList> m_types;
    uint64_t m_nextId = 1;

    HandlerList& Of(size_t type) {
        if (type >= m_types.size()) {
            m_types.resize(type + 1);
        }
        return m_types[type];
    }

    void Remove(size_t type, uint64_t id) {
        HandlerList& list = Of(type);
        if (std::erase_if(list.m_pending, [id](const HandlerList::Entry& entry) { return entry.id == id; }) >
            0) {
            return;
        }
        const auto entry =
            std::find_if(list.m_entries.begin(), list.m_entries.end(),
                         [id](const HandlerList::Entry& candidate) { return candidate.id == id; });
        if (entry == list.m_entries.end()) {
            return;
        }
        if (list.m_delivering > 0) {
            entry->id = 0;
            list.m_removed = true;
        } else {
            list.m_entries.erase(entry);
        }
    }
};

} // namespace detail

Subscription::Subscription(Subscription&& other) noexcept
    : m_lists(std::move(other.m_lists)), m_type(other.m_type), m_id(std::exchange(other.m_id, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        m_lists = std::move(other.m_lists);
        m_type = other.m_type;
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void Subscription::Reset() {
    if (const std::shared_ptr<detail::ChannelLists> lists = m_lists.lock(); lists != nullptr && m_id != 0) {
        lists->Remove(m_type, m_id);
    }
    m_lists.reset();
    m_id = 0;
}

Subscription::operator bool() const {
    return m_id != 0 && !m_lists.expired();
}

EventChannel::EventChannel() : m_lists(std::make_shared<detail::ChannelLists>()) {}

EventChannel::~EventChannel() = default;

size_t EventChannel::NextTypeIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}

Subscription EventChannel::Add(size_t type, Handler handler) {
    detail::HandlerList& list = m_lists->Of(type);
    const uint64_t id = m_lists->m_nextId++;
    (list.m_delivering > 0 ? list.m_pending : list.m_entries).push_back({id, std::move(handler)});
    return Subscription(m_lists, type, id);
}

void EventChannel::Deliver(size_t type, const void* event) {
    if (type >= m_lists->m_types.size()) {
        return;
    }
    // Kept alive for the delivery: a handler may destroy the channel's owner.
    const std::shared_ptr<detail::ChannelLists> lists = m_lists;
    detail::HandlerList& list = lists->m_types[type];
    struct Delivering {
        detail::HandlerList& list;
        explicit Delivering(detail::HandlerList& delivered) : list(delivered) { ++list.m_delivering; }
        ~Delivering() {
            if (--list.m_delivering == 0) {
                list.Settle();
            }
        }
    } delivering(list);
    // Entries are neither added nor erased while m_delivering is raised, so indices stay put.
    for (size_t i = 0; i < list.m_entries.size(); ++i) {
        if (list.m_entries[i].id != 0) {
            list.m_entries[i].call(event);
        }
    }
}

} // namespace engine
