/*
 * Carries one run of the game from the command line's options to the exit code. Start reads a
 * replay, loads the data, builds the world with its presentation and loads the first scene.
 * RunOneFrame then steps that world or, while a replay viewer is open, steps the viewer and leaves
 * the game's world standing still; Finish closes the output files. The options are shared state
 * that early steps rewrite: a replay's header and autoplay change the scene, seed or folders that
 * later steps read, so the order inside Start matters.
 */
#include "app/GameHost.h"

#include "app/InputScript.h"
#include "app/ReplayViewer.h"
#include "engine/EngineTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/FileKind.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/data/DataError.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ReplayInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UserDirs.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowPlacement.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/Strings.h"
#include "game/GameTypes.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameSettings.h"
#include "game/persistence/LanguageSetting.h"
#include "game/persistence/ReplayRequests.h"
#include "game/persistence/ReplayStore.h"
#include "game/persistence/StageRunRecorder.h"
#include "game/services/StoreServices.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fmt/format.h>
#include <limits>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace app {

namespace {
// --hard: puts the session in hard mode as soon as the game manager exists, before any stage starts.
class HardModeAtStart final : public engine::WorldSystem {
public:
    // Asks for the manager again every frame until there is one. After that m_applied keeps the
    // flag from being set a second time, so a later change of the mode by the game stands.
    void BeginFrame(engine::World& world) override {
        if (game::GameManager* manager = game::GameManager::Of(world).m_game.Get();
            manager != nullptr && !m_applied) {
            manager->m_sessionConfig.m_hardMode = true;
            m_applied = true;
        }
    }

private:
    bool m_applied = false;
};

const engine::TextKey kExported = engine::CodeTextKey("replay.exported");
const engine::TextKey kExportFailed = engine::CodeTextKey("replay.export_failed");
const engine::TextKey kRefused = engine::CodeTextKey("replay.refused");

// Headless runs step at a fixed frame time so that a run with a given seed repeats exactly.
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
// How many exports one second may name.
constexpr int kMostExportsPerSecond = 99;

// With both options given, full screen wins because it is tested first. An empty result means the
// command line has no say, and OpenPresentation falls back to the stored mode.
std::optional<bool> ForcedFullScreen(const LaunchOptions& options) {
    if (options.fullscreen) {
        return true;
    }
    if (options.windowed) {
        return false;
    }
    return std::nullopt;
}
} // namespace

// What the watcher let go of (keys, buttons) and the pads plugged in or out while the viewer had the
// devices: handed to the game when the viewer closes, so that nothing stays held in it.
class HandedBackInput final : public engine::InputSource {
public:
    // Presses are left out, since the game would otherwise act on keys meant for the viewer. A key
    // held in the game when the viewer opened and let go during the replay leaves its release
    // here; a key both pressed and released while watching leaves only a release.
    void Keep(std::span<const engine::InputEvent> events) {
        using Kind = engine::InputEvent::Kind;
        for (const engine::InputEvent& event : events) {
            const bool release = (event.kind == Kind::Key || event.kind == Kind::MouseButton ||
                                  event.kind == Kind::GamepadButton) &&
                                 !event.down;
            if (release || event.kind == Kind::GamepadAdded || event.kind == Kind::GamepadRemoved ||
                event.kind == Kind::MouseMove || event.kind == Kind::FocusLost) {
                m_events.push_back(event);
            }
        }
    }
    // Hands the kept events over in the order they came and empties the list, so each is delivered
    // once. The game's world does not run while the viewer is open, so the list grows until the
    // first game frame after it closes.
    void Poll(std::vector<engine::InputEvent>& events) override {
        events.insert(events.end(), m_events.begin(), m_events.end());
        m_events.clear();
    }

private:
    std::vector<engine::InputEvent> m_events;
};

GameHost::GameHost(const LaunchOptions& options) : m_options(options) {}

// Tears down from the users to what they use: the viewer and the overlay text before the window
// whose device they draw on, and the input source before the window its event handler points to.
// SDL_Quit comes after the window and the input source are gone.
GameHost::~GameHost() {
    m_viewer.reset();
    m_overlayText.reset();
    // The world's objects and systems refer to assets, textures and devices; they go first.
    m_presentation.reset();
    // The display-mode listener stores into the world's settings: it goes with the world.
    if (m_application) {
        m_application->SetFullScreenListener(nullptr);
    }
    m_world.reset();
    m_replaySource.reset();
    m_input.reset();
    m_offscreen.reset();
    m_window.reset();
    SDL_Quit();
    if (m_autoplayFolder) {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor. m_autoplayFolder is set only for a folder made by this run, so one named by
        // --data-dir or --config-dir is not removed here.
        std::error_code error;
        std::filesystem::remove_all(*m_autoplayFolder, error);
    }
}

// Has to run after ReadReplay, which sets m_stageReplay, and before the Application is made,
// because that resolves its paths from the two options filled in here.
void GameHost::KeepAutoplayAwayFromThePlayersFiles() {
    // A replay from the program's start is not the player's game either: its game over must not write
    // their save. A stage's replay plays in folders of its own; in a window the game around it is the
    // player's.
    const bool replayRun = m_options.replayFile && (!m_stageReplay || m_options.headless);
    // With both folders named there is nothing to redirect. With just one named, that one is kept
    // and only the other is placed in the temporary folder.
    if ((!m_options.autoplay && !replayRun) || (m_options.dataDir && m_options.configDir)) {
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "dreamarena-autoplay-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so after the call pattern holds the real
    // name of the new folder.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder for the bot's files: " +
                                 std::string(std::strerror(errno)));
    }
    m_autoplayFolder = pattern;
    if (!m_options.dataDir) {
        m_options.dataDir = *m_autoplayFolder / "data";
    }
    if (!m_options.configDir) {
        m_options.configDir = *m_autoplayFolder / "config";
    }
    engine::Log::Info("{} keeps its save in {} and its settings in {}; your own files are not touched",
                      m_options.autoplay ? "Autoplay" : "The replay", m_options.dataDir->string(),
                      m_options.configDir->string());
}

bool GameHost::Start() {
    // Comes first because a replay's header replaces the seed, scene and hard mode in m_options,
    // which the world, the recorder and the scene loading below all read.
    if (m_options.replayFile && !ReadReplay()) {
        return false;
    }
    const std::vector<std::filesystem::path> folders = m_options.AssetFolders();
    engine::Log::Info("Game data read from {}", folders.front().string());
    // The types go in before the asset database is built on them, and the loaders and tables
    // before LoadAll, which needs them to read the data.
    engine::RegisterEngineTypes(m_types);
    game::RegisterGameTypes(m_types);
    m_assets = std::make_unique<engine::AssetDatabase>(m_types, folders);
    engine::AddEngineAssetLoaders(*m_assets);
    game::RegisterGameTables(*m_assets);

    KeepAutoplayAwayFromThePlayersFiles();
    m_application = std::make_unique<engine::Application>(
        DREAMARENA_VERSION, engine::AppPaths::Resolve(kAppName, m_options.dataDir, m_options.configDir));

    // Opened before the world is made, since the world's context takes a pointer to m_events;
    // without an events file it gets null instead.
    if (m_options.eventsFile) {
        if (const engine::Outcome opened = m_events.Open(*m_options.eventsFile); !opened) {
            engine::Log::Error("Cannot write events to {}: {}", m_options.eventsFile->string(),
                               opened.error());
            return false;
        }
    }

    try {
        m_assets->LoadAll();
        m_world = std::make_unique<engine::World>(engine::WorldContext{
            m_assets.get(), m_application.get(), m_options.eventsFile ? &m_events : nullptr, m_options.seed});
        m_world->AddSystem<engine::Strings>(
            m_assets->Find<engine::StringTables>(engine::StringTables::kAssetName));
        game::LanguageSetting::ApplyAtStart(*m_world, [](const char* name) { return std::getenv(name); });
        // The presentation has to exist before the recording starts, because StartRecording hooks
        // into its input system.
        if (!OpenPresentation() || (m_options.recordFile && !StartRecording())) {
            return false;
        }
        // Every stage the player plays goes into the replay store; a replay from the program's start never
        // does (a stage's replay plays in a world of its own).
        if (!m_replay) {
            m_world->AddSystem<game::StageRunRecorder>(*m_world, m_options.seed, kHeadlessFrameTime);
        }
        // The script is added as a system of the world, and its source joins the input system
        // beside any devices opened earlier. A script that cannot be read stops the start.
        if (m_options.inputScript) {
            auto script = InputScript::Load(*m_options.inputScript);
            if (!script) {
                engine::Log::Error("Cannot play the input: {}", script.error());
                return false;
            }
            auto& player = m_world->AddSystem<InputScript>(std::move(script).value());
            m_presentation->input.AddSource(player.Source());
        }
        if (m_options.autoplay) {
            m_world->AddSystem<game::AutoplayBot>(m_options.seed, m_options.autoplayNovice
                                                                      ? game::AutoplayBot::Skill::Novice
                                                                      : game::AutoplayBot::Skill::Practised);
            if (!m_options.scene) {
                // Consent and sign-in are the player's to give, not the bot's.
                m_options.scene = kTitleScene;
                engine::Log::Info("Autoplay starts on the title and plays from there");
            }
        }
        if (m_options.hard) {
            m_world->AddSystem<HardModeAtStart>();
        }
        // Started straight into a scene, the game skips the login.
        auto& services = game::StoreServices::AddDesktop(*m_world, *m_application, *m_assets);
        // By now the scene may come from the command line, from a replay's header or from the
        // autoplay default above; whichever set it, the login is skipped.
        services.m_skipLogin = m_options.scene.has_value();
        // Made before the first scene, so that each stage's navigation mesh is built whole while it loads.
        engine::NavigationSystem::Of(*m_world);
        engine::SceneManager::Of(*m_world).SetStartChain({kStartChain.begin(), kStartChain.end()});
        // With no scene chosen the game begins at the first scene of the start chain. Otherwise
        // the start-up scene is loaded first for its objects and the chosen one is asked for after
        // it: \"Title\" goes through both steps, while \"StartUp\" needs only the first. A scene
        // that LoadScene turns down fails the start.
        if (!m_options.scene) {
            engine::SceneManager::Of(*m_world).LoadSceneNow(kFirstScene);
        } else {
            engine::SceneManager::Of(*m_world).LoadSceneNow(kStartScene);
            if (*m_options.scene != kStartScene &&
                !engine::SceneManager::Of(*m_world).LoadScene(*m_options.scene)) {
                return false;
            }
        }
    } catch (const engine::DataError& error) {
        engine::Log::Error("The game's data cannot be loaded: {}", error.what());
        return false;
    }
    // The viewer needs the world, the presentation and the loaded assets, so a stage's replay is
    // opened only when everything else is up. If the file is refused, the start fails too.
    return !m_stageReplay || OpenViewer(*m_stageReplay);
}

bool GameHost::OpenPresentation() {
    auto font = engine::TextRenderer::UiFace(m_options.font);
    std::unique_ptr<engine::AudioBackend> audio;
    // The command line's mode holds for this run; otherwise the one the player left.
    m_application->SetFullScreen(
        ForcedFullScreen(m_options).value_or(game::GameSettings::StoredFullScreen(m_application->Prefs())));
    // From the first frame on, so that a switch during the consent or the logo is stored too.
    game::GameSettings::Of(World()).FollowDisplayMode(*m_application);
    // Headless, the screen is what a first start's window would be on the display it pretends to have.
    const SDL_Point headless =
        engine::WindowPlacement::FirstSize({0, 0, kHeadlessDisplayWidth, kHeadlessDisplayHeight}, {});
    int width = headless.x;
    int height = headless.y;
    if (!m_options.headless) {
        try {
            m_window = std::make_unique<engine::Window>(*m_application);
        } catch (const std::exception& error) {
            engine::Log::Error("{}. Without a display, run with --headless.", error.what());
            return false;
        }
        // The size the window really got replaces the pretended headless one, so the presentation
        // is built for the right screen from its first frame.
        width = m_window->Device().Width();
        height = m_window->Device().Height();
        audio = engine::SdlMixerBackend::Open();
    }
    m_presentation = std::make_unique<engine::PresentationSystems>(
        engine::PresentationSystems::AddTo(*m_world, width, height, std::move(font)));
    // Covers a headless run, which opens no audio at all, as well as a mixer that gave no backend.
    // The game then plays on in silence, and the audio system has a backend either way.
    if (!audio) {
        audio = std::make_unique<engine::SilentAudioBackend>();
    }
    m_world->AddSystem<engine::AudioSystem>(std::move(audio));
    if (m_window) {
        m_presentation->render.SetDevice(&m_window->Device());
        engine::Window* window = m_window.get();
        const auto mappings = m_application->ConfigPath() / kGamepadMappingsFile;
        // The handler keeps this and the raw window pointer, so both must outlive the input
        // source. Drop events are dealt with here and do not reach the window's own handler; SDL
        // leaves the dropped name to the receiver, so it is copied into m_dropped before it is
        // freed.
        m_input = std::make_unique<engine::SdlInputSource>(
            window->Native(), m_presentation->screen, window->PixelScale(), mappings,
            [this, window](const SDL_Event& event) {
                if (event.type == SDL_DROPFILE) {
                    // A file dropped on the window is a replay to watch.
                    if (event.drop.file != nullptr) {
                        m_dropped.emplace_back(event.drop.file);
                        SDL_free(event.drop.file);
                    }
                    return true;
                }
                return window->HandleEvent(event);
            });
        m_overlayText = std::make_unique<engine::TextRenderer>(engine::TextRenderer::UiFace(m_options.font));
        m_window->Update(m_presentation->screen);
    }
    // Picks who feeds the game's input. A replay from the program's start puts its own source in
    // front of the devices, and headless m_input is null there. A live run with a window reads the
    // devices plus what the viewer hands back. A live headless run gets no source here, which
    // leaves an input script as its input.
    if (m_replay) {
        // The window's own events still reach it; the player's input gives way to the recording's.
        m_replaySource = std::make_unique<engine::ReplayInputSource>(*m_replay, m_input.get());
        m_presentation->input.AddSource(*m_replaySource);
    } else if (m_input) {
        m_presentation->input.AddSource(*m_input);
        m_handedBack = std::make_unique<HandedBackInput>();
        m_presentation->input.AddSource(*m_handedBack);
    }
    return true;
}

// Ends in one of three ways: a refused file returns false; a stage's recording is only remembered
// in m_stageReplay, with the options left as they were; a recording from the program's start stays
// in m_replay and takes over the options.
bool GameHost::ReadReplay() {
    const std::string file = m_options.replayFile->string();
    try {
        m_replay = engine::InputRecording::Read(*m_options.replayFile);
    } catch (const engine::DataError& error) {
        engine::Log::Error("Cannot replay {}", error.what());
        return false;
    }
    if (ReplayViewer::IsStageRecording(*m_replay)) {
        // A run the game recorded in a stage plays in the viewer, from the game's start.
        m_replay.reset();
        // With m_replay empty again, the game around the viewer starts like a live one, with its
        // normal input and the stage recorder. Only m_stageReplay marks the run as a replay.
        m_stageReplay = m_options.replayFile;
        return true;
    }
    // The version must match exactly, since even a small change in the game could make the same
    // input play out differently. A stage's recording has left this method already; OpenViewer
    // passes the version to the viewer's own check.
    if (m_replay->header.version != DREAMARENA_VERSION) {
        engine::Log::Error("Cannot replay {}: it was recorded by version {}, this is version {}", file,
                           m_replay->header.version, DREAMARENA_VERSION);
        return false;
    }
    if (m_replay->header.scene) {
        const auto scenes = engine::AssetDatabase::SceneNames(m_options.AssetFolders());
        // A scene list that cannot be read is bad data, which the load reports naming the file.
        if (scenes && std::find(scenes->begin(), scenes->end(), *m_replay->header.scene) == scenes->end()) {
            engine::Log::Error(
                "Cannot replay {}: it starts in the scene \"{}\", which this game does not have", file,
                *m_replay->header.scene);
            return false;
        }
    }
    if (!m_replay->length) {
        engine::Log::Info("{} has no end line (the recorded run was stopped); replaying its {} frames", file,
                          m_replay->FramesToReplay());
    }
    // Whatever --seed, --scene or --hard said is overwritten, because the recorded input only fits
    // the start it was made from. A recording without a scene clears the option, so the run begins
    // at the first scene.
    m_options.seed = m_replay->header.seed;
    m_options.scene = m_replay->header.scene;
    m_options.hard = m_replay->header.hard;
    return true;
}

bool GameHost::StartRecording() {
    m_recorder = std::make_unique<engine::InputRecorder>();
    // The header stores what ReadReplay later puts back into the options. The frame time in it is
    // the one a replay uses for frames that carry none of their own.
    if (const engine::Outcome opened =
            m_recorder->Open(*m_options.recordFile, {DREAMARENA_VERSION, m_options.seed, m_options.scene,
                                                     kHeadlessFrameTime, m_options.hard});
        !opened) {
        engine::Log::Error("Cannot record to {}: {}", m_options.recordFile->string(), opened.error());
        return false;
    }
    // The tap keeps a plain pointer, so the recorder must live as long as the input system may
    // call it. The destructor keeps to this: it releases the world in its body, while m_recorder
    // goes later with the other members.
    engine::InputRecorder* recorder = m_recorder.get();
    m_presentation->input.AddEventTap(
        [recorder](std::span<const engine::InputEvent> events) { recorder->Capture(events); });
    return true;
}

void GameHost::FollowHeadlessDisplay() {
    m_presentation->screen.SetFullScreen(m_application->FullScreen());
}

bool GameHost::WriteScreenshot() {
    if (!m_window) {
        // Headless, only the last frame is drawn: drawing changes nothing the game sees.
        const engine::Screen& screen = m_presentation->screen;
        // Kept in a member because the render system holds a plain pointer to it from here on. The
        // destructor lets go of the world before this device.
        m_offscreen = engine::RenderDevice::CreateOffscreen(screen.Width(), screen.Height());
        m_presentation->render.SetDevice(m_offscreen.get());
    }
    if (const engine::Outcome saved = m_presentation->render.SaveScreenshot(*m_world, *m_options.screenshot);
        !saved) {
        engine::Log::Error("Cannot write the screenshot {}: {}", m_options.screenshot->string(),
                           saved.error());
        return false;
    }
    engine::Log::Info("Screenshot written to {}", m_options.screenshot->string());
    return true;
}

// Goes around the frame loop: m_loop is not touched, so frame limits, recording, replayed frames
// and viewer requests play no part here.
void GameHost::RunHeadlessFrame() {
    FollowHeadlessDisplay();
    m_world->RunFrame(kHeadlessFrameTime);
}

int GameHost::Run() {
    while (RunOneFrame()) {
    }
    return Finish();
}

bool GameHost::RunOneFrame() {
    using Clock = std::chrono::steady_clock;
    // Set up on the first call, so the clock starts with the loop and not with the loading before
    // it. A replay can only shorten the run: --frames 600 with 400 recorded frames stops at 400,
    // and without --frames the limit is also 400.
    if (!m_loop) {
        m_loop = FrameLoopState{Clock::now(),
                                m_options.frames,
                                0,
                                {m_presentation->screen.Width(), m_presentation->screen.Height()}};
        if (m_replay) {
            m_loop->limit = std::min(m_loop->limit.value_or(std::numeric_limits<uint64_t>::max()),
                                     m_replay->FramesToReplay());
        }
    }
    FrameLoopState& loop = *m_loop;
    // Tested before the frame runs: a limit of 3 runs frames 0, 1 and 2, and a limit of 0 runs
    // none. An awaited event ends the loop at the call after the frame that wrote it.
    if ((loop.limit && loop.frame >= *loop.limit) || m_application->QuitRequested() ||
        (m_options.untilEvent && m_events.Written(*m_options.untilEvent))) {
        return false;
    }
    float frameTime = kHeadlessFrameTime;
    if (m_window) {
        m_window->Update(m_presentation->screen);
        m_input->SetPixelScale(m_window->PixelScale());
        // Real time, capped at the target frame rate by sleeping out the rest of the frame (vsync
        // may hold it back further). Without threads the browser's refresh paces the frames.
        const int cap =
            m_options.frameRate ? static_cast<int>(*m_options.frameRate) : m_application->TargetFrameRate();
        // The sleep is counted from the previous frame's time stamp, so the work done since then
        // is part of the period. At a cap of 60 a period is about 16.7 ms, and after 5 ms of work
        // some 11.7 ms are slept. A cap of zero or less means no sleep.
        if (engine::Platform::kThreads && cap > 0) {
            std::this_thread::sleep_until(loop.last + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(1.0 / cap)));
        }
        // Taken after the sleep, so the frame time covers the whole period, waiting included, and
        // the next period starts from here.
        const auto now = Clock::now();
        frameTime = std::chrono::duration<float>(now - loop.last).count();
        loop.last = now;
    } else {
        FollowHeadlessDisplay();
    }
    if (m_viewer) {
        RunViewerFrame(frameTime);
        // Frames spent in the viewer count toward the limit as well. With a window RunViewerFrame
        // may have closed the viewer, so the next test asks for a headless run before it touches
        // m_viewer.
        ++loop.frame;
        // A headless run that was asked to play a replay ends with it.
        if (!m_window && m_viewer->Finished()) {
            CloseViewer();
            return false;
        }
        return true;
    }
    if (m_replaySource) {
        // The frame runs as it was recorded: its frame time and the screen size it saw.
        const auto* recorded = m_replaySource->BeginFrame(loop.frame);
        // A frame's own recorded time comes first, then the header's. The time measured above is
        // dropped, so a replay steps the game the same way on a slow machine as on a fast one.
        frameTime = recorded && recorded->frameTime ? *recorded->frameTime : m_replay->header.frameTime;
        if (recorded && recorded->screen) {
            // A recorded size holds until another one comes: with sizes at frames 0 and 100,
            // frames 1 to 99 keep the first. It is set again in every frame because the window or
            // display update above may have changed the screen.
            loop.replayScreen = *recorded->screen;
        }
        m_presentation->screen.SetSize(loop.replayScreen[0], loop.replayScreen[1]);
    }
    m_world->RunFrame(frameTime);
    if (m_recorder) {
        // Closes the frame's record once the world has run, when the tap has captured that frame's
        // input. The number must be the one before the increment below, since a replay looks its
        // frames up by the same count from 0.
        m_recorder->EndFrame(loop.frame, frameTime, m_presentation->screen.Width(),
                             m_presentation->screen.Height());
    }
    // Requests are taken after the world's frame is complete, so the viewer does not open in the
    // middle of one. Its own first frame comes with the next call.
    TakeReplayRequests();
    ++loop.frame;
    return true;
}

int GameHost::Finish() {
    CloseViewer();
    bool written = true;
    if (m_recorder) {
        // Closed stands on the left of the && so that it runs even when something failed before;
        // the other way round, an earlier failure would skip closing this file. If no frame ever
        // ran, the recording ends with length 0.
        written = Closed(*m_options.recordFile, m_recorder->Finish(m_loop ? m_loop->frame : 0)) && written;
    }
    if (m_options.eventsFile) {
        written = Closed(*m_options.eventsFile, m_events.Close()) && written;
    }
    if (m_window) {
        m_window->StorePlace();
    }
    m_application->Prefs().Flush();
    // A failure decides the exit code whatever the files above gave, and no screenshot is taken
    // then. The recording and events are already closed by this point, so they are kept for such a
    // run too.
    if (const auto& failure = m_application->Failure()) {
        engine::Log::Error("Dream Arena stopped: {}", *failure);
        return 1;
    }
    if (m_options.screenshot && !WriteScreenshot()) {
        return 1;
    }
    return written ? 0 : 1;
}

void GameHost::TakeReplayRequests() {
    game::ReplayRequests& requests = game::ReplayRequests::Of(*m_world);
    if (requests.m_watch) {
        const std::filesystem::path file = std::move(*requests.m_watch);
        // Moving the path out leaves the optional set, so it has to be cleared by hand or the same
        // request would be found again.
        requests.m_watch.reset();
        OpenViewer(file);
    } else if (!m_dropped.empty()) {
        // Of several files dropped at once the last one is opened and the others are forgotten.
        const std::filesystem::path file = m_dropped.back();
        m_dropped.clear();
        OpenViewer(file);
    }
}

// The new viewer is stored in m_viewer only after its Start succeeded, so each failing path leaves
// the game running as before. The last refusal is cleared first, so the menus do not show an old
// reason next to a new attempt.
bool GameHost::OpenViewer(const std::filesystem::path& file) {
    game::ReplayRequests& requests = game::ReplayRequests::Of(*m_world);
    requests.m_refusal.reset();
    const auto scenes = engine::AssetDatabase::SceneNames(m_options.AssetFolders());
    ReplayViewer::Checked checked;
    if (scenes) {
        checked = ReplayViewer::Check(file, DREAMARENA_VERSION, *scenes);
    } else {
        // An unreadable scene list leaves checked without a recording, so it takes the same
        // refusal path as a bad file.
        checked.refusal = fmt::format("{} cannot be played: {}", file.string(), scenes.error());
    }
    if (!checked.recording) {
        engine::Log::Error("{}", checked.refusal);
        if (const engine::Strings* strings = m_world->GetSystem<engine::Strings>()) {
            const engine::TextArg reason(checked.refusal);
            requests.m_refusal = strings->Format(kRefused, {&reason, 1});
        }
        return false;
    }
    ReplayViewer::Context context{*m_assets,
                                  DREAMARENA_VERSION,
                                  engine::TextRenderer::UiFace(m_options.font),
                                  m_window ? &m_window->Device() : nullptr,
                                  m_options.eventsFile ? &m_events : nullptr,
                                  m_presentation->screen.Width(),
                                  m_presentation->screen.Height()};
    // The recording and its start are moved out of checked, which must not be read after this.
    auto viewer = std::make_unique<ReplayViewer>(std::move(context), std::move(*checked.recording),
                                                 std::move(checked.start), file);
    game::ReplayStore store(m_application->PersistentDataPath());
    store.Load();
    // Only a file for which the replay store knows a run length gets this end point; any other
    // file plays without it.
    if (const auto runFrames = store.RunFramesOf(file)) {
        viewer->EndAfterRun(*runFrames);
    }
    if (!viewer->Start()) {
        return false;
    }
    m_viewer = std::move(viewer);
    // A notice about an export from an earlier viewing must not appear over this one.
    m_viewerMessage.clear();
    if (m_input) {
        // The watcher gets a visible, unlocked cursor whatever the game had asked for; CloseViewer
        // puts the game's choice back.
        m_input->ApplyCursor(true, false);
    }
    return true;
}

// Does nothing when no viewer is open, so Finish can call it whether or not one was closed
// earlier.
void GameHost::CloseViewer() {
    if (!m_viewer) {
        return;
    }
    m_viewer->End();
    m_viewer.reset();
    if (m_input) {
        // The game shows the cursor as it had it.
        m_input->ApplyCursor(m_presentation->input.CursorVisible(), m_presentation->input.CursorLocked());
    }
}

void GameHost::RunViewerFrame(float frameTime) {
    if (!m_window) {
        // Headless, one recorded frame a frame.
        m_viewer->StepFrame();
        return;
    }
    std::vector<engine::InputEvent> events;
    // The devices are read directly here, because the game's input system does not run while its
    // world stands still.
    m_input->Poll(events);
    m_handedBack->Keep(events);
    for (const ReplayControls::Command command : m_controls.Read(events, m_presentation->screen.Height())) {
        if (command == ReplayControls::Command::Leave) {
            // m_viewer is null after this, so the frame ends at once: commands still in the list
            // are dropped and nothing is drawn.
            CloseViewer();
            return;
        }
        if (command == ReplayControls::Command::Export) {
            m_viewerMessage = ExportReplay();
        }
        m_viewer->Apply(command);
    }
    m_viewer->Tick(frameTime);
    // A finished replay stays open with its ended status until the watcher leaves. End is
    // therefore called in each frame while Finished holds, and once more by CloseViewer, so it has
    // to bear repeated calls.
    if (m_viewer->Finished()) {
        m_viewer->End();
    }
    engine::RenderDevice& device = m_window->Device();
    // The viewer's picture goes first and the controls on top of it, and only then is the frame
    // presented.
    m_viewer->Draw();
    if (const engine::Strings* strings = m_world->GetSystem<engine::Strings>()) {
        ReplayControls::Status status;
        status.paused = m_viewer->Paused();
        status.speed = m_viewer->Speed();
        status.seconds = m_viewer->SecondsPlayed();
        status.totalSeconds = m_viewer->TotalSeconds();
        status.ended = m_viewer->Finished();
        status.message = m_viewerMessage;
        m_controls.Draw(device, *m_overlayText, *strings, status);
    }
    device.Present();
    // A file dropped while watching is watched next.
    if (!m_dropped.empty()) {
        // The old viewer is ended before the new file is checked, so a refused file takes the
        // watcher back to the game and not to the earlier replay.
        CloseViewer();
        TakeReplayRequests();
    }
}

// Reads the whole recording into memory and then writes it under the first free name. Both success
// and failure come back as a message for the overlay, and the log gets the details.
std::string GameHost::ExportReplay() {
    const engine::Strings* strings = m_world->GetSystem<engine::Strings>();
    // Without a string table the bare detail, usually a path, is returned so that the watcher
    // still sees something.
    const auto say = [strings](const engine::TextKey& key, std::string detail) {
        const engine::TextArg arg(std::move(detail));
        return strings != nullptr ? strings->Format(key, {&arg, 1}) : arg.Value();
    };
    const std::filesystem::path folder = engine::UserDirs::Documents();
    const engine::FileText source =
        engine::ReadFileText(m_viewer->File(), engine::InputRecording::kMaxFileSize);
    if (source.status != engine::FileText::Status::Read) {
        engine::Log::Error("Replay not exported: {} cannot be read", m_viewer->File().string());
        return say(kExportFailed, m_viewer->File().string());
    }
    std::error_code error;
    // The result is not tested here: if the folder is still missing, the open below fails and
    // reports it.
    std::filesystem::create_directories(folder, error);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so a tm_mon of 0 is written as 01. The padding
    // with zeros makes the names sort by time.
    const std::string stem =
        fmt::format("dreamarena-replay-{:04}{:02}{:02}-{:02}{:02}{:02}", local.tm_year + 1900,
                    local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // The first export in a second gets the plain name, the next ones end in -2, -3 and so on up
    // to -99. When all of those are taken, the loop runs out and the message names the folder.
    for (int number = 1; number <= kMostExportsPerSecond; ++number) {
        const std::filesystem::path file =
            folder / (number == 1 ? stem + ".replay" : fmt::format("{}-{}.replay", stem, number));
        // O_EXCL: never over a file, nor through a link of that name.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Only a name already in use moves on to the next number. Another error, such as a
            // missing permission, would meet every name alike, so it ends the export.
            if (errno == EEXIST) {
                continue;
            }
            engine::Log::Error("Replay not exported to {}: {}", file.string(), std::strerror(errno));
            return say(kExportFailed, fmt::format("{} ({})", file.string(), std::strerror(errno)));
        }
        size_t written = 0;
        while (written < source.text.size()) {
            // One write may take fewer bytes than it was given: if 1000 of 1500 go out, the next
            // round starts at offset 1000 with the remaining 500.
            const ssize_t count = ::write(fd, source.text.data() + written, source.text.size() - written);
            if (count <= 0) {
                break;
            }
            written += static_cast<size_t>(count);
        }
        // A copy counts as whole only when every byte was accepted and fsync reported no error,
        // since a disk error may show up only there.
        const bool whole = written == source.text.size() && ::fsync(fd) == 0;
        ::close(fd);
        if (!whole) {
            // Removes the partial copy, so that no cut-off recording is left under a name that
            // looks complete.
            std::filesystem::remove(file, error);
            engine::Log::Error("Replay not exported to {}: the write failed", file.string());
            return say(kExportFailed, file.string());
        }
        engine::Log::Info("Replay exported to {}", file.string());
        return say(kExported, file.string());
    }
    return say(kExportFailed, folder.string());
}

bool GameHost::Closed(const std::filesystem::path& file, const engine::Outcome& closed) {
    if (!closed) {
        engine::Log::Error("{} was not written whole: {}", file.string(), closed.error());
    }
    return closed.has_value();
}

} // namespace app
