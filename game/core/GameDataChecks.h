#pragma once

namespace engine {
class AssetDatabase;
}

namespace game {

// Names that one data table gives and another must hold, checked once every table is loaded: each
// stage's music track, and the pool of every enemy and boss that can appear ("Enemy_" / "Boss_" +
// its name). A broken name is a DataError at its place in the table that gives it.
void CheckTableReferences(const engine::AssetDatabase& assets);

} // namespace game
