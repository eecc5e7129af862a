#pragma once

#include <string>
#include <vector>

namespace engine {
class AssetDatabase;
class DecodeContext;
} // namespace engine

namespace game {

// Names that one data table gives and another must hold, checked once every table is loaded: each
// stage's music track, and the pool of every enemy and boss that can appear ("Enemy_" / "Boss_" +
// its name). A broken name is a DataError at its place in the table that gives it.
void CheckTableReferences(const engine::AssetDatabase& assets);

// The files the game cannot be played without, checked once everything is loaded: the input map
// (input.json), without which nothing can be controlled, and the template of the sign-in screen,
// without which the first start cannot get past the login.
void CheckRequiredAssets(const engine::AssetDatabase& assets);

// The pool, sound, music and scene names the code asks for (DeclareCodeName), each an entry of its
// table when the game has that table: a missing one is a DataError naming the table's file and the
// name.
void CheckCodeNames(const engine::AssetDatabase& assets);

// Load checks for component fields that name an entry of a data table, passed as the field's lookup
// (ComponentFields::Field): a sound of SFXData, a music track of BGMData, a pool of ObjectPoolData.
// A name the table lacks is a DataError at the field's place in the template or scene that sets it,
// so that it cannot surface only as an error line in the middle of a run. An empty name means none.
// Nothing is checked when the game has no such table.
void SoundName(const std::string& name, engine::DecodeContext& context);
void SoundNames(const std::vector<std::string>& names, engine::DecodeContext& context);
void MusicName(const std::string& name, engine::DecodeContext& context);
void PoolName(const std::string& name, engine::DecodeContext& context);
void PoolNames(const std::vector<std::string>& names, engine::DecodeContext& context);

} // namespace game
