#pragma once

#include "game/services/LoginService.h"
#include "game/services/ProtectionSdk.h"

#include <filesystem>

namespace game {

// The game's registration at the two stores, read from a data file (never written in the code). The
// values are secrets of the registration: nothing logs or shows them, and errors about the file name
// the field and the rule it breaks, never the value.
struct StoreRegistration {
    // Where the file lies below the asset folders.
    static constexpr const char* kFile = "services/StoreRegistration.json";

    LoginConfig login;
    ProtectionSdkParameters protection;

    // Reads and checks the file: an object with the string fields clientId (18 lowercase letters and
    // digits), clientToken (40 letters and digits), serverUrl (an https address), region, gameId (5
    // digits), defaultPassword (4 digits) and contact (an e-mail address). Throws a DataError naming
    // the file and the field.
    static StoreRegistration Load(const std::filesystem::path& file);
    // Every value, for checking that none leaks.
    std::vector<std::string> Values() const;
};

} // namespace game
