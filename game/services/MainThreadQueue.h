#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace game {

// Hands work from a service's own threads to the game's main thread: Post may be called from any
// thread; the posted work runs, in the order posted, when the main thread calls RunPending (once a
// frame, at its start).
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    void RunPending();

private:
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_pending;
};

} // namespace game
