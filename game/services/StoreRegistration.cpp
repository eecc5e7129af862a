/*
 * Reads the registration from JSON and checks each value before it is used. Load wraps the parsed
 * object in a Reader and asks it for one field at a time, passing the rule both as words for the
 * error and as a test. The first field that is missing or breaks its rule throws, so a caller
 * never gets a half-filled registration.
 */
#include "game/services/StoreRegistration.h"

#include "engine/data/DataError.h"
#include "engine/data/Json.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace game {

namespace {
// The cast matters because the cctype functions are undefined for negative char values, which
// bytes above 0x7F can be. An empty text passes, so callers check the length themselves.
bool AllOf(const std::string& text, const std::function<bool(unsigned char)>& test) {
    return std::all_of(text.begin(), text.end(), [&](char c) { return test(static_cast<unsigned char>(c)); });
}

bool LowercaseOrDigit(unsigned char c) {
    return std::islower(c) != 0 || std::isdigit(c) != 0;
}
bool LetterOrDigit(unsigned char c) {
    return std::isalnum(c) != 0;
}
bool Digit(unsigned char c) {
    return std::isdigit(c) != 0;
}

// The scheme alone is refused, and so are spaces and control characters anywhere in the text.
bool IsHttpsAddress(const std::string& text) {
    constexpr std::string_view kScheme = "https://";
    return text.size() > kScheme.size() && text.starts_with(kScheme) &&
           AllOf(text, [](unsigned char c) { return std::isgraph(c) != 0; });
}

bool IsMailAddress(const std::string& text) {
    const auto at = text.find('@');
    return at != std::string::npos && at > 0 && at + 1 < text.size() &&
           text.find('@', at + 1) == std::string::npos && text.find('.', at) != std::string::npos &&
           AllOf(text, [](unsigned char c) { return std::isgraph(c) != 0; });
}

// Keeps a reference to the JSON object, which must therefore outlive the reader; in Load both are
// locals and the object is declared first.
class Reader {
public:
    Reader(const engine::Json& json, std::string file) : m_json(json), m_file(std::move(file)) {}

    std::string Field(const char* name, const char* rule,
                      const std::function<bool(const std::string&)>& valid) const {
        const auto it = m_json.find(name);
        if (it == m_json.end() || !it->is_string()) {
            // A missing field and one of another type, such as the number 12345 for gameId, fail
            // alike. The field is named by its path, as in "/gameId".
            throw engine::DataError(m_file, std::string("/") + name, "needs a string: " + std::string(rule));
        }
        std::string value = it->get<std::string>();
        if (!valid(value)) {
            // The value itself stays out of the message: it is part of the registration.
            throw engine::DataError(m_file, std::string("/") + name, "must be " + std::string(rule));
        }
        return value;
    }

private:
    const engine::Json& m_json;
    std::string m_file;
};

// The length and the test are captured by value, so the returned rule stays valid after this call.
std::function<bool(const std::string&)> Exactly(size_t length, bool (*test)(unsigned char)) {
    return [length, test](const std::string& text) { return text.size() == length && AllOf(text, test); };
}
} // namespace

StoreRegistration StoreRegistration::Load(const std::filesystem::path& file) {
    const engine::Json json = engine::ReadJsonFile(file);
    // Checked first because the reader looks its fields up by name, which needs an object and not
    // an array or a plain value.
    if (!json.is_object()) {
        throw engine::DataError(file.string(), "", "needs an object of registration values");
    }
    const Reader read(json, file.string());
    StoreRegistration registration;
    registration.login.clientId =
        read.Field("clientId", "18 lowercase letters and digits", Exactly(18, LowercaseOrDigit));
    registration.login.clientToken =
        read.Field("clientToken", "40 letters and digits", Exactly(40, LetterOrDigit));
    registration.login.serverUrl = read.Field("serverUrl", "an https:// address", IsHttpsAddress);
    registration.login.region =
        read.Field("region", "a region name", [](const std::string& text) { return !text.empty(); });
    registration.protection.gameId = read.Field("gameId", "5 decimal digits", Exactly(5, Digit));
    registration.protection.defaultPassword =
        read.Field("defaultPassword", "4 decimal digits", Exactly(4, Digit));
    registration.protection.contact = read.Field("contact", "an e-mail address", IsMailAddress);
    return registration;
}

// The list is kept by hand: a field added to the registration must be added here too, or a leak
// check would miss it.
std::vector<std::string> StoreRegistration::Values() const {
    return {login.clientId,    login.clientToken,          login.serverUrl,   login.region,
            protection.gameId, protection.defaultPassword, protection.contact};
}

} // namespace game
