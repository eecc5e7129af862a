/*
 * Keeps track of the language shown and turns keys into its texts. Texts that register themselves
 * are relabelled when the language changes, and each relabelling comes back here through Format.
 */
#include "engine/ui/Strings.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

Strings::Strings(const StringTables* tables) : m_tables(tables) {
    if (m_tables != nullptr) {
        m_shown = &m_tables->Default();
        m_language = m_shown->id;
    }
}

bool Strings::SetLanguage(std::string_view id) {
    const StringTables::Language* language = m_tables != nullptr ? m_tables->Find(id) : nullptr;
    if (language == nullptr) {
        return false;
    }
    if (language == m_shown) {
        return true;
    }
    // Must change before the loop, because Relabel calls Format, which reads m_shown.
    m_shown = language;
    m_language = language->id;
    for (Text* text : m_texts) {
        text->Relabel();
    }
    return true;
}

std::string Strings::Format(const TextKey& key, std::span<const TextArg> args) const {
    const auto lookup = [this](const std::string& name) -> const std::string* {
        if (m_shown == nullptr) {
            return nullptr;
        }
        const auto found = m_shown->texts.find(name);
        return found != m_shown->texts.end() ? &found->second : nullptr;
    };
    const std::string* text = lookup(key.Name());
    if (text == nullptr) {
        if (m_shown != nullptr) {
            Log::Error("No text \"{}\" in the string table {}", key.Name(), m_shown->file);
        }
        return key.Name();
    }
    std::string result;
    result.reserve(text->size());
    // One pass over the text: "{0} of {1}" with 3 and 5 gives "3 of 5", and with only 3 gives "3
    // of {1}". Inserted values are not scanned again, so a name that contains "{0}" stays as
    // typed.
    for (size_t i = 0; i < text->size();) {
        const auto placeholder = StringTables::PlaceholderAt(*text, i);
        if (placeholder && placeholder->number < args.size()) {
            const TextArg& arg = args[placeholder->number];
            // A key argument that the table lacks shows its name, without a log entry.
            const std::string* named = arg.IsKey() ? lookup(arg.Value()) : nullptr;
            result += named != nullptr ? *named : arg.Value();
            i = placeholder->end;
        } else {
            result += (*text)[i++];
        }
    }
    return result;
}

void Strings::AddText(Text& text) {
    // Guards against a second entry, since RemoveText takes out just one and would leave a pointer
    // behind.
    if (std::find(m_texts.begin(), m_texts.end(), &text) == m_texts.end()) {
        m_texts.push_back(&text);
    }
}

void Strings::RemoveText(Text& text) {
    const auto found = std::find(m_texts.begin(), m_texts.end(), &text);
    if (found != m_texts.end()) {
        *found = m_texts.back();
        m_texts.pop_back();
    }
}

} // namespace engine
