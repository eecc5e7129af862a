#pragma once

#include <string>
#include <vector>

namespace engine {
class AssetDatabase;
class DecodeContext;
} // namespace engine

namespace game {

// Load checks for component fields that name a sound of SFXData or a music track of BGMData, passed
// as the field's lookup (ComponentFields::Field), as PoolName is for pools: a name the table lacks is
// a DataError at the field's place in the template or scene that sets it. An empty name means none.
// Nothing is checked when the game has no such table.
void SoundName(const std::string& name, engine::DecodeContext& context);
void SoundNames(const std::vector<std::string>& names, engine::DecodeContext& context);
void MusicName(const std::string& name, engine::DecodeContext& context);

// Once every table is loaded: each stage's music track is an entry of BGMData, and every sound and
// music name the code asks for (DeclareCodeName) is an entry of its table. A broken name is a
// DataError at its place in StageData, or naming the table's file and the name.
void CheckAudioNames(const engine::AssetDatabase& assets);

} // namespace game
