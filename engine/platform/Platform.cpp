/*
 * Calls a frame callback until it returns false, then a finishing callback, in one of two ways
 * chosen at compile time. With Emscripten the callbacks move into a heap object that the browser's
 * main loop hands back on every refresh; elsewhere a blocking loop calls them directly.
 */
#include "engine/platform/Platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {
struct FrameLoop {
    std::function<bool()> frame;
    std::function<void()> finished;
};

// The loop is cancelled before the state is deleted, so no later refresh can be handed the freed
// pointer.
void RunLoopFrame(void* loop) {
    auto* state = static_cast<FrameLoop*>(loop);
    if (!state->frame()) {
        emscripten_cancel_main_loop();
        state->finished();
        delete state;
        // The game is over (quit, declined, or out of play time): the page says so.
        EM_ASM({
            if (Module.onGameEnded) {
                Module.onGameEnded();
            }
        });
    }
}
} // namespace

// The state lives on the heap because it must outlast this call; RunLoopFrame owns it and deletes
// it after the last frame.
void Platform::RunFrameLoop(std::function<bool()> frame, std::function<void()> finished) {
    // The browser's own refresh paces the frames (0: requestAnimationFrame); the call returns at once.
    emscripten_set_main_loop_arg(&RunLoopFrame, new FrameLoop{std::move(frame), std::move(finished)}, 0,
                                 false);
}

// The object URL is kept for ten seconds after the click, since the browser may still be fetching
// from it when this returns.
void Platform::OfferDownload(const std::filesystem::path& file) {
    EM_ASM(
        {
            var path = UTF8ToString($0);
            var link = document.createElement('a');
            var picture = new Blob([FS.readFile(path)]);
            link.href = URL.createObjectURL(picture);
            link.download = path.substring(path.lastIndexOf('/') + 1);
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(
                function() { URL.revokeObjectURL(link.href); }, 10000);
        },
        file.c_str());
}
#else
void Platform::RunFrameLoop(std::function<bool()> frame, std::function<void()> finished) {
    while (frame()) {
    }
    finished();
}

void Platform::OfferDownload(const std::filesystem::path&) {}
#endif

} // namespace engine
