#include "engine/input/KeyLabel.h"

#include <array>
#include <string_view>
#include <utility>

namespace engine {

namespace {
// The keys whose SDL name is not what their cap says; every other key shows SDL's name.
constexpr std::array<std::pair<SDL_Scancode, std::string_view>, 12> kLabels{{
    {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_RETURN2, "Enter"},
    {SDL_SCANCODE_ESCAPE, "Esc"},
    {SDL_SCANCODE_CAPSLOCK, "Caps Lock"},
    {SDL_SCANCODE_PRINTSCREEN, "Print Screen"},
    {SDL_SCANCODE_SCROLLLOCK, "Scroll Lock"},
    {SDL_SCANCODE_NUMLOCKCLEAR, "Num Lock"},
    {SDL_SCANCODE_PAGEUP, "Page Up"},
    {SDL_SCANCODE_PAGEDOWN, "Page Down"},
    {SDL_SCANCODE_LGUI, "Left Super"},
    {SDL_SCANCODE_RGUI, "Right Super"},
    {SDL_SCANCODE_APPLICATION, "Menu"},
}};
} // namespace

std::string KeyLabel(SDL_Scancode key) {
    for (const auto& [code, label] : kLabels) {
        if (code == key) {
            return std::string(label);
        }
    }
    return SDL_GetScancodeName(key);
}

} // namespace engine
