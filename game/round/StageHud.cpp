/*
 * Runs the stage's on-screen display in two ways: events set the score, the indicators and the
 * weapon label, while Update redoes everything that follows the player or the cameras. Update
 * works in a fixed order: lives, HUD camera, shakes, canvas layout, then the items placed around
 * the player. Those items go from the stage to a screen point through the main camera, and from
 * there through the HUD camera to a world position in PlaceOnHud. A pause stops all of it except
 * the button that ends the pause, and the game-over screen stops everything after the shakes.
 */
#include "game/round/StageHud.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/RunEvents.h"
#include "game/core/Utils.h"
#include "game/persistence/GameSettings.h"
#include "game/player/ButtonListener.h"
#include "game/player/Player.h"
#include "game/player/Weapon.h"
#include "game/round/GameSceneManager.h"
#include "game/round/StageScreens.h"
#include "game/round/StageSpawner.h"
#include "game/ui/NewWeaponLabel.h"

#include <algorithm>

namespace game {

namespace {
// The input system is asked for these names as strings, and CheckInputNames looks the same
// constants up in the input map. A further name read in this file belongs in that check too.
constexpr const char* kCancelButton = "Cancel";
constexpr const char* kAimAxisX = "Mouse X";
constexpr const char* kAimAxisY = "Mouse Y";
// The crosshair sits a fifth of the screen's width from the player (gamepad aiming), or 0.6 of that
// in the fire stick's direction, 2 pixels to the right of the player's centre (touch aiming).
constexpr float kAimRadiusPerScreenWidth = 0.2f;
constexpr float kTouchAimRadius = 0.6f;
constexpr float kTouchAimOffsetX = 2.0f;
// In seconds. It also keeps the divisor in RunCameraShakes above zero, since the strength is
// divided by the shake's duration.
constexpr float kShortestShake = 0.01f;
constexpr const char* kFireJoystick = "Fire Joystick";

bool CancelPressed(const engine::World& world) {
    const engine::InputSystem* input = world.GetSystem<engine::InputSystem>();
    return input != nullptr && input->GetButtonDown(kCancelButton);
}
// The window lost the focus (when the player wants a pause then), or the pad being played with was
// unplugged: nobody steers any more.
bool PlayerLookedAway(engine::World& world) {
    const engine::InputSystem* input = world.GetSystem<engine::InputSystem>();
    return input != nullptr &&
           ((input->FocusLostThisFrame() && GameSettings::Of(world).m_pauseOnFocusLoss == 1) ||
            (input->GamepadRemovedThisFrame() &&
             input->LastDevice() == engine::InputSystem::Device::Gamepad));
}
// Switches the whole object that carries the component, not the component alone. An empty
// reference is passed over, so a stage may leave the field unset.
template <class T> void SetComponentObjectActive(const engine::Ref<T>& component, bool active) {
    if (T* target = component.Get()) {
        target->GetObject().SetActive(active);
    }
}
} // namespace

// m_timer copies the member m_duration, not the parameter, so it gets the raised value; this
// relies on m_duration being declared before m_timer. A duration of 0 gives 0.01 for both, and the
// shake starts at its full strength of 0.01 / 0.01 = 1.
StageHud::CameraShake::CameraShake(float duration, float intensity)
    : m_duration(std::max(duration, kShortestShake)), m_intensity(intensity), m_timer(m_duration) {}

void StageHud::DeclareFields(engine::ComponentFields<StageHud>& fields) {
    fields.Field("m_UICamera", &StageHud::m_UICamera)
        .Field("m_cameraTransform", &StageHud::m_cameraTransform)
        .Field("m_crosshair", &StageHud::m_crosshair)
        .Field("m_compass", &StageHud::m_compass)
        .Field("m_coolDownIndicator", &StageHud::m_coolDownIndicator)
        .Field("m_scoreCounter", &StageHud::m_scoreCounter)
        .Field("m_newWeaponLabel", &StageHud::m_newWeaponLabel);
}

void StageHud::OnCreate() {
    m_run = GetObject().GetComponent<GameSceneManager>();
    // Only logged: the set-up goes on without the run, which is why the handlers below test m_run
    // and Update returns at once when it is empty.
    if (!m_run) {
        engine::Log::Error("{}: a stage HUD needs the stage's GameSceneManager on its object", Name());
    }
    FindFireStick();
    m_cameraShakes.clear();
    // The crosshair's depth at creation becomes the depth of the ring and the compass too, because
    // PlaceOnHud gives them all this z. Its canvas is the one that Update lays out. Without a
    // crosshair the depth stays 0 and no canvas is laid out here.
    if (engine::SceneObject* crosshair = m_crosshair.Get()) {
        m_crosshairZ = crosshair->GetTransform().Position().z;
        if (const auto* rect = crosshair->GetComponent<engine::RectTransform>()) {
            m_hudCanvas = rect->FindCanvas();
        }
    }
    engine::EventChannel& channel = GetWorld().Channel();
    // Emptied first, so the list holds one set of handlers even if OnCreate runs again.
    m_subscriptions.clear();
    m_subscriptions.push_back(channel.Subscribe<CameraShakeRequested>(
        [this](const CameraShakeRequested& shake) { AddCameraShake(shake.duration, shake.intensity); }));
    // The life count is taken over before the next Update compares it. Otherwise a run that starts
    // with 3 lives after 5 were last seen would be reported as a hit.
    m_subscriptions.push_back(channel.Subscribe<RoundStarted>([this](const RoundStarted&) {
        if (const Player* player = m_run ? m_run->m_player.Get() : nullptr) {
            ResetLives(player->m_health);
        }
        ShowRunIndicators(true);
        ShowScore(0);
    }));
    m_subscriptions.push_back(channel.Subscribe<BoxCollected>([this](const BoxCollected& collected) {
        ShowScore(collected.score);
        ShowNewWeapon(collected.weapon);
    }));
    m_subscriptions.push_back(
        channel.Subscribe<RunLost>([this](const RunLost&) { ShowRunIndicators(false); }));
    m_subscriptions.push_back(channel.Subscribe<WinZoneReached>([this](const WinZoneReached&) {
        // A lost run has hidden them already.
        if (m_run && !m_run->m_gameOver) {
            ShowRunIndicators(false);
        }
    }));
}

void StageHud::Start() {
    if (!fireStick) {
        // A stick in a scene object built after this one was not active yet at creation.
        FindFireStick();
    }
}

// When no object has that name, fireStick keeps its value, so Start can simply try again.
void StageHud::FindFireStick() {
    if (engine::SceneObject* stick = GetWorld().Find(kFireJoystick)) {
        fireStick = stick->GetComponent<engine::FixedJoystick>();
    }
}

void StageHud::ShowRunIndicators(bool shown) {
    SetComponentObjectActive(m_coolDownIndicator, shown);
    if (engine::SceneObject* compass = m_compass.Get()) {
        compass->SetActive(shown);
    }
}

// The mark needs a score strictly above the run's hi-score: with a hi-score of 50, a score of 50
// shows "50" and 51 shows "51!". Without a run the plain number is shown.
void StageHud::ShowScore(int32_t score) {
    if (engine::Text* text = m_scoreCounter.Get()) {
        const bool aboveHiScore = m_run && score > m_run->m_hiScore;
        text->SetText(std::to_string(score) + (aboveHiScore ? "!" : ""));
    }
}

// A negative index must be turned away before the cast to size_t, which would make a huge index of
// it. Such an index, one past the table's end, or a missing manager or table leaves the label as
// it is.
void StageHud::ShowNewWeapon(int32_t weapon) {
    NewWeaponLabel* label = m_newWeaponLabel.Get();
    const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    const WeaponData* weapons = manager != nullptr ? manager->m_weaponData : nullptr;
    if (label != nullptr && weapons != nullptr && weapon >= 0 &&
        weapon < static_cast<int32_t>(weapons->data.size())) {
        label->Show(weapons->data[static_cast<size_t>(weapon)].m_displayName);
    }
}

// Overwrites the count without comparing, so the change itself publishes no PlayerHit.
void StageHud::ResetLives(int32_t lives) {
    m_lastSeenLives = lives;
}

// Without an input map there is nothing to compare with and the check ends silently. Otherwise the
// button and each axis are tested separately, so a message names the exact entry that is absent.
void StageHud::CheckInputNames(const engine::AssetDatabase& assets) {
    const auto* map = assets.Find<engine::InputMap>(engine::InputMap::kAssetName);
    if (map == nullptr) {
        return;
    }
    const auto file = assets.FindFile("input.json");
    engine::DecodeContext context(file ? file->string() : "input.json", &assets);
    if (!map->buttons.contains(kCancelButton)) {
        auto scope = context.Enter("buttons");
        context.Fail(std::string("no button \"") + kCancelButton + "\": the stage pauses with it");
    }
    for (const char* axis : {kAimAxisX, kAimAxisY}) {
        if (!map->axes.contains(axis)) {
            auto scope = context.Enter("axes");
            context.Fail(std::string("no axis \"") + axis + "\": the stage aims with it");
        }
    }
}

// Shakes are not merged: two that overlap each add their own jolt in RunCameraShakes until their
// own timers run out.
void StageHud::AddCameraShake(float duration, float intensity) {
    m_cameraShakes.emplace_back(duration, intensity);
}

void StageHud::Update() {
    GameSceneManager* run = m_run.Get();
    if (run == nullptr) {
        return;
    }
    // While paused, Cancel resumes only if the pause menu is really showing. The return also keeps
    // the same press from reaching the pause test at the end of Update, which would pause the run
    // again at once.
    if (run->m_paused) {
        const StageScreens* screens = run->Screens();
        if (CancelPressed(GetWorld()) && screens != nullptr && screens->PauseMenuShown()) {
            run->Unpause();
        }
        return;
    }
    // These three go on under the game-over screen. The HUD camera copies the stage camera's
    // position before this frame's jolts are added to it, so swapping the last two calls would
    // pass the fresh jolts on to the HUD.
    WatchPlayerLives();
    FollowStageCamera();
    RunCameraShakes();
    // From here on nothing is aimed or placed, and Cancel no longer pauses.
    if (run->GameOverScreenShown()) {
        return;
    }
    if (engine::Canvas* canvas = m_hudCanvas.Get()) {
        canvas->Layout();
    }
    const engine::Camera* stageCamera = engine::Camera::Main(GetWorld());
    if (const Player* player = run->m_player.Get(); player != nullptr && stageCamera != nullptr) {
        // Taken after the shakes, so the point belongs to the camera position this frame ends up
        // with. All three items below share it.
        const engine::Vec2 playerScreen =
            stageCamera->WorldToScreenPoint(player->GetTransform().Position()).XY();
        PlaceCrosshair(*player, playerScreen);
        UpdateCooldownRing(*player, playerScreen);
        UpdateCompass(*run, playerScreen);
    }
    if (CancelPressed(GetWorld()) || PlayerLookedAway(GetWorld())) {
        run->Pause();
    }
}

void StageHud::FollowStageCamera() {
    engine::Camera* hud = m_UICamera.Get();
    const engine::SceneObject* stage = m_cameraTransform.Get();
    if (hud == nullptr || stage == nullptr) {
        return;
    }
    hud->GetTransform().SetPosition(stage->GetTransform().Position());
    // The same view as well: a HUD item placed over a point of the stage is then at that point of the
    // world, so the player, who aims at the crosshair's world position, aims where it shows.
    if (const engine::Camera* stageCamera = stage->GetComponent<engine::Camera>()) {
        hud->m_orthographicSize = stageCamera->m_orthographicSize;
    }
}

void StageHud::RunCameraShakes() {
    engine::Random& random = GetWorld().GetRandom();
    const float frameTime = GetWorld().GetTime().DeltaTime();
    // Runs from the last shake to the first, because erasing one moves only the shakes behind it,
    // which have been handled already. With an empty list the test fails before i is used.
    for (size_t i = m_cameraShakes.size(); i-- > 0;) {
        CameraShake& shake = m_cameraShakes[i];
        // Fades in a straight line with the time left: intensity 0.5, a screen-shake setting of 1
        // and 0.1 s left of 0.4 s give 0.5 * 1 * 0.25 = 0.125. A setting of 0 leaves no jolt, but
        // the timers still run.
        const float strength = shake.m_intensity * GameSettings::Of(GetWorld()).m_screenShake *
                               (shake.m_timer / shake.m_duration);
        const engine::Vec2 jolt = random.InsideUnitCircle() * strength;
        if (engine::SceneObject* camera = m_cameraTransform.Get()) {
            engine::Transform& transform = camera->GetTransform();
            transform.SetPosition(transform.Position() + engine::Vec3{jolt});
        }
        // Counted down only after the jolt is applied, so a shake shorter than the frame still
        // moves the camera once.
        shake.m_timer -= frameTime;
        if (shake.m_timer <= 0.0f) {
            m_cameraShakes.erase(m_cameraShakes.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Chooses one aiming mode per frame: the mouse pointer first, then the gamepad if the setting is
// 1, otherwise the fire stick. The pointer gives a screen position directly, the other two a
// direction from the player.
void StageHud::PlaceCrosshair(const Player& player, engine::Vec2 playerScreen) {
    engine::SceneObject* crosshair = m_crosshair.Get();
    const engine::Screen* screen = GetWorld().GetSystem<engine::Screen>();
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    if (crosshair == nullptr || screen == nullptr) {
        return;
    }
    // A mouse player aims at the pointer: the crosshair is the pointer, shown between shots too.
    const bool mouseAims = input != nullptr && fireStick && fireStick->AimsAtPointer();
    if (mouseAims) {
        crosshair->SetActive(true); // also after the fire button's release hid it
    } else if (m_mouseCrosshair) {
        // Back to stick play: shown only while firing.
        const ButtonListener* fire = player.fireButton.Get();
        crosshair->SetActive(fire != nullptr && fire->isFire);
    }
    // Stored after the comparison above. The branch that returns to stick play therefore runs in
    // the one frame of the change, and later frames leave the crosshair's visibility alone.
    m_mouseCrosshair = mouseAims;
    if (mouseAims) {
        PlaceOnHud(*crosshair, input->MousePosition());
        return;
    }
    // On a screen 1920 pixels wide this is 384 pixels for the gamepad, and 0.6 * 384 = 230.4 for
    // touch.
    const float radius = static_cast<float>(screen->Width()) * kAimRadiusPerScreenWidth;
    if (GameSettings::Of(GetWorld()).m_gamepad == 1) {
        const engine::Vec2 aim =
            input != nullptr ? engine::Vec2{input->GetAxisRaw(kAimAxisX), input->GetAxisRaw(kAimAxisY)}
                             : engine::Vec2{};
        // With the aim axes at rest there is no direction, so the crosshair is not moved and keeps
        // its last place on the HUD. Any other reading is normalized: a light push lands at the
        // same full radius as a hard one.
        if (aim.Length() == 0.0f) {
            return;
        }
        PlaceOnHud(*crosshair, playerScreen + aim.Normalized() * radius);
        return;
    }
    const engine::Vec2 stick = fireStick ? fireStick->Direction().Normalized() : engine::Vec2{};
    PlaceOnHud(*crosshair,
               playerScreen + engine::Vec2{kTouchAimOffsetX, 0.0f} + stick * (kTouchAimRadius * radius));
}

// The ring fills as the cooldown runs down: 0.25 left gives a fill of 0.75. At 0 left the formula
// would show a full ring, so that case is set to empty, as are a missing weapon and one with
// m_auto set.
void StageHud::UpdateCooldownRing(const Player& player, engine::Vec2 playerScreen) {
    engine::Image* ring = m_coolDownIndicator.Get();
    if (ring == nullptr) {
        return;
    }
    PlaceOnHud(ring->GetObject(), playerScreen);
    const Weapon* weapon = player.m_weapon.Get();
    const float cooldown = weapon != nullptr ? weapon->GetCooldownPercentage() : 0.0f;
    ring->m_fillAmount = weapon == nullptr || weapon->m_auto || cooldown <= 0.0f ? 0.0f : 1.0f - cooldown;
}

void StageHud::UpdateCompass(GameSceneManager& run, engine::Vec2 playerScreen) {
    engine::SceneObject* compass = m_compass.Get();
    if (compass == nullptr) {
        return;
    }
    // Spawning a box or a boss overwrites the spawner's target, so the win zone is put back here
    // whenever it differs. With 3 levels this applies at m_level 2. It comes before the target is
    // read, so the needle turns in the same frame.
    StageSpawner* spawner = run.Spawner();
    if (spawner != nullptr && run.m_level == run.LevelCount() - 1 && spawner->m_winZone &&
        !(spawner->m_target == spawner->m_winZone)) {
        spawner->m_target = spawner->m_winZone;
    }
    const engine::SceneObject* target = run.Target();
    if (target == nullptr) {
        return;
    }
    // Around the player and from the player: the view's centre leaves the player once the camera
    // stops at an edge of the arena.
    PlaceOnHud(*compass, playerScreen);
    // The player is not tested here: Update calls this only after finding one.
    const engine::Vec2 from = run.m_player->GetTransform().Position().XY();
    compass->GetTransform().SetRotation(
        Utils::Vector2ToDegrees(target->GetTransform().Position().XY() - from));
}

// The conversion supplies only x and y. The item's depth is always m_crosshairZ, whatever z the
// HUD camera returns.
void StageHud::PlaceOnHud(engine::SceneObject& item, engine::Vec2 screen) const {
    const engine::Camera* hud = m_UICamera.Get();
    if (hud == nullptr) {
        return;
    }
    const engine::Vec3 world = hud->ScreenToWorldPoint(engine::Vec3{screen, 0.0f});
    item.GetTransform().SetPosition(engine::Vec3{world.x, world.y, m_crosshairZ});
}

// Publishes one event per look, carrying the lives that remain: a drop from 3 to 1 sends a single
// PlayerHit with 1. A gain only raises the remembered count. While the player's object is inactive
// the count is left alone, so a loss in that time is reported once it is active again.
void StageHud::WatchPlayerLives() {
    const Player* player = m_run ? m_run->m_player.Get() : nullptr;
    if (player == nullptr || !player->GetObject().IsActiveInHierarchy()) {
        return;
    }
    if (player->m_health < m_lastSeenLives) {
        GetWorld().Channel().Publish(PlayerHit{player->m_health});
    }
    m_lastSeenLives = player->m_health;
}

engine::SceneObject* StageHud::GetOverUI(engine::SceneObject& canvas) const {
    const engine::GraphicRaycaster* raycaster = canvas.GetComponent<engine::GraphicRaycaster>();
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    if (raycaster == nullptr || input == nullptr) {
        return nullptr;
    }
    std::vector<engine::RaycastResult> hits;
    raycaster->Raycast(input->MousePosition(), hits);
    // Takes the first hit as the topmost, so it depends on the order in which Raycast fills the
    // list.
    return hits.empty() ? nullptr : hits.front().object;
}

} // namespace game
