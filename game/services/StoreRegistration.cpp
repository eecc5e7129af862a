/*
 * Reads the store registration from a JSON file and refuses it unless every field follows its
 * rule. Load decodes the file into a RegistrationFile, whose declaration ties each key to a
 * RuleCodec, and then copies the checked strings into the login and protection settings. Each rule
 * pairs a test with its wording, so an error can explain what is needed without quoting the value.
 */
#include "game/services/StoreRegistration.h"

#include "engine/data/DataError.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

namespace game {

namespace {
// The cast to unsigned char is needed because the character tests of <cctype> are undefined for
// negative values other than EOF. An empty text passes, so callers check the length themselves.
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

// Length and test are template arguments, so each use is a plain function that RuleCodec can take
// as Valid. Exactly<5, Digit> accepts "01234" and refuses "1234" and "12a45".
template <size_t Length, bool (*Test)(unsigned char)> bool Exactly(const std::string& text) {
    return text.size() == Length && AllOf(text, Test);
}

bool NotEmpty(const std::string& text) {
    return !text.empty();
}

// A value of the registration, which must follow a rule put in words.
template <const char* Rule, bool (*Valid)(const std::string&)>
struct RuleCodec : engine::ValueCodec<std::string> {
    static std::string Decode(const engine::Json& json, engine::DecodeContext& context) {
        // The type comes first because reading the value as a string needs a JSON string. A bare
        // number such as 12345 is refused even where the rule asks for digits.
        if (!json.is_string()) {
            context.Fail(std::string("needs a string: ") + Rule);
        }
        std::string value = json.get<std::string>();
        if (!Valid(value)) {
            // The value itself stays out of the message: it is part of the registration.
            context.Fail(std::string("must be ") + Rule);
        }
        return value;
    }
};

// These are named arrays because a string literal cannot be a template argument for Rule. The
// wording is separate from the test, so a changed length must be changed both here and in the
// Exactly argument below.
constexpr char kClientId[] = "18 lowercase letters and digits";
constexpr char kClientToken[] = "40 letters and digits";
constexpr char kServerUrl[] = "an https:// address";
constexpr char kRegion[] = "a region name";
constexpr char kGameId[] = "5 decimal digits";
constexpr char kPassword[] = "4 decimal digits";
constexpr char kContact[] = "an e-mail address";

// The file's form; other keys (a comment) are left alone.
struct RegistrationFile {
    // The numeric fields are strings too, which keeps leading zeros: "0042" stays four digits.
    std::string clientId;
    std::string clientToken;
    std::string serverUrl;
    std::string region;
    std::string gameId;
    std::string defaultPassword;
    std::string contact;

    static void Declare(engine::RecordFields<RegistrationFile>& fields) {
        using File = RegistrationFile;
        fields
            .Required<RuleCodec<kClientId, Exactly<18, LowercaseOrDigit>>>("clientId", &File::clientId,
                                                                           kClientId)
            .Required<RuleCodec<kClientToken, Exactly<40, LetterOrDigit>>>("clientToken", &File::clientToken,
                                                                           kClientToken)
            .Required<RuleCodec<kServerUrl, IsHttpsAddress>>("serverUrl", &File::serverUrl, kServerUrl)
            .Required<RuleCodec<kRegion, NotEmpty>>("region", &File::region, kRegion)
            .Required<RuleCodec<kGameId, Exactly<5, Digit>>>("gameId", &File::gameId, kGameId)
            .Required<RuleCodec<kPassword, Exactly<4, Digit>>>("defaultPassword", &File::defaultPassword,
                                                               kPassword)
            .Required<RuleCodec<kContact, IsMailAddress>>("contact", &File::contact, kContact)
            .IgnoreUnknownKeys();
    }
};
} // namespace

StoreRegistration StoreRegistration::Load(const std::filesystem::path& file) {
    // The context carries the file's path, so that a decoding error can name the file.
    engine::DecodeContext context(file.string(), nullptr);
    const auto read = engine::FieldCodec<RegistrationFile>::Decode(engine::ReadJsonFile(file), context);
    StoreRegistration registration;
    // Filled by position, so the order must match the members of LoginConfig. All four are
    // strings, and a swapped pair would still compile.
    registration.login = {read.clientId, read.clientToken, read.serverUrl, read.region};
    registration.protection.gameId = read.gameId;
    registration.protection.defaultPassword = read.defaultPassword;
    registration.protection.contact = read.contact;
    return registration;
}

// Returns copies of all seven values. A field added to the registration must be added here too, or
// a check built on this list would miss it.
std::vector<std::string> StoreRegistration::Values() const {
    return {login.clientId,    login.clientToken,          login.serverUrl,   login.region,
            protection.gameId, protection.defaultPassword, protection.contact};
}

} // namespace game
