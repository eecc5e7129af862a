#include "game/ui/ScreenshotTaker.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UserDirs.h"
#include "engine/render/RenderSystem.h"

#include <fmt/format.h>
#include <vector>

namespace game {

namespace {
// Screenshots taken within one second get numbers up to this; more is a runaway key.
constexpr int kMostPerSecond = 99;

// The most characters of a message the screen shows: a folder's name can be far longer than a
// screen (the log keeps it whole).
constexpr size_t kMostShownCharacters = 160;

// The text, or its start and end around "…" when it has more than kMostShownCharacters characters.
std::string ShownOnScreen(std::string text) {
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size(); at = engine::NextCharacterStart(text, at)) {
        starts.push_back(at);
    }
    if (starts.size() <= kMostShownCharacters) {
        return text;
    }
    // The end says most: the file's or the folder's own name and the reason.
    const size_t head = kMostShownCharacters / 3;
    const size_t tail = kMostShownCharacters - head - 1;
    return text.substr(0, starts[head]) + "\u2026" + text.substr(starts[starts.size() - tail]);
}
} // namespace

void ScreenshotTaker::DeclareFields(engine::ComponentFields<ScreenshotTaker>& fields) {
    fields
        .Check([](const engine::Json& component, engine::DecodeContext& context) {
            // An unknown key name is reported when the component is decoded, instead of leaving a
            // key that silently does nothing. A missing or non-string m_key is not judged by this
            // check.
            if (component.contains("m_key") && component["m_key"].is_string() &&
                engine::InputMap::KeyFromName(component["m_key"].get<std::string>()) < 0) {
                auto scope = context.Enter("m_key");
                context.Fail("no key is named \"" + component["m_key"].get<std::string>() + "\"");
            }
        })
        .Field("m_key", &ScreenshotTaker::m_key)
        .Field("m_namePrefix", &ScreenshotTaker::m_namePrefix)
        .Field("m_message", &ScreenshotTaker::m_message)
        .Field("m_seconds", &ScreenshotTaker::m_seconds)
        .Field("m_savedText", &ScreenshotTaker::m_savedText)
        .Field("m_failedText", &ScreenshotTaker::m_failedText);
}

std::optional<std::filesystem::path> ScreenshotTaker::FreeFileName(const std::filesystem::path& folder,
                                                                   std::string_view prefix,
                                                                   const std::tm& time) {
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 are written as 2000 and 01. The
    // zero padding makes names with the same prefix sort by time.
    const std::string stem =
        fmt::format("{}-{:04}{:02}{:02}-{:02}{:02}{:02}", prefix, time.tm_year + 1900, time.tm_mon + 1,
                    time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    // The first picture of a second has no number, the next ones end in "-2", "-3" and so on up to
    // "-99".
    for (int number = 1; number <= kMostPerSecond; ++number) {
        const std::filesystem::path file =
            folder / (number == 1 ? stem + ".png" : fmt::format("{}-{}.png", stem, number));
        // Passing an error code keeps the query from throwing. A path that cannot be examined does
        // not report not_found, so it is passed over like a taken name.
        std::error_code error;
        // Not even a dangling link of that name: the picture must not be written through it.
        if (std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found) {
            return file;
        }
    }
    return std::nullopt;
}

void ScreenshotTaker::Say(const engine::TextKey& key, std::string detail) {
    engine::Text* message = m_message.Get();
    if (message == nullptr) {
        return;
    }
    message->SetText(key, {engine::TextArg(ShownOnScreen(std::move(detail)))});
    message->GetObject().SetActive(true);
    m_shownFor = 0.0f;
}

std::optional<std::filesystem::path> ScreenshotTaker::TakeInto(const std::filesystem::path& folder) {
    const auto fail = [this](const std::string& reason) -> std::optional<std::filesystem::path> {
        engine::Log::Error("Screenshot not saved: {}", reason);
        Say(m_failedText, reason);
        return std::nullopt;
    };
    engine::RenderSystem* render = GetWorld().GetSystem<engine::RenderSystem>();
    if (render == nullptr || render->Device() == nullptr) {
        return fail("nothing is drawn in this run");
    }
    // The system would read the name only up to the NUL: a different folder.
    if (folder.native().find('\0') != std::string::npos) {
        return fail("the pictures folder's name holds a NUL byte");
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return fail(fmt::format("cannot make the folder {} ({})", folder.string(), error.message()));
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const auto file = FreeFileName(folder, m_namePrefix, local);
    if (!file) {
        return fail(fmt::format("too many screenshots in one second in {}", folder.string()));
    }
    // The last screenshot's message is not part of this one.
    if (engine::Text* message = m_message.Get()) {
        message->GetObject().SetActive(false);
    }
    if (const engine::Outcome saved = render->SaveScreenshot(GetWorld(), *file); !saved) {
        return fail(fmt::format("{} ({})", file->string(), saved.error()));
    }
    engine::Log::Info("Screenshot saved to {}", file->string());
    Say(m_savedText, file->string());
    engine::Platform::OfferDownload(*file);
    return file;
}

void ScreenshotTaker::Update() {
    if (engine::Text* message = m_message.Get(); message != nullptr && message->GetObject().IsActiveSelf()) {
        // Unscaled time lets the message disappear while the game is paused. The timer runs before
        // the key check, so a message raised in this frame does not lose this frame's time.
        m_shownFor += GetWorld().GetTime().UnscaledDeltaTime();
        if (m_shownFor >= m_seconds) {
            message->GetObject().SetActive(false);
        }
    }
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    const int key = engine::InputMap::KeyFromName(m_key);
    // KeyFromName gives a negative number for an unknown name, which must not be cast to a
    // scancode. GetKeyDown is asked rather than a held state, so holding the key does not fill the
    // folder.
    if (input != nullptr && key >= 0 && input->GetKeyDown(static_cast<SDL_Scancode>(key))) {
        TakeInto(engine::UserDirs::Pictures());
    }
}

} // namespace game
