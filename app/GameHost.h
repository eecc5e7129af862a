#pragma once

#include "app/LaunchOptions.h"
#include "app/ReplayControls.h"
#include "engine/core/Result.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputRecording.h"
#include "engine/platform/Application.h"
#include "engine/platform/EventLog.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace engine {
class InputRecorder;
class RenderDevice;
class ReplayInputSource;
class SdlInputSource;
class TextRenderer;
class Window;
struct PresentationSystems;
} // namespace engine

namespace app {

class ReplayViewer;
class HandedBackInput;

// Everything one run of the game needs, built from the command line: the registered types, the
// loaded assets, the platform services, the event log, the world with its systems, and the frame
// loop. With a window the game draws, sounds and reads the player's devices; headless it steps at a
// fixed frame time without a display or an audio device, and draws only its last frame, for a
// screenshot, in memory with the same renderer code.
class GameHost {
public:
    // The name of the game's own folders (see engine::AppPaths).
    static constexpr const char* kAppName = "dreamarena";
    // Extra gamepad mappings, read from the configuration folder when there.
    static constexpr const char* kGamepadMappingsFile = "gamecontrollerdb.txt";
    // A default start begins with the consent scene; --scene starts from the start-up scene's objects.
    static constexpr const char* kFirstScene = "Privacy";
    static constexpr const char* kStartScene = "StartUp";
    static constexpr const char* kTitleScene = "Title";
    // The scenes from the first to the title; the program ends with a failure when one cannot load.
    static constexpr std::array<const char*, 4> kStartChain = {kFirstScene, "Brand", kStartScene,
                                                               kTitleScene};
    // The display a headless run pretends to have.
    static constexpr int kHeadlessDisplayWidth = 1920;
    static constexpr int kHeadlessDisplayHeight = 1080;

    explicit GameHost(const LaunchOptions& options);
    ~GameHost();

    // Builds everything and loads the first scene; false (with the reason logged) when the game's
    // data cannot be loaded or the window cannot open.
    bool Start();
    // Runs frames until the game quits or the frame limit is reached, then Finish; returns its code.
    int Run();
    // One frame of the frame loop (engine::Platform::RunFrameLoop runs it); false once the loop is
    // over: the game quit, the frame limit is reached, or a headless replay in the viewer ended.
    bool RunOneFrame();
    // After the loop's last frame: closes the viewer, the recording and the events, then writes the
    // screenshot if one was asked for; returns the exit code (1 when any of these could not be
    // written whole).
    int Finish();
    // One frame at the headless frame time, for workloads that drive a headless game frame by frame.
    void RunHeadlessFrame();
    // The running world, after Start.
    engine::World& World() { return *m_world; }

private:
    bool OpenPresentation();
    // Reads the --replay file, whose seed and scene the run takes; false (logged) when it is refused.
    bool ReadReplay();
    // Starts the --record file and feeds it every frame's input; false (logged) when it cannot.
    bool StartRecording();
    // A headless run's screen takes the display mode asked for.
    void FollowHeadlessDisplay();
    bool WriteScreenshot();
    // Says when an output file ended with a failed write; whether it was written whole.
    static bool Closed(const std::filesystem::path& file, const engine::Outcome& closed);
    // A bot or a replay must not touch the player's save or settings: without --data-dir and
    // --config-dir it plays in a fresh temporary folder (said in the log), removed when the game ends.
    void KeepAutoplayAwayFromThePlayersFiles();
    // Opens the viewer on a recording made in a stage; false (logged, and said on screen by the
    // menus) when the file is refused.
    bool OpenViewer(const std::filesystem::path& file);
    void CloseViewer();
    // One frame of the viewer, frameTime seconds long: the watcher's controls, then the recorded frames
    // that time and the speed ask for.
    void RunViewerFrame(float frameTime);
    // Copies the recording being watched to a new file in the documents folder; the message to show.
    std::string ExportReplay();
    // What the game asked for at the end of a frame: a replay to watch, a file dropped on the window.
    void TakeReplayRequests();

    LaunchOptions m_options;
    engine::TypeRegistry m_types;
    std::unique_ptr<engine::AssetDatabase> m_assets;
    std::unique_ptr<engine::Application> m_application;
    engine::EventLog m_events;
    std::unique_ptr<engine::Window> m_window;
    std::unique_ptr<engine::RenderDevice> m_offscreen;
    std::unique_ptr<engine::SdlInputSource> m_input;
    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<engine::PresentationSystems> m_presentation;
    std::optional<engine::InputRecording> m_replay;
    std::unique_ptr<engine::ReplayInputSource> m_replaySource;
    std::unique_ptr<engine::InputRecorder> m_recorder;
    std::optional<std::filesystem::path> m_autoplayFolder;
    // --replay of a recording made in a stage: played in the viewer, which ends the run when headless.
    std::optional<std::filesystem::path> m_stageReplay;
    std::unique_ptr<ReplayViewer> m_viewer;
    ReplayControls m_controls;
    std::unique_ptr<engine::TextRenderer> m_overlayText;
    std::string m_viewerMessage;
    std::vector<std::filesystem::path> m_dropped;
    // Releases and pad changes the watcher made while the viewer had the devices, for the game.
    std::unique_ptr<HandedBackInput> m_handedBack;
    // The frame loop's own state, from its first frame on.
    struct FrameLoopState {
        std::chrono::steady_clock::time_point last;
        std::optional<uint64_t> limit;
        uint64_t frame = 0;
        std::array<int, 2> replayScreen{};
    };
    std::optional<FrameLoopState> m_loop;
};

} // namespace app
