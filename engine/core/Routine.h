#pragma once

#include "engine/core/RoutineHandle.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

// A timed routine: a coroutine that runs its first step when started and resumes between frames
// after each wait. Write it as a member function returning Routine and start it with
// Component::StartRoutine:
//
//     Routine Enemy::Blink() {
//         co_await WaitForSeconds{0.5};
//         ...
//     }
class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        RoutineHandle self;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    void Reset() {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }

    Handle m_handle;
};

// Waits this many seconds of game time: scaled by the time scale, so it never ends while paused.
struct WaitForSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Waits this many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Waits until the next frame's routine point.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Waits until a condition holds, checked once a frame at the routine point (from the next frame on).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Waits until another routine has ended (or was stopped).
struct WaitForRoutine {
    RoutineHandle routine;
    bool await_ready() const noexcept { return routine.IsNone(); }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

} // namespace engine
