#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// The table a name the code asks for must be an entry of.
enum class NameTable { ObjectPool, Sound, Music, Scene };

struct CodeName {
    NameTable table;
    std::string name;
};

// A pool, sound, music or scene name the code itself asks for, declared once at namespace scope next
// to the code that asks, as text keys are:
//     const std::string kGetCloud = DeclareCodeName(NameTable::ObjectPool, "Get Cloud");
// Every name declared so is checked against its table when the game's data loads (CheckCodeNames for
// pools and scenes, CheckAudioNames for sounds and music), so a table entry renamed stops the game at
// its start, naming the table and the name, instead of failing quietly in the middle of a run.
std::string DeclareCodeName(NameTable table, std::string_view name);
const std::vector<CodeName>& CodeNames();

} // namespace game
