/*
 * Turns each stay in a stage scene into a recording file and an entry in the replay store. An
 * input tap gathers events during the frame; Render, at its end, notices scene changes, writes the
 * frame's line and then remembers clocks, random state and held input for a run that may begin
 * next frame. Game over and win messages reach OnResult between those calls and update the entry.
 * A non-null m_recorder is what marks a run as being recorded, and EndRun closes it.
 */
#include "game/persistence/StageRunRecorder.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/RoundState.h"
#include "game/core/RunEvents.h"
#include "game/persistence/ReplayRequests.h"

#include <algorithm>
#include <ctime>
#include <fmt/format.h>

namespace game {

namespace {
std::string LocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C calendar counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 prints
    // as "2024-01".
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min);
}
} // namespace

StageRunRecorder::StageRunRecorder(engine::World& world, uint32_t seed, float fixedFrameTime)
    : m_seed(seed), m_fixedFrameTime(fixedFrameTime), m_store(world.App().PersistentDataPath()) {
    if (engine::InputSystem* input = world.GetSystem<engine::InputSystem>()) {
        // Appended rather than assigned, so events delivered in several batches within one frame
        // all reach that frame's line. Render empties the list.
        input->AddEventTap([this](std::span<const engine::InputEvent> events) {
            m_frameEvents.insert(m_frameEvents.end(), events.begin(), events.end());
        });
    }
    m_lost = world.Channel().Subscribe<RunLost>([this](const RunLost& lost) { OnResult(lost.score, false); });
    m_won = world.Channel().Subscribe<RunWon>([this](const RunWon& won) { OnResult(won.score, true); });
    // A retry after a result plays on: the run's length is again up to where the stage is left.
    m_retried = world.Channel().Subscribe<RoundStarted>([this](const RoundStarted&) { m_results = false; });
    Remember(world);
}

StageRunRecorder::~StageRunRecorder() {
    // A run still going when the world is torn down gets its length and its proper end here.
    EndRun();
}

void StageRunRecorder::Render(engine::World& world) {
    const std::string& scene = engine::SceneManager::Of(world).ActiveSceneName();
    // Scenes are compared by name, so loading the same scene again goes on with the same
    // recording. The old run is closed before the new one takes over m_run and m_recorder.
    if (scene != m_scene) {
        EndRun();
        m_scene = scene;
        if (LoadedStage(world) != nullptr) {
            BeginRun(world, scene);
        }
    }
    if (m_recorder) {
        const engine::Screen* screen = world.GetSystem<engine::Screen>();
        const float frameTime = world.GetTime().UnscaledDeltaTime();
        // A run begun just above records this very frame as its first, with the events already
        // gathered for it.
        m_recorder->Capture(m_frameEvents);
        // The frame is written under its index, from 0, and the increment then makes m_frames the
        // count of frames written.
        m_recorder->EndFrame(m_frames++, frameTime, screen ? screen->Width() : 0,
                             screen ? screen->Height() : 0);
        m_elapsed += frameTime;
        // A replay plays no more frames than this; the recording closes there, whole.
        if (m_frames >= engine::InputRecording::kMaxFrames) {
            EndRun();
        }
    }
    // Emptied even when nothing is recorded; otherwise events from the menus would pile up and
    // land in the first frame of the next run.
    m_frameEvents.clear();
    // Must come after BeginRun, which needs the state from the end of the frame before, not of
    // this one.
    Remember(world);
}

void StageRunRecorder::Remember(engine::World& world) {
    m_clocks = world.GetTime().Saved();
    m_random = world.GetRandom();
    if (const engine::InputSystem* input = world.GetSystem<engine::InputSystem>()) {
        m_held = input->HeldNow();
    }
}

void StageRunRecorder::BeginRun(engine::World& world, const std::string& scene) {
    const GameManager* manager = GameManager::Of(world).m_game.Get();
    const SaveData* save = manager != nullptr ? manager->m_saveData.Get() : nullptr;
    // Without a manager or a save there is no starting state to store. The scene's name is already
    // noted, so this visit stays unrecorded.
    if (manager == nullptr || save == nullptr) {
        return;
    }
    ReplayStart start;
    start.m_stageName = manager->m_sessionConfig.m_stageName;
    start.m_hardMode = manager->m_sessionConfig.m_hardMode;
    start.m_unlockedWeapons = save->m_loadedSave.m_unlockedWeapons;
    start.m_stageRecords = save->m_loadedSave.m_stageRecords;
    start.m_settings = ReplayStart::PlaySettings(world.App().Prefs());
    start.SetClocks(m_clocks);
    start.m_random = m_random.State();
    start.SetHeld(m_held);

    m_run = ReplayStore::Run();
    m_run.m_scene = scene;
    // The list names the stage the scene holds (the session's choice may be older: a stage started
    // from the command line).
    m_run.m_stageName = start.m_stageName;
    const RoundState* stage = LoadedStage(world);
    // The index is checked against the table at both ends; when it does not fit, the session's
    // stage name set above remains.
    if (const StageData* stages = manager->m_stageData;
        stage != nullptr && stages != nullptr && stage->StageIndex() >= 0 &&
        static_cast<size_t>(stage->StageIndex()) < stages->data.size()) {
        m_run.m_stageName = stages->data[static_cast<size_t>(stage->StageIndex())].m_name;
    }
    m_run.m_hardMode = start.m_hardMode;
    m_run.m_date = LocalDate();
    m_run.m_version = world.App().Version();
    // Begin chooses the run's number and puts it in m_run, which later updates and FileOf rely on.
    const auto file = m_store.Begin(m_run);
    if (!file) {
        return;
    }
    engine::InputRecording::Header header{world.App().Version(), m_seed,           scene,
                                          m_fixedFrameTime,      start.m_hardMode, start.ToJson()};
    auto recorder = std::make_unique<engine::InputRecorder>();
    if (const engine::Outcome opened = recorder->Open(*file, header); !opened) {
        engine::Log::Error("This run is not recorded: cannot write {}: {}", file->string(), opened.error());
        return;
    }
    // Set only once the file is open, because OnResult and EndRun take a non-null recorder to mean
    // there is a run to update.
    m_recorder = std::move(recorder);
    m_frames = 0;
    m_elapsed = 0.0;
    m_results = false;
    ReplayRequests::Of(world).m_lastRun = *file;
    engine::Log::Info("Recording this run to {}", file->string());
}

void StageRunRecorder::OnResult(int32_t score, bool won) {
    if (!m_recorder) {
        return;
    }
    // Retries share one entry, so it keeps the best of them: scores of 300, 500 and 200 leave 500,
    // and one win stays a win after later losses.
    m_run.m_score = std::max(m_run.m_score, score);
    m_run.m_won = m_run.m_won || won;
    // The list gives the length up to the latest result (the frame of the result is still going: it
    // counts), not the time spent on the result screen after it.
    m_run.m_frames = static_cast<double>(m_frames + 1);
    m_run.m_seconds = m_elapsed;
    m_results = true;
    m_store.Update(m_run);
}

void StageRunRecorder::EndRun() {
    if (!m_recorder) {
        return;
    }
    // No result since the last start of a round, so the length runs to the last frame written.
    if (!m_results) {
        m_run.m_frames = static_cast<double>(m_frames);
        m_run.m_seconds = m_elapsed;
    }
    m_store.Update(m_run);
    if (const engine::Outcome finished = m_recorder->Finish(m_frames); !finished) {
        engine::Log::Error("The recording {} was not written whole: {}",
                           m_store.FileOf(m_run.m_number).string(), finished.error());
    }
    m_recorder.reset();
}

} // namespace game
