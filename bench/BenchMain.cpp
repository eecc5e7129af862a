// dreamarena-bench WORKLOAD [options]: runs one workload headless and prints one line per run.
#include "bench/BossFight.h"
#include "bench/BulletStorm.h"
#include "bench/BulletStormDraw.h"
#include "bench/PreferencesLoad.h"
#include "bench/StageRun.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fmt/format.h>
#include <malloc.h>

// The options are bound to the local variables below, which the parser fills in, so their initial
// values are the defaults. After parsing, the first matching branch runs its workload. The exit
// code is 0 when the workload's lines were printed, 1 when it could not run and 2 when the command
// line was wrong.
int main(int argc, char** argv) {
    CLI::App cli{"Dream Arena benchmarks: whole-game workloads on the game's real code paths",
                 "dreamarena-bench"};
    // Exactly one subcommand has to be given, so the last branches below can take bullet-storm for
    // granted once the others are ruled out.
    cli.require_subcommand(1);
    int emitters = 12;
    int frames = 1800;
    bool bare = false;
    bool limit = false;
    bool compare = false;
    CLI::App* storm = cli.add_subcommand("bullet-storm", "Rings of enemy shots in a walled arena");
    // The bounds are inclusive: 1 and 1000 pass, while 0 or 1001 is a parse error and ends with
    // exit code 2.
    storm->add_option("--emitters", emitters, "Number of emitters")->check(CLI::Range(1, 1000));
    storm->add_option("--frames", frames, "Frames of 1/60 s to run")->check(CLI::Range(1, 1000000));
    auto* bareFlag = storm->add_flag("--bare", bare, "Run the same work straight on Box2D instead");
    auto* limitFlag =
        storm->add_flag("--limit", limit, "Run the same work as a minimal flat-array loop instead")
            ->excludes(bareFlag);
    storm
        ->add_flag("--compare", compare,
                   "Run the bare loop, the flat-array loop and the game's path, and print their ratios")
        ->excludes(bareFlag)
        ->excludes(limitFlag);
    bool draw = false;
    bool drawWindow = false;
    auto* drawFlag =
        storm
            ->add_flag("--draw", draw,
                       "Draw each frame's shots through the game's renderer and a bare SDL batch")
            ->excludes(bareFlag)
            ->excludes(limitFlag);
    // Giving --window without --draw is refused while parsing, so drawWindow is only looked at in
    // the drawing branch.
    storm->add_flag("--window", drawWindow, "With --draw: draw into a window instead of an offscreen image")
        ->needs(drawFlag);
    int keys = 100000;
    CLI::App* preferences = cli.add_subcommand("preferences-load", "Read and write a large preferences file");
    preferences->add_option("--keys", keys, "Number of keys in the file")->check(CLI::Range(1, 500000));
    bool hard = false;
    // Each workload has its own frame count because the defaults differ. At 1/60 s a frame, 3600
    // is 60 s per boss, 1800 is 30 s of storm and 20000 is about 333 s of a stage.
    int fightFrames = 3600;
    CLI::App* fight =
        cli.add_subcommand("boss-fight", "Each boss in turn against the bot on the first stage");
    fight->add_flag("--hard", hard, "Fight in hard mode");
    fight->add_option("--frames", fightFrames, "Frames of 1/60 s per boss")->check(CLI::Range(1, 1000000));
    int stage = 0;
    uint32_t seed = 1;
    int stageFrames = 20000;
    bool stageHard = false;
    CLI::App* stageRun = cli.add_subcommand("stage-run", "The autoplay bot plays one stage from its load");
    stageRun->add_option("--stage", stage, "The stage scene's number (Dream_N)")->check(CLI::Range(0, 1000));
    stageRun->add_option("--frames", stageFrames, "Frames of 1/60 s to run")->check(CLI::Range(2, 10000000));
    stageRun->add_option("--seed", seed, "The run's random seed");
    stageRun->add_flag("--hard", stageHard, "Play in hard mode");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Asking for help also arrives as a ParseError, with code 0. Every other code becomes 2,
        // which leaves 1 to mean a workload that failed.
        const int code = cli.exit(error);
        return code == 0 ? 0 : 2;
    }
    // Pool and sound lookups that fail would print per shot; the workload's own lines are what count.
    engine::Log::SetSink([](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) {
            // A string_view need not end in a zero byte, so the length is passed as the precision.
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        }
    });
    if (fight->parsed()) {
        const auto results = bench::RunBossFights(hard, fightFrames);
        for (const auto& result : results) {
            fmt::print("{}\n", bench::FormatBossFight(result));
        }
        std::fflush(stdout);
        // Fights finished before a failure are still printed; only an empty list counts as failed.
        return results.empty() ? 1 : 0;
    }
    if (stageRun->parsed()) {
        bench::StageRunResult result;
        if (!bench::RunStage(stage, stageHard, seed, stageFrames, result)) {
            return 1;
        }
        fmt::print("{}\n", bench::FormatStageRun(result));
        std::fflush(stdout);
        return 0;
    }
    // The flag belongs to bullet-storm alone, so no check of the subcommand is needed. It is
    // tested ahead of --compare and returns, so the drawing run wins when both are given.
    if (draw) {
        const auto result = bench::RunBulletStormDraw(
            emitters, frames, drawWindow ? bench::DrawTarget::Window : bench::DrawTarget::Offscreen);
        if (!result) {
            std::fprintf(stderr, "bullet-storm --draw: %s\n", result.error().c_str());
            return 1;
        }
        fmt::print("{}\n", bench::FormatBulletStormDraw(*result));
        std::fflush(stdout);
        return 0;
    }
    if (preferences->parsed()) {
        fmt::print("{}\n", bench::FormatPreferencesLoad(bench::RunPreferencesLoad(keys)));
    } else if (compare) {
        // All three runs take the same emitters and frames, otherwise the ratios below would
        // compare different work.
        const auto bareRun = bench::RunBulletStormBare(emitters, frames);
        fmt::print("{}\n", bench::FormatBulletStorm("bare", bareRun));
        // What a run freed goes back to the system, so that the next run's peak is its own and not
        // what the C library kept of Box2D's bodies.
        malloc_trim(0);
        const auto limitRun = bench::RunBulletStormLimit(emitters, frames);
        fmt::print("{}\n", bench::FormatBulletStorm("limit", limitRun));
        malloc_trim(0);
        const auto engine = bench::RunBulletStormEngine(emitters, frames);
        fmt::print("{}\n", bench::FormatBulletStorm("engine", engine));
        // Times are divided in the order the names say. With means of 3 ms bare, 2 ms engine and
        // 0.5 ms limit, bare_over_engine_mean is 1.50 and engine_over_limit_mean is 4.00, so a
        // bare_over_engine above 1 means the game's path was the faster. The event differences
        // measure both other runs against the bare one, to show how far they did the same work.
        fmt::print("bullet-storm-ratio emitters={} bare_over_engine_mean={:.2f} bare_over_engine_p50={:.2f} "
                   "bare_over_engine_cpu={:.2f} engine_over_limit_mean={:.2f} engine_over_limit_p50={:.2f} "
                   "engine_over_limit_cpu={:.2f} event_difference_max_pct={:.2f} "
                   "limit_event_difference_max_pct={:.2f}\n",
                   emitters, bareRun.msMean / engine.msMean, bareRun.msP50 / engine.msP50,
                   bareRun.cpuSeconds / engine.cpuSeconds, engine.msMean / limitRun.msMean,
                   engine.msP50 / limitRun.msP50, engine.cpuSeconds / limitRun.cpuSeconds,
                   bench::LargestEventDifferencePercent(bareRun, engine),
                   bench::LargestEventDifferencePercent(bareRun, limitRun));
    } else if (bare) {
        fmt::print("{}\n", bench::FormatBulletStorm("bare", bench::RunBulletStormBare(emitters, frames)));
    } else if (limit) {
        fmt::print("{}\n", bench::FormatBulletStorm("limit", bench::RunBulletStormLimit(emitters, frames)));
    } else {
        fmt::print("{}\n", bench::FormatBulletStorm("engine", bench::RunBulletStormEngine(emitters, frames)));
    }
    std::fflush(stdout);
    return 0;
}
