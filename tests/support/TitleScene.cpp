/*
 * Starts the title scene in a PresentationGame, with a save file in place if one is given, and
 * drives it by injected input. Each input helper also runs the frames in which the game reacts, so
 * a test can check the outcome right after the call.
 */
#include "tests/support/TitleScene.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace testing_support {

TitleScene::TitleScene(const game::SaveData::Save& save, bool waitForEntry) {
    // A default save writes no file, so the game starts without one. The file has to exist before
    // StartIn runs.
    if (save != game::SaveData::Save{}) {
        m_game.Game().Folder().Write("data/" + std::string(game::SaveData::kFileName), save.ToJsonText());
    }
    m_game.StartIn("Title");
    // At 60 frames a second 0.5 s is 30 frames; the 31st takes it past the end.
    if (waitForEntry) {
        m_game.Frames(kEntryFrames);
    }
}

// The path must exist, as the result is dereferenced unchecked.
engine::SceneObject& TitleScene::Find(const std::string& path) {
    return *m_game.World().Find("TitleCanvas")->FindChild(path);
}

engine::SceneObject* TitleScene::Selected() {
    return engine::EventSystem::Current(m_game.World())->CurrentSelectedGameObject();
}

std::string TitleScene::SelectedName() {
    return Selected() != nullptr ? Selected()->Name() : "nothing";
}

void TitleScene::Press(SDL_Scancode key) {
    Input().KeyDown(key);
    // Without this frame, press and release would reach the game together.
    m_game.Frames(1);
    Input().KeyUp(key);
    m_game.Frames(1);
}

void TitleScene::PressPad(SDL_GameControllerButton button) {
    Input().GamepadButton(kPad, button, true);
    m_game.Frames(1);
    Input().GamepadButton(kPad, button, false);
    m_game.Frames(1);
}

void TitleScene::Click(const std::string& path) {
    Input().Click(PresentationGame::CenterOf(Find(path)));
    m_game.Frames(2);
}

void TitleScene::Tap(const std::string& path) {
    // Taken once, so the finger lifts where it landed even if the object moves meanwhile.
    const engine::Vec2 at = PresentationGame::CenterOf(Find(path));
    Input().Touch(1, at, engine::InputEvent::Phase::Began);
    m_game.Frames(1);
    Input().Touch(1, at, engine::InputEvent::Phase::Ended);
    m_game.Frames(2);
}

// Checks before each frame, so an already active scene costs none; the final comparison covers a
// change on the last frame.
bool TitleScene::WaitForScene(const std::string& scene, int maxFrames) {
    for (int i = 0; i < maxFrames && engine::SceneManager::Of(m_game.World()).ActiveSceneName() != scene;
         ++i) {
        m_game.Frames(1);
    }
    return engine::SceneManager::Of(m_game.World()).ActiveSceneName() == scene;
}

// Counts over the whole history, including sounds that have ended.
int TitleScene::SoundsNamed(const char* clip) {
    const auto& played = m_game.Game().Audio().History();
    return static_cast<int>(
        std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip; }));
}

} // namespace testing_support
