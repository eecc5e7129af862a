#pragma once

#include "engine/core/Component.h"
#include "engine/data/Declarations.h"
#include "engine/data/Template.h"
#include "game/audio/AudioData.h"
#include "game/audio/SFXItem.h"

#include <string_view>
#include <vector>

namespace game {

// Plays sound effects by name. Every table entry has a player of its own, made once at creation, so
// different effects never cut each other off and no object is made while the game runs.
class SFXManager : public engine::Component {
public:
    const SFXData* m_sfxData = nullptr;
    const engine::Template* m_sfxItemPrefab = nullptr;
    std::vector<engine::Ref<SFXItem>> m_sfxItems;

    static void DeclareFields(engine::ComponentFields<SFXManager>& fields);

    void OnCreate() override;
    // Plays one of the entry's clips at the effect volume times the entry's volume: over the earlier
    // plays for a one-shot entry, cutting the previous play off otherwise. An unknown name is logged.
    void PlaySFX(std::string_view name);
};

} // namespace game
