#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventChannel.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/data/TypeRegistry.h"

#include <cstdint>
#include <vector>

namespace engine {
class AssetDatabase;
class Camera;
class Canvas;
class FixedJoystick;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace game {

class GameSceneManager;
class NewWeaponLabel;
class Player;

// The stage's HUD, beside the GameSceneManager on the stage's object, every frame: the HUD camera
// follows the stage camera, the screen shakes move it, the crosshair follows the aim (pointer, pad or
// fire stick), the cooldown ring and the compass sit on the player, and the pause button (or a lost
// focus, or an unplugged pad) pauses the run. It reports each life the player loses. It hears the
// run: a run starting shows the cooldown ring and the compass and a score of 0, a lost run or the win
// zone reached hides them, a collected box shows the score (with a "!" above the hi-score) and the
// name of the weapon it gave.
class StageHud : public engine::Component {
public:
    // A screen shake that runs for m_duration seconds, strongest at the start.
    struct CameraShake {
        float m_duration = 0.01f;
        float m_intensity = 0.0f;
        float m_timer = 0.01f;

        CameraShake() = default;
        // A duration below 0.01 s is raised to it, so that every shake is applied at least once.
        CameraShake(float duration, float intensity);
    };

    // The aiming stick on the object named "Fire Joystick".
    engine::Ref<engine::FixedJoystick> fireStick;
    engine::Ref<engine::Camera> m_UICamera;
    // The stage camera's object: the HUD camera follows it and the shakes move it.
    engine::Ref<engine::SceneObject> m_cameraTransform;
    engine::Ref<engine::SceneObject> m_crosshair;
    engine::Ref<engine::SceneObject> m_compass;
    engine::Ref<engine::Image> m_coolDownIndicator;
    engine::Ref<engine::Text> m_scoreCounter;
    engine::Ref<NewWeaponLabel> m_newWeaponLabel;
    std::vector<CameraShake> m_cameraShakes;
    // The depth at which HUD items are placed.
    float m_crosshairZ = 0.0f;

    static void DeclareFields(engine::ComponentFields<StageHud>& fields);
    // The input names the stage reads in code (pause, gamepad aim) must be in the input map; a load
    // check of the game's data.
    static void CheckInputNames(const engine::AssetDatabase& assets);

    // Finds the run beside it and the fire stick, and starts hearing the run and the shakes.
    void OnCreate() override;
    void Start() override;
    void Update() override;

    void AddCameraShake(float duration, float intensity);
    // Reports every life the player lost since the last look.
    void WatchPlayerLives();
    // The topmost UI element under the pointer on the canvas's object, or none.
    engine::SceneObject* GetOverUI(engine::SceneObject& canvas) const;

private:
    // Shows the cooldown ring and the compass during a run, hides them once it ends.
    void ShowRunIndicators(bool shown);
    void ShowScore(int32_t score);
    // Shows the display name of the weapon table's entry, if there is one.
    void ShowNewWeapon(int32_t weapon);
    // A run starts with this many lives: only losses after it are reported.
    void ResetLives(int32_t lives);
    void FindFireStick();
    // The HUD camera takes the stage camera's place and view.
    void FollowStageCamera();
    void RunCameraShakes();
    void PlaceCrosshair(const Player& player, engine::Vec2 playerScreen);
    void UpdateCooldownRing(const Player& player, engine::Vec2 playerScreen);
    // Points at the run's target; in the last level that is the win zone.
    void UpdateCompass(GameSceneManager& run, engine::Vec2 playerScreen);
    // Puts a HUD item at a screen point on the HUD camera's canvas, at m_crosshairZ.
    void PlaceOnHud(engine::SceneObject& item, engine::Vec2 screen) const;

    engine::Ref<GameSceneManager> m_run;
    // The canvas the HUD items sit on, laid out after the HUD camera moves so items placed through
    // the camera land where they should in the same frame.
    engine::Ref<engine::Canvas> m_hudCanvas;
    int32_t m_lastSeenLives = -1;
    // The crosshair follows the mouse pointer (and stays shown) rather than a stick.
    bool m_mouseCrosshair = false;
    std::vector<engine::Subscription> m_subscriptions;
};

} // namespace game
