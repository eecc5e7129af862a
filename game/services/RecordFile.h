#pragma once

#include "engine/data/Declarations.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace game {

// One of the services' small JSON files (the remembered sign-in, the play-time record), read whole and
// replaced atomically, and kept safe the way the save is: a file that cannot be read at all (a folder,
// a FIFO, a device, too large, no permission) is left where it is and never written over; one that
// reads but does not hold a valid record is set aside as "<name>.corrupt-<time>" for the player to
// look at, and is never written over either when it cannot be moved. Both are named in the log.
class RecordFile {
public:
    enum class State {
        Missing,    // no file: a first start
        Valid,      // read and checked
        Unreadable, // there, but cannot be read; left as it is
        Broken,     // read, but not a valid record; set aside when it could be moved
    };

    // Says what is wrong with a parsed record, in words, or nothing when it is valid.
    using Check = std::function<std::optional<std::string>(const engine::Json&)>;

    // what: how the log names the file ("The play-time record").
    RecordFile(std::filesystem::path path, std::string what);

    // Reads and checks the file, logging what is wrong with it and what became of it. The JSON when
    // the state is Valid, and for a Broken file whose text is JSON (for a caller that wants to know
    // more about it); nothing otherwise.
    std::optional<engine::Json> Read(const Check& check);

    // Replaces the file with the record, unless the file last read could not be read or moved aside.
    // An error message when nothing was written.
    std::optional<std::string> Write(const engine::Json& record) const;
    bool Writable() const { return !m_writeBlocked; }

    State LastState() const { return m_state; }
    const std::filesystem::path& Path() const { return m_path; }

    // "\"<key>\" should be <expected>, found <its type>" when the object's key is missing or fails
    // the test, else nothing: the words for a Check.
    static std::optional<std::string> CheckKey(const engine::Json& record, const char* key,
                                               const char* expected,
                                               const std::function<bool(const engine::Json&)>& test);

private:
    std::filesystem::path m_path;
    std::string m_what;
    State m_state = State::Missing;
    bool m_writeBlocked = false;
};

} // namespace game
