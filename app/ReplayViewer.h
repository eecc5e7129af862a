#pragma once

#include "app/ReplayControls.h"
#include "engine/input/InputRecording.h"
#include "engine/render/FontLocator.h"
#include "game/persistence/ReplayStart.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Application;
class AssetDatabase;
class EventLog;
class RenderDevice;
class ReplayInputSource;
class World;
struct PresentationSystems;
} // namespace engine

namespace app {

// Plays a run recorded in a stage (a recording whose header carries a ReplayStart) in a world of its
// own: fresh temporary folders for its save and preferences (so that nothing it does reaches the
// player's files, and it records nothing into the store), the recorded play settings, progress,
// stage, difficulty, clocks, random source and held input, then each recorded frame's input and frame
// time. Only the recording drives it: the watcher's devices never reach its input.
class ReplayViewer {
public:
    struct Context {
        engine::AssetDatabase& assets;
        std::string version;
        std::optional<engine::FontFace> font;
        // Where to draw (a window), or none (headless).
        engine::RenderDevice* device = nullptr;
        // Where the replay's events go, or none.
        engine::EventLog* events = nullptr;
        int screenWidth = 0;
        int screenHeight = 0;
    };

    // Reads a recording made in a stage and checks that this game can play it: the reason, naming
    // the file, when it cannot (not a whole recording, another version, not a stage recording, a
    // stage this game does not have, a broken start).
    struct Checked {
        std::optional<engine::InputRecording> recording;
        game::ReplayStart start;
        std::string refusal;
    };
    static Checked Check(const std::filesystem::path& file, const std::string& version,
                         const std::vector<std::string>& scenes);
    // Whether a recording was made in a stage by the game (rather than from the program's start).
    static bool IsStageRecording(const engine::InputRecording& recording) {
        return recording.header.run.has_value();
    }

    ReplayViewer(Context context, engine::InputRecording recording, game::ReplayStart start,
                 std::filesystem::path file);
    ~ReplayViewer();
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

    // Plays a stored run only up to its latest result (runFrames, as the replay store lists it) and
    // kResultSeconds of the result screen after it, rather than the whole file: the recording goes on
    // while the player stands on the result screen, which nobody wants to watch. Before Start().
    void EndAfterRun(uint64_t runFrames);
    static constexpr double kResultSeconds = 3.0;

    // Builds the world and brings it to the frame before the stage; false (logged) when the stage
    // cannot be loaded.
    bool Start();
    // How far a skip goes.
    static constexpr double kSkipSeconds = 10.0;

    // Plays the next recorded frame; false once every frame has been played.
    bool StepFrame();
    // One frame of the watcher's, realSeconds long: the recorded frames that fit in that time times the
    // speed (none while paused), so that 1x plays as fast as the run was played whatever the watcher's
    // frame rate.
    void Tick(double realSeconds);
    // A control of the watcher's that the viewer answers itself (pause, speed, step, skip).
    void Apply(ReplayControls::Command command);
    bool Paused() const { return m_paused; }
    int Speed() const { return m_speed; }
    bool Finished() const { return m_frame >= m_length; }
    uint64_t Frame() const { return m_frame; }
    uint64_t Length() const { return m_length; }
    // Seconds of the recording played so far.
    double SecondsPlayed() const { return m_seconds; }
    // Seconds the whole recording lasts.
    double TotalSeconds() const { return m_totalSeconds; }
    // Draws the replay's current frame onto the device, without presenting it.
    void Draw();
    const std::filesystem::path& File() const { return m_file; }
    // Writes replay_ended (once).
    void End();

private:
    // The recorded time of the first frames.
    double SecondsOfFirst(uint64_t frames) const;
    // The recorded frame time of the frame to play next.
    double NextFrameTime();

    Context m_context;
    engine::InputRecording m_recording;
    game::ReplayStart m_start;
    std::filesystem::path m_file;
    std::filesystem::path m_folder;
    std::unique_ptr<engine::Application> m_application;
    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<engine::PresentationSystems> m_presentation;
    std::unique_ptr<engine::ReplayInputSource> m_source;
    std::array<int, 2> m_screen{};
    uint64_t m_frame = 0;
    uint64_t m_length = 0;
    double m_seconds = 0.0;
    double m_totalSeconds = 0.0;
    bool m_ended = false;
    bool m_paused = false;
    int m_speed = 1;
    // Recorded seconds the watcher's time has paid for and no frame has used yet.
    double m_budget = 0.0;
    size_t m_peek = 0;
};

} // namespace app
