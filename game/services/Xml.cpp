/*
 * Puts a small fixed XML document into the application's persistent data folder if no file of that
 * name is there yet. Start supplies the folder and drops the result, while WriteOnce builds the
 * tree in memory, turns it into text and hands that text over to be written.
 */
#include "game/services/Xml.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

#include <pugixml.hpp>
#include <sstream>
#include <system_error>

namespace game {

void Xml::Start() {
    if (GetWorld().HasApplication()) {
        // On the desktop the game's data folder is its XDG data folder, beside the save file.
        WriteOnce(GetWorld().App().PersistentDataPath());
    }
}

bool Xml::WriteOnce(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kFileName;
    std::error_code error;
    // The error_code overload does not throw. If the check itself fails it returns false, so the
    // code goes on to the write, and a failure there is logged.
    if (std::filesystem::exists(path, error)) {
        return true;
    }
    pugi::xml_document document;
    pugi::xml_node message = document.append_child("Object").append_child("Message");
    message.append_attribute("Id") = "1";
    pugi::xml_node contents = message.append_child("Contents");
    contents.append_attribute("Name") = "Any";
    contents.text() = "One More Try!";
    pugi::xml_node mission = message.append_child("Mission");
    mission.append_attribute("Task") = "First";
    mission.text() = "Just Do It!";
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    if (const engine::Outcome written = engine::WriteFileAtomically(path, text.str()); !written) {
        engine::Log::Error("Cannot write {}: {}", path.string(), written.error());
        return false;
    }
    engine::Log::Info("Xml created");
    return true;
}

} // namespace game
