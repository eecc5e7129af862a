#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// One of the small files the game keeps for the player (the save, the preferences, the remembered
// sign-in, the play-time record), read whole and replaced atomically, and kept safe: a file that
// cannot be read at all (a folder, a FIFO, a device, too large, no permission) is left where it is
// and never written over; one that reads but does not hold a valid record is set aside as
// "<name>.corrupt-<time>" for the player to look at, and is never written over either when it cannot
// be moved. Each is named in the log, with what the game does instead.
class GuardedFile {
public:
    enum class State {
        Missing,    // no file: a first start
        Valid,      // read and accepted
        Unreadable, // there, but cannot be read; left as it is
        Broken,     // read, but not a valid record; set aside when it could be moved
    };

    // How the log names the file and what the game does instead of using it.
    struct Wording {
        std::string what; // "Save file"
        std::string whenUnreadable = "it is left as it is and not written while it cannot be read";
        std::string whenBroken = {}; // "starting a new save"
    };

    // Takes the file's text when it holds a valid record; else an error saying what is wrong, in words.
    using Accept = std::function<Outcome(std::string_view text)>;

    GuardedFile(std::filesystem::path path, Wording wording);

    // Removes what interrupted writes left behind, then reads the file and hands its text to accept,
    // logging what is wrong with it and what became of it.
    State Read(const Accept& accept);

    // Replaces the file with text, unless the file last read could not be read or moved aside. An
    // error saying why when nothing was written.
    Outcome Write(std::string_view text) const;
    bool Writable() const { return !m_writeBlocked; }

    State LastState() const { return m_state; }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    Wording m_wording;
    State m_state = State::Missing;
    bool m_writeBlocked = false;
};

} // namespace engine
