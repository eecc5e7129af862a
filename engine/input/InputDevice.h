#pragma once

namespace engine {

// The kind of device an input came from; headers that only name it need not see the input system.
enum class InputDevice { Keyboard, Mouse, Gamepad, Touch };

} // namespace engine
