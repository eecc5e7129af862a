#pragma once

#include <filesystem>
#include <functional>

namespace engine {

// What differs between the desktop and the browser: the browser build has no threads and owns the
// frame loop. (Its files are kept by engine/core/StoredFiles.)
struct Platform {
    // Whether a service may start a thread of its own; without, it checks once a frame instead.
    static constexpr bool kThreads =
#ifdef __EMSCRIPTEN__
        false;
#else
        true;
#endif

    // Runs frame() until it returns false, then finished(). On the desktop the loop is a plain loop
    // and this returns after finished(); in the browser the page calls frame() once per display
    // refresh, this returns at once, before any frame has run, and the page's Module.onGameEnded is
    // called after finished().
    static void RunFrameLoop(std::function<bool()> frame, std::function<void()> finished);

    // A file made for the player to keep (a screenshot): in the browser, which has no folder the
    // player can open, the page offers it as a download; on the desktop it stays where it was written.
    static void OfferDownload(const std::filesystem::path& file);
};

} // namespace engine
