/*
 * Plays one stage recording in a world built just for it. Check turns a file into a recording and
 * start state or a refusal; the constructor measures the length, EndAfterRun may shorten it, and
 * Start has to build the world before a frame can be played. From then on Tick spends the
 * watcher's time on StepFrame calls, while Apply's step and skip call StepFrame directly. Both
 * paths share m_frame, m_seconds and m_length, so they can be mixed freely, and End closes the
 * event log's account of the replay.
 */
#include "app/ReplayViewer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ReplayInputSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Application.h"
#include "engine/platform/EventLog.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/StringTables.h"
#include "engine/ui/Strings.h"
#include "game/core/GameManager.h"
#include "game/persistence/LanguageSetting.h"
#include "game/persistence/SaveData.h"
#include "game/services/StoreServices.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>

namespace app {

namespace {
// The start-up scene whose objects (the game manager, the sound managers) every stage needs.
constexpr const char* kStartUpScene = "StartUp";
constexpr const char* kAppName = "dreamarena";
} // namespace

// The order of the tests matters. header.run must be known to be set before FromJson dereferences
// it, and FromJson must have filled checked.start before its random state is tried on a throwaway
// Random. The first test that fails writes the refusal and the later ones are not run.
ReplayViewer::Checked ReplayViewer::Check(const std::filesystem::path& file, const std::string& version,
                                          const std::vector<std::string>& scenes) {
    Checked checked;
    const std::string name = file.string();
    try {
        checked.recording = engine::InputRecording::Read(file);
    } catch (const engine::DataError& error) {
        checked.refusal = fmt::format("{} cannot be played: {}", name, error.what());
        return checked;
    }
    const engine::InputRecording::Header& header = checked.recording->header;
    if (header.version != version) {
        checked.refusal =
            fmt::format("{} cannot be played: it was recorded by version {}, this is version {}", name,
                        header.version, version);
    } else if (!header.run) {
        checked.refusal = fmt::format("{} cannot be played here: it is a recording from the program's start, "
                                      "not of a stage (play it with --replay)",
                                      name);
    } else if (!header.scene || std::find(scenes.begin(), scenes.end(), *header.scene) == scenes.end()) {
        checked.refusal = fmt::format("{} cannot be played: its stage \"{}\" is not in this game", name,
                                      header.scene.value_or(""));
    } else if (const engine::Outcome read = game::ReplayStart::FromJson(*header.run, name, checked.start);
               !read) {
        checked.refusal = fmt::format("{} cannot be played: its start is broken: {}", name, read.error());
    } else if (engine::Random random; !random.SetState(checked.start.m_random)) {
        checked.refusal = fmt::format("{} cannot be played: its random state is broken", name);
    }
    // A caller gets either a recording or a reason, never both. Only the recording is cleared, so
    // start may still hold what was read from a refused file.
    if (!checked.refusal.empty()) {
        checked.recording.reset();
    }
    return checked;
}

// Members are initialised in the order the class declares them, so m_screen and m_length are
// worked out from the m_context and m_recording already moved in. The parameters have been emptied
// by then; keep those two declared after their sources.
ReplayViewer::ReplayViewer(Context context, engine::InputRecording recording, game::ReplayStart start,
                           std::filesystem::path file)
    : m_context(std::move(context)), m_recording(std::move(recording)), m_start(std::move(start)),
      m_file(std::move(file)), m_screen{m_context.screenWidth, m_context.screenHeight},
      m_length(m_recording.FramesToReplay()) {
    // The replay's screen starts as the recorded one was, so that only later changes are told.
    if (!m_recording.frames.empty() && m_recording.frames.front().index == 0 &&
        m_recording.frames.front().screen) {
        m_screen = *m_recording.frames.front().screen;
    }
    m_totalSeconds = SecondsOfFirst(m_length);
}

// Counts every frame at the header's fixed time, then corrects the listed frames that carry their
// own. With a fixed time of 0.02 s, 100 frames and one listed at 0.05 s, that gives 2.0 + 0.03 =
// 2.03 s. Frames without an entry need no correction.
double ReplayViewer::SecondsOfFirst(uint64_t frames) const {
    const auto fixed = static_cast<double>(m_recording.header.frameTime);
    double seconds = fixed * static_cast<double>(frames);
    for (const engine::InputRecording::Frame& frame : m_recording.frames) {
        if (frame.frameTime && frame.index < frames) {
            seconds += static_cast<double>(*frame.frameTime) - fixed;
        }
    }
    return seconds;
}

// Walks on from runFrames, adding up recorded frame times until kResultSeconds are covered. At
// 0.25 s a frame, a run of 600 frames in a recording of 1000 ends at 612. The binary search needs
// the recorded frames sorted by index.
void ReplayViewer::EndAfterRun(uint64_t runFrames) {
    const auto fixed = static_cast<double>(m_recording.header.frameTime);
    const auto& frames = m_recording.frames;
    auto listed = std::lower_bound(
        frames.begin(), frames.end(), runFrames,
        [](const engine::InputRecording::Frame& frame, uint64_t index) { return frame.index < index; });
    uint64_t end = runFrames;
    for (double after = 0.0; end < m_length && after < kResultSeconds; ++end) {
        double frameTime = fixed;
        if (listed != frames.end() && listed->index == end) {
            frameTime = listed->frameTime ? static_cast<double>(*listed->frameTime) : fixed;
            ++listed;
        }
        after += frameTime;
    }
    // When runFrames is at or past the end the loop above does not run, and the minimum keeps the
    // length as it was.
    m_length = std::min(m_length, end);
    m_totalSeconds = SecondsOfFirst(m_length);
}

// The world was given a pointer to the application, and its input was given the source by
// reference, so both must outlive it. The folder goes last, when nothing built on it is left, and
// the error_code overload keeps a failed removal from throwing out of the destructor.
ReplayViewer::~ReplayViewer() {
    m_presentation.reset();
    m_world.reset();
    m_source.reset();
    m_application.reset();
    if (!m_folder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
}

bool ReplayViewer::Start() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dreamarena-replay-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real folder's
    // path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        engine::Log::Error("Cannot make a folder for the replay's files: {}", std::strerror(errno));
        return false;
    }
    // Set only once the folder exists, because the destructor deletes whatever a non-empty
    // m_folder names.
    m_folder = pattern;
    m_application = std::make_unique<engine::Application>(
        m_context.version, engine::AppPaths::Resolve(kAppName, m_folder / "data", m_folder / "config"));
    // The settings that change play are the recorded ones, before anything reads them.
    game::ReplayStart::StoreSettings(m_start.m_settings, m_application->Prefs());

    const engine::InputRecording::Header& header = m_recording.header;
    engine::AssetDatabase& assets = m_context.assets;
    m_world = std::make_unique<engine::World>(
        engine::WorldContext{&assets, m_application.get(), nullptr, header.seed});
    m_world->AddSystem<engine::Strings>(assets.Find<engine::StringTables>(engine::StringTables::kAssetName));
    game::LanguageSetting::ApplyAtStart(*m_world, [](const char* name) { return std::getenv(name); });
    m_presentation = std::make_unique<engine::PresentationSystems>(
        engine::PresentationSystems::AddTo(*m_world, m_screen[0], m_screen[1], m_context.font));
    m_world->AddSystem<engine::AudioSystem>(std::make_unique<engine::SilentAudioBackend>());
    // The recording is the only source: the watcher's devices are read by the host, never here.
    m_source = std::make_unique<engine::ReplayInputSource>(m_recording, nullptr);
    m_presentation->input.AddSource(*m_source);
    auto& services = game::StoreServices::AddDesktop(*m_world, *m_application, assets);
    services.m_skipLogin = true;

    // As in the game's own world: each stage's navigation mesh is built whole while it loads.
    engine::NavigationSystem::Of(*m_world);
    try {
        engine::SceneManager& scenes = engine::SceneManager::Of(*m_world);
        scenes.LoadSceneNow(kStartUpScene);
        // The start-up objects take their start steps (the manager makes its session record).
        m_world->RunFrame(header.frameTime);
        game::GameManager* manager = game::GameManager::Of(*m_world).m_game.Get();
        if (manager == nullptr) {
            engine::Log::Error("Cannot play {}: the start-up scene has no game manager", m_file.string());
            return false;
        }
        // The session values go in after the start-up frame, which makes the record that holds
        // them, and before the stage is asked for below.
        manager->m_sessionConfig.m_stageName = m_start.m_stageName;
        manager->m_sessionConfig.m_hardMode = m_start.m_hardMode;
        if (game::SaveData* save = manager->m_saveData.Get()) {
            save->m_loadedSave.m_unlockedWeapons = m_start.m_unlockedWeapons;
            save->m_loadedSave.m_stageRecords = m_start.m_stageRecords;
        }
        if (!scenes.LoadScene(*header.scene)) {
            return false;
        }
    } catch (const engine::DataError& error) {
        engine::Log::Error("Cannot play {}: {}", m_file.string(), error.what());
        return false;
    }
    // From here the world stands where the recorded one stood at the end of the frame before the stage.
    m_world->GetTime().Restore(m_start.Clocks());
    // Start-up ran a frame of its own on the header's seed, so clocks, random state and held input
    // are put back only after it. Restoring them earlier would let that frame move them on and the
    // replay would drift from the recording.
    m_world->GetRandom().SetState(m_start.m_random);
    m_presentation->input.Hold(m_start.Held());
    // The event log is attached only now, which keeps the start-up frame's events out of it.
    m_world->SetEvents(m_context.events);
    if (m_context.events != nullptr) {
        m_context.events->Write(m_world->GetTime().GameTime(), "replay_started",
                                {{"scene", *header.scene}, {"hard", header.hard}, {"frames", m_length}});
    }
    engine::Log::Info("Playing {} ({} frames of {}{})", m_file.string(), m_length, *header.scene,
                      header.hard ? ", hard" : "");
    return true;
}

bool ReplayViewer::StepFrame() {
    if (Finished() || !m_world) {
        return false;
    }
    // The source is moved to m_frame before the world runs, so that the frame sees its own input.
    // A frame with no entry, or an entry without a time, lasts the header's fixed time.
    const engine::InputRecording::Frame* recorded = m_source->BeginFrame(m_frame);
    const float frameTime =
        recorded != nullptr && recorded->frameTime ? *recorded->frameTime : m_recording.header.frameTime;
    if (recorded != nullptr && recorded->screen) {
        // An entry carries a screen size only when there is one to tell, so the last size stays in
        // m_screen for the frames after it.
        m_screen = *recorded->screen;
    }
    m_presentation->screen.SetSize(m_screen[0], m_screen[1]);
    m_world->RunFrame(frameTime);
    m_seconds += frameTime;
    ++m_frame;
    return true;
}

void ReplayViewer::Tick(double realSeconds) {
    if (m_paused) {
        // Time left over from before the pause is dropped, so going on does not start with a burst
        // of frames.
        m_budget = 0.0;
        return;
    }
    // A watcher's frame that comes late (a slow machine, a skip) catches up by a quarter second at most.
    constexpr double kMostBehind = 0.25;
    // The cap grows with the speed because the budget counts recorded seconds. After a one second
    // hitch at 4x, 4 s would be due, but 0.25 * 4 = 1 s is kept, about 60 frames of 1/60 s.
    m_budget = std::min(m_budget + realSeconds * m_speed, kMostBehind * m_speed);
    // A frame is played once the time paid covers all but a hair of it, so that equal frame times on
    // both sides play one for one.
    constexpr double kHair = 1e-6;
    while (!Finished() && m_budget + kHair >= NextFrameTime()) {
        // Paid before StepFrame, which moves m_frame on and would make NextFrameTime answer for
        // the following frame. The budget may end a hair below zero, and that small debt carries
        // into the next tick.
        m_budget -= NextFrameTime();
        StepFrame();
    }
}

// m_peek only moves forward, which works because m_frame never goes back and the entries are
// sorted by index. The loop may pass several entries at once, since a step or a skip plays frames
// without asking here.
double ReplayViewer::NextFrameTime() {
    const auto& frames = m_recording.frames;
    while (m_peek < frames.size() && frames[m_peek].index < m_frame) {
        ++m_peek;
    }
    if (m_peek < frames.size() && frames[m_peek].index == m_frame && frames[m_peek].frameTime) {
        return *frames[m_peek].frameTime;
    }
    return m_recording.header.frameTime;
}

void ReplayViewer::Apply(ReplayControls::Command command) {
    using Command = ReplayControls::Command;
    switch (command) {
    case Command::TogglePause:
        m_paused = !m_paused;
        break;
    case Command::Speed1:
        m_speed = 1;
        break;
    case Command::Speed2:
        m_speed = 2;
        break;
    case Command::Speed4:
        m_speed = 4;
        break;
    case Command::CycleSpeed:
        // Goes 1, 2, 4 and back to 1.
        m_speed = m_speed >= 4 ? 1 : m_speed * 2;
        break;
    case Command::Step:
        // While the replay runs, a step is ignored, as Tick is already playing frames.
        if (m_paused) {
            StepFrame();
        }
        break;
    case Command::Skip: {
        // Ten seconds of the recording at once; only the last of them is drawn.
        const double until = m_seconds + kSkipSeconds;
        // Works while paused too, and does not touch the budget. From 12 s played it runs to the
        // first frame that reaches 22 s, or stops earlier when StepFrame finds nothing left to
        // play.
        while (m_seconds < until && StepFrame()) {
        }
        break;
    }
    // Left to the caller; the viewer's state does not change.
    case Command::Export:
    case Command::Leave:
        break;
    }
}

void ReplayViewer::Draw() {
    if (m_context.device == nullptr || !m_world) {
        return;
    }
    // The replay's world draws only when asked, so that the host can draw its controls over it.
    m_presentation->render.SetDevice(m_context.device);
    m_presentation->render.Draw(*m_world);
    m_presentation->render.SetDevice(nullptr);
    // Puts the recorded size back after rendering, so that the world does not go on with a size
    // the drawing left behind.
    m_presentation->screen.SetSize(m_screen[0], m_screen[1]);
}

// The count written is the frames really played, which is less than m_length when the watcher
// leaves early. Detaching the log afterwards keeps the world's teardown from writing to it.
void ReplayViewer::End() {
    if (m_ended || !m_world) {
        return;
    }
    m_ended = true;
    if (m_context.events != nullptr) {
        m_context.events->Write(m_world->GetTime().GameTime(), "replay_ended", {{"frames", m_frame}});
    }
    m_world->SetEvents(nullptr);
}

} // namespace app
