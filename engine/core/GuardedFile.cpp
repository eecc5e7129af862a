/*
 * Reads a file whole, has the caller's accept function judge the text, and remembers whether the
 * path may be written. Each Read settles the state and the write block anew, and Write obeys that
 * block. Before the first Read nothing is blocked, so read first where an existing file matters.
 */
#include "engine/core/GuardedFile.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace engine {

GuardedFile::GuardedFile(std::filesystem::path path, Wording wording)
    : m_path(std::move(path)), m_wording(std::move(wording)) {}

GuardedFile::State GuardedFile::Read(const Accept& accept) {
    // A file repaired since the last read becomes writable again.
    m_writeBlocked = false;
    if (const int removed = RemoveStaleTemporaryFiles(m_path); removed > 0) {
        Log::Info("Removed {} temporary file(s) of an interrupted write of {}", removed, m_path.string());
    }
    const FileText file = ReadFileText(m_path);
    if (file.status == FileText::Status::Missing) {
        return m_state = State::Missing;
    }
    if (file.status == FileText::Status::NotReadable) {
        m_writeBlocked = true;
        Log::Error("{} {} cannot be read ({}); {}", m_wording.what, m_path.string(), file.reason,
                   m_wording.whenUnreadable);
        return m_state = State::Unreadable;
    }
    const Outcome accepted = accept(file.text);
    if (accepted) {
        return m_state = State::Valid;
    }
    const auto kept = SetAsideCorruptFile(m_path);
    // Once the broken file is moved, the path is free for a new one; if the move failed, writing
    // would destroy the only copy.
    m_writeBlocked = !kept;
    Log::Error("{} {} does not hold a valid record: {}; {}{}", m_wording.what, m_path.string(),
               accepted.error(),
               kept ? "kept it as " + kept->string()
                    : std::string("could not move it aside, so it is not written over"),
               m_wording.whenBroken.empty() ? "" : "; " + m_wording.whenBroken);
    return m_state = State::Broken;
}

Outcome GuardedFile::Write(std::string_view text) const {
    if (m_writeBlocked) {
        return Unexpected("the file there could not be read, so it is not written over");
    }
    return WriteFileAtomically(m_path, text);
}

} // namespace engine
