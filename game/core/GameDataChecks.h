#pragma once

#include "engine/data/AssetDatabase.h"
#include "engine/data/DecodeContext.h"
#include "game/core/CodeNames.h"
#include "game/core/GameData.h"

#include <string>
#include <vector>

namespace game {

// The pool of every enemy and boss that can appear ("Enemy_" / "Boss_" + its name), checked once
// every table is loaded. A broken name is a DataError at its place in the table that gives it.
void CheckTableReferences(const engine::AssetDatabase& assets);

// The input map (input.json), without which nothing can be controlled, checked once everything is
// loaded.
void CheckRequiredAssets(const engine::AssetDatabase& assets);

// The pool and scene names the code asks for (DeclareCodeName), each an entry of its table when the
// game has that table: a missing one is a DataError naming the table's file and the name.
void CheckCodeNames(const engine::AssetDatabase& assets);

// Load checks for component fields that name a pool of ObjectPoolData, passed as the field's lookup
// (ComponentFields::Field). A name the table lacks is a DataError at the field's place in the
// template or scene that sets it, so that it cannot surface only as an error line in the middle of a
// run. An empty name means none. Nothing is checked when the game has no such table.
void PoolName(const std::string& name, engine::DecodeContext& context);
void PoolNames(const std::vector<std::string>& names, engine::DecodeContext& context);

// The field lookups' rule for any table (the subsystems that own other tables check their names
// with it): the name must be an entry of the table, when the game has that table.
template <class Table>
void RequireEntry(const std::string& name, const char* tableName, const char* what,
                  engine::DecodeContext& context) {
    const Table* table = context.Assets() != nullptr ? context.Assets()->Find<Table>(tableName) : nullptr;
    if (table != nullptr && !name.empty() && FindEntry(*table, name) == nullptr) {
        context.Fail("no " + std::string(what) + " named \"" + name + "\" in " + tableName);
    }
}

template <class Table>
void RequireEntries(const std::vector<std::string>& names, const char* tableName, const char* what,
                    engine::DecodeContext& context) {
    for (size_t i = 0; i < names.size(); ++i) {
        auto element = context.Enter(i);
        RequireEntry<Table>(names[i], tableName, what, context);
    }
}

// CheckCodeNames' rule for one table: every name the code declared for it is an entry of it, when
// the game has that table.
template <class Table>
void RequireCodeNames(const engine::AssetDatabase& assets, NameTable kind, const char* tableName,
                      const char* what) {
    const Table* table = assets.Find<Table>(tableName);
    if (table == nullptr) {
        return;
    }
    for (const CodeName& code : CodeNames()) {
        if (code.table == kind && FindEntry(*table, code.name) == nullptr) {
            assets.TableContext(tableName).Fail("no " + std::string(what) + " named \"" + code.name +
                                                "\" in " + tableName + ", which the game's code asks for");
        }
    }
}

} // namespace game
