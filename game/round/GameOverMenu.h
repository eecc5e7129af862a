#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"
#include "game/ui/Menu.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace game {

// The screen after the last life is lost. Opening it shows the run's score and the hi-score (which
// the run raised at the game over), adds the run's boxes to the lifetime count, unlocks at most one
// newly earned weapon and writes the save file.
class GameOverMenu : public Menu {
public:
    engine::Ref<engine::Text> m_titleLabel;
    engine::Color m_titleNormalModeColor = engine::Color::White();
    engine::Color m_titleHardModeColor = engine::Color::White();
    engine::Ref<engine::Text> m_scoreDisplay;
    engine::Ref<engine::Text> m_hiScoreDisplay;
    engine::Ref<engine::SceneObject> m_NewWeaponDisplay;
    engine::Ref<engine::Text> m_unlockedWeaponLabel;

    static void DeclareFields(engine::ComponentFields<GameOverMenu>& fields);

    void OnEnable() override;
};

} // namespace game
