/*
 * Reads and writes one JSON file so that content that could not be understood is not overwritten.
 * Read sorts the file into one of four states and decides whether later writes are blocked; Write
 * obeys that decision, so Read should come first. CheckKey words the problems that a caller's
 * check can return to Read.
 */
#include "game/services/RecordFile.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/data/Json.h"

#include <fmt/format.h>

namespace game {

namespace {
// A value in words for a message: numbers as they are, anything else by its type (a string's text may
// be a secret, such as a token).
std::string Found(const engine::Json& value) {
    if (value.is_number()) {
        return value.dump();
    }
    if (value.is_string() && value.get_ref<const std::string&>().empty()) {
        return "an empty string";
    }
    return engine::JsonTypeName(value);
}
} // namespace

RecordFile::RecordFile(std::filesystem::path path, std::string what)
    : m_path(std::move(path)), m_what(std::move(what)) {}

std::optional<engine::Json> RecordFile::Read(const Check& check) {
    // Each Read decides afresh, so a file that has become readable or has gone missing since then
    // lifts an earlier block.
    m_writeBlocked = false;
    if (const int removed = engine::RemoveStaleTemporaryFiles(m_path); removed > 0) {
        engine::Log::Info("Removed {} temporary file(s) of an interrupted write of {}", removed,
                          m_path.string());
    }
    const engine::FileText file = engine::ReadFileText(m_path);
    // A missing file is no error: nothing is there to lose, so writing stays allowed.
    if (file.status == engine::FileText::Status::Missing) {
        m_state = State::Missing;
        return std::nullopt;
    }
    if (file.status == engine::FileText::Status::NotReadable) {
        m_state = State::Unreadable;
        m_writeBlocked = true;
        engine::Log::Error(
            "{} {} cannot be read ({}); it is left as it is and not written while it cannot be read", m_what,
            m_path.string(), file.reason);
        return std::nullopt;
    }
    std::string problem;
    std::optional<engine::Json> json = engine::ParseJsonText(file.text, problem);
    if (json) {
        const std::optional<std::string> wrong = check(*json);
        if (!wrong) {
            m_state = State::Valid;
            return json;
        }
        // json stays set here, so a file that parses but fails the check is still returned, with
        // the state Broken; text that does not parse returns nothing.
        problem = *wrong;
    }
    m_state = State::Broken;
    const auto kept = engine::SetAsideCorruptFile(m_path);
    // Once the old file is moved aside, the path is free for a new record; if the move failed, the
    // old content is still there and writes stay blocked.
    m_writeBlocked = !kept;
    engine::Log::Error("{} {} does not hold a valid record: {}; {}", m_what, m_path.string(), problem,
                       kept ? "kept it as " + kept->string()
                            : std::string("could not move it aside, so it is not written over"));
    return json;
}

std::optional<std::string> RecordFile::Write(const engine::Json& record) const {
    if (m_writeBlocked) {
        return "the file there could not be read, so it is not written over";
    }
    // Text that is not valid UTF-8 is written with replacement characters rather than lost.
    return engine::WriteFileAtomically(
        m_path, record.dump(2, ' ', false, engine::Json::error_handler_t::replace) + "\n");
}

std::optional<std::string> RecordFile::CheckKey(const engine::Json& record, const char* key,
                                                const char* expected,
                                                const std::function<bool(const engine::Json&)>& test) {
    if (!record.is_object()) {
        return "expected an object of keys, found " + engine::JsonTypeName(record);
    }
    const auto it = record.find(key);
    if (it == record.end()) {
        return fmt::format("\"{}\" is missing (it should be {})", key, expected);
    }
    if (!test(*it)) {
        // For the key "seconds", the expected words "a number from 0" and a value of -5, the text
        // reads: "seconds" should be a number from 0, found -5.
        return fmt::format("\"{}\" should be {}, found {}", key, expected, Found(*it));
    }
    return std::nullopt;
}

} // namespace game
