#pragma once

#include <SDL.h>
#include <string>

namespace engine {

// A key's name as keyboards print it and players write it ("Enter", "Esc", "Left Shift", "Page Up"),
// for showing only: stored bindings and input.json keep SDL's own names (InputMap::KeyName).
std::string KeyLabel(SDL_Scancode key);

} // namespace engine
