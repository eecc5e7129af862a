#pragma once

#include <string_view>

namespace engine {
class World;
} // namespace engine

namespace game {

// The world's sound effects and music, played through its game manager's sound and music players. A
// world without the player a call needs says so once in the log (ReportMissingService) and plays
// nothing.

void PlaySFX(engine::World& world, std::string_view name);
void PlayBGM(engine::World& world, std::string_view name);
void StopBGM(engine::World& world);

} // namespace game
