#pragma once

#include "engine/ui/EventSystem.h"
#include "game/persistence/SaveData.h"
#include "tests/support/PresentationGame.h"

#include <SDL.h>
#include <string>

namespace testing_support {

// The real title scene, entered as the command line's --scene Title enters it, past the loading
// screen's entry transition, with the given save on disk; driven by injected keys, mouse, gamepad
// and touch.
class TitleScene {
public:
    static constexpr int64_t kPad = 5;
    // The loading screen's entry transition, 0.5 s.
    static constexpr int kEntryFrames = 31;

    explicit TitleScene(const game::SaveData::Save& save = {}, bool waitForEntry = true);

    PresentationGame& Game() { return m_game; }
    engine::World& World() { return m_game.World(); }
    engine::InjectedInput& Input() { return m_game.Input(); }
    // An object below the title's canvas, by path.
    engine::SceneObject& Find(const std::string& path);
    template <class T> T& Get(const std::string& path) { return *Find(path).GetComponent<T>(); }
    engine::SceneObject* Selected();
    std::string SelectedName();

    // A key held for a frame, then released for a frame.
    void Press(SDL_Scancode key);
    void PressPad(SDL_GameControllerButton button);
    // A click (or, with touch, a finger's tap) at the centre of the object, then a frame.
    void Click(const std::string& path);
    void Tap(const std::string& path);
    // Runs frames until the scene is the active one, at most maxFrames; true when it is.
    bool WaitForScene(const std::string& scene, int maxFrames = 240);
    int SoundsNamed(const char* clip);

private:
    PresentationGame m_game;
};

} // namespace testing_support
