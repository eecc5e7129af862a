#include "game/services/MainThreadQueue.h"

namespace game {

void MainThreadQueue::Post(std::function<void()> work) {
    const std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(work));
}

void MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> due;
    {
        const std::lock_guard lock(m_mutex);
        due.swap(m_pending);
    }
    // Work posted while these run waits for the next frame.
    for (auto& work : due) {
        work();
    }
}

} // namespace game
