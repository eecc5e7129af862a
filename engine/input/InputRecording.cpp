#include "engine/input/InputRecording.h"

#include "engine/core/TextFile.h"
#include "engine/data/DataError.h"
#include "engine/input/InputBounds.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <utility>

namespace engine {

namespace {
using Kind = InputEvent::Kind;

struct KindInfo {
    Kind kind;
    const char* name;
    // The fields an event of this kind carries; the others keep their defaults.
    bool code, id, down, value, position, phase, text;
};
// In the order of the kinds: each kind of event must be here to be recorded.
constexpr KindInfo kKinds[] = {
    {Kind::Key, "Key", true, false, true, false, false, false, false},
    {Kind::MouseMove, "MouseMove", false, false, false, false, true, false, false},
    {Kind::MouseButton, "MouseButton", true, false, true, false, false, false, false},
    {Kind::MouseWheel, "MouseWheel", false, false, false, true, false, false, false},
    {Kind::Touch, "Touch", false, true, false, false, true, true, false},
    {Kind::GamepadAdded, "GamepadAdded", false, true, false, false, false, false, false},
    {Kind::GamepadRemoved, "GamepadRemoved", false, true, false, false, false, false, false},
    {Kind::GamepadButton, "GamepadButton", true, true, true, false, false, false, false},
    {Kind::GamepadAxis, "GamepadAxis", true, true, false, true, false, false, false},
    {Kind::FocusLost, "FocusLost", false, false, false, false, false, false, false},
    {Kind::Text, "Text", false, false, false, false, false, false, true},
    {Kind::PointerPlaced, "PointerPlaced", false, false, false, false, true, false, false},
};
static_assert(std::size(kKinds) == static_cast<size_t>(Kind::PointerPlaced) + 1 &&
              kKinds[std::size(kKinds) - 1].kind == Kind::PointerPlaced);
constexpr const char* kPhases[] = {"Began", "Moved", "Ended"};

const KindInfo& InfoOf(Kind kind) {
    return kKinds[static_cast<size_t>(kind)];
}

bool IsFloat(const Json& value) {
    return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

// Reads the lines of one file, failing with the line's number.
class LineReader {
public:
    explicit LineReader(std::filesystem::path file) : m_file(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& message) const {
        throw DataError(m_file.string(), m_line > 0 ? fmt::format("line {}", m_line) : "", message);
    }
    void SetLine(size_t line) { m_line = line; }

    void AllowOnly(const Json& json, std::initializer_list<std::string_view> keys) const {
        for (const auto& [key, value] : json.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                Fail(fmt::format("unknown field \"{}\"", key));
            }
        }
    }
    const Json& Field(const Json& json, const char* key) const {
        if (!json.contains(key)) {
            Fail(fmt::format("missing \"{}\"", key));
        }
        return json[key];
    }
    template <class T> T Whole(const Json& json, const char* key) const {
        const Json& value = Field(json, key);
        const bool fits = value.is_number_unsigned()
                              ? std::in_range<T>(value.get<uint64_t>())
                              : value.is_number_integer() && std::in_range<T>(value.get<int64_t>());
        if (!fits) {
            Fail(fmt::format("\"{}\" must be a whole number from {} to {}", key,
                             std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        }
        return value.get<T>();
    }
    uint64_t Bounded(const Json& json, const char* key, uint64_t max) const {
        const Json& value = Field(json, key);
        const bool fits = value.is_number_unsigned()
                              ? value.get<uint64_t>() <= max
                              : value.is_number_integer() && value.get<int64_t>() >= 0 &&
                                    static_cast<uint64_t>(value.get<int64_t>()) <= max;
        if (!fits) {
            Fail(fmt::format("\"{}\" must be a whole number from 0 to {}", key, max));
        }
        return value.get<uint64_t>();
    }
    float Number(const Json& json, const char* key) const {
        const Json& value = Field(json, key);
        if (!IsFloat(value)) {
            Fail(fmt::format("\"{}\" must be a number", key));
        }
        return value.get<float>();
    }
    bool Flag(const Json& json, const char* key) const {
        const Json& value = Field(json, key);
        if (!value.is_boolean()) {
            Fail(fmt::format("\"{}\" must be true or false", key));
        }
        return value.get<bool>();
    }
    std::array<float, 2> Pair(const Json& json, const char* key) const {
        const Json& value = Field(json, key);
        if (!value.is_array() || value.size() != 2 || !IsFloat(value[0]) || !IsFloat(value[1])) {
            Fail(fmt::format("\"{}\" must be [x, y]", key));
        }
        return {value[0].get<float>(), value[1].get<float>()};
    }

    InputEvent Event(const Json& json) const {
        if (!json.is_object() || !json.contains("kind") || !json["kind"].is_string()) {
            Fail("an event must be an object with a \"kind\"");
        }
        const std::string kind = json["kind"].get<std::string>();
        const auto info = std::find_if(std::begin(kKinds), std::end(kKinds),
                                       [&](const KindInfo& entry) { return kind == entry.name; });
        if (info == std::end(kKinds)) {
            Fail(fmt::format("unknown event kind \"{}\"", kind));
        }
        for (const auto& [key, value] : json.items()) {
            const bool allowed = key == "kind" || (key == "code" && info->code) ||
                                 (key == "id" && info->id) || (key == "down" && info->down) ||
                                 (key == "value" && info->value) || (key == "position" && info->position) ||
                                 (key == "phase" && info->phase) || (key == "text" && info->text);
            if (!allowed) {
                Fail(fmt::format("a {} event has no \"{}\"", kind, key));
            }
        }
        InputEvent event;
        event.kind = info->kind;
        if (info->code) {
            event.code = Whole<int>(json, "code");
        }
        if (info->id) {
            event.id = Whole<int64_t>(json, "id");
        }
        if (info->down) {
            event.down = Flag(json, "down");
        }
        if (info->value) {
            event.value = Number(json, "value");
        }
        if (info->position) {
            const auto [x, y] = Pair(json, "position");
            event.position = {x, y};
        }
        if (info->text) {
            const Json& text = Field(json, "text");
            if (!text.is_string()) {
                Fail("\"text\" must be a text");
            }
            event.text = text.get<std::string>();
        }
        if (info->phase) {
            const Json& phase = Field(json, "phase");
            const auto found = std::find_if(std::begin(kPhases), std::end(kPhases), [&](const char* name) {
                return phase.is_string() && phase == name;
            });
            if (found == std::end(kPhases)) {
                Fail("\"phase\" must be \"Began\", \"Moved\" or \"Ended\"");
            }
            event.phase = static_cast<InputEvent::Phase>(found - std::begin(kPhases));
        }
        return event;
    }

private:
    std::filesystem::path m_file;
    size_t m_line = 0;
};
} // namespace

uint64_t InputRecording::FramesToReplay() const {
    if (length) {
        return *length;
    }
    return frames.empty() ? 0 : frames.back().index + 1;
}

Json InputRecording::EventToJson(const InputEvent& event) {
    const KindInfo& info = InfoOf(event.kind);
    Json json = {{"kind", info.name}};
    if (info.code) {
        json["code"] = event.code;
    }
    if (info.id) {
        json["id"] = event.id;
    }
    if (info.down) {
        json["down"] = event.down;
    }
    if (info.value) {
        json["value"] = event.value;
    }
    if (info.position) {
        json["position"] = {event.position.x, event.position.y};
    }
    if (info.phase) {
        json["phase"] = kPhases[static_cast<int>(event.phase)];
    }
    if (info.text) {
        json["text"] = event.text;
    }
    return json;
}

Json InputRecording::HeaderToJson(const Header& header) {
    Json json = {{"replay", kFormat}, {"version", header.version}, {"seed", header.seed}};
    if (header.scene) {
        json["scene"] = *header.scene;
    }
    json["frameTime"] = header.frameTime;
    if (header.hard) {
        json["hard"] = true;
    }
    if (header.run) {
        json["run"] = *header.run;
    }
    return json;
}

Json InputRecording::FrameToJson(const Frame& frame) {
    Json json = {{"frame", frame.index}};
    if (frame.frameTime) {
        json["dt"] = *frame.frameTime;
    }
    if (frame.screen) {
        json["screen"] = {(*frame.screen)[0], (*frame.screen)[1]};
    }
    if (!frame.events.empty()) {
        Json events = Json::array();
        for (const InputEvent& event : frame.events) {
            events.push_back(EventToJson(event));
        }
        json["events"] = std::move(events);
    }
    return json;
}

InputRecording InputRecording::Read(const std::filesystem::path& file) {
    LineReader reader(file);
    const FileText contents = ReadFileText(file, kMaxFileSize);
    if (contents.status == FileText::Status::Missing) {
        reader.Fail("missing");
    }
    if (contents.status == FileText::Status::NotReadable) {
        reader.Fail("cannot be read: " + contents.reason);
    }
    InputRecording recording;
    OpenTouches touches;
    std::string_view rest = contents.text;
    size_t line = 0;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view text = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        reader.SetLine(++line);
        if (recording.length) {
            reader.Fail("nothing may follow the end line");
        }
        if (text.size() > kMaxLineLength) {
            reader.Fail(fmt::format("the line is longer than {} bytes", kMaxLineLength));
        }
        std::string problem;
        const std::optional<Json> parsed = ParseJsonText(text, problem);
        if (!parsed || !parsed->is_object()) {
            reader.Fail("not a JSON object");
        }
        const Json& json = *parsed;
        if (line == 1) {
            if (!json.contains("replay") || json["replay"] != kFormat) {
                reader.Fail(fmt::format("not a Dream Arena replay (the first line must have \"replay\": {})",
                                        kFormat));
            }
            reader.AllowOnly(json, {"replay", "version", "seed", "scene", "frameTime", "hard", "run"});
            const Json& version = reader.Field(json, "version");
            if (!version.is_string()) {
                reader.Fail("\"version\" must be a text");
            }
            recording.header.version = version.get<std::string>();
            recording.header.seed = reader.Whole<uint32_t>(json, "seed");
            if (json.contains("scene")) {
                if (!json["scene"].is_string()) {
                    reader.Fail("\"scene\" must be a text");
                }
                recording.header.scene = json["scene"].get<std::string>();
            }
            recording.header.frameTime = reader.Number(json, "frameTime");
            if (!(recording.header.frameTime > 0.0f)) {
                reader.Fail("\"frameTime\" must be greater than 0");
            }
            recording.header.hard = json.contains("hard") && reader.Flag(json, "hard");
            if (json.contains("run")) {
                if (!json["run"].is_object()) {
                    reader.Fail("\"run\" must be an object");
                }
                recording.header.run = json["run"];
            }
            continue;
        }
        if (json.contains("end")) {
            reader.AllowOnly(json, {"end"});
            recording.length = reader.Bounded(json, "end", kMaxFrames);
            if (!recording.frames.empty() && *recording.length <= recording.frames.back().index) {
                reader.Fail("the end comes before the last recorded frame");
            }
            continue;
        }
        reader.AllowOnly(json, {"frame", "dt", "screen", "events"});
        Frame frame;
        frame.index = reader.Bounded(json, "frame", kMaxFrames - 1);
        if (!recording.frames.empty() && frame.index <= recording.frames.back().index) {
            reader.Fail("frames must come in increasing order");
        }
        if (json.contains("dt")) {
            frame.frameTime = reader.Number(json, "dt");
            if (!(*frame.frameTime >= 0.0f)) {
                reader.Fail("\"dt\" must not be negative");
            }
        }
        if (json.contains("screen")) {
            const Json& screen = json["screen"];
            if (!screen.is_array() || screen.size() != 2 || !screen[0].is_number_integer() ||
                !screen[1].is_number_integer() || screen[0].get<int64_t>() <= 0 ||
                screen[1].get<int64_t>() <= 0 || screen[0].get<int64_t>() > 65536 ||
                screen[1].get<int64_t>() > 65536) {
                reader.Fail("\"screen\" must be [width, height] in pixels");
            }
            frame.screen = std::array<int, 2>{screen[0].get<int>(), screen[1].get<int>()};
        }
        if (json.contains("events")) {
            const Json& events = json["events"];
            if (!events.is_array()) {
                reader.Fail("\"events\" must be a list");
            }
            if (events.size() > kMaxEventsPerFrame) {
                reader.Fail(fmt::format("a frame may have at most {} events, this one has {}",
                                        kMaxEventsPerFrame, events.size()));
            }
            touches.NewFrame();
            for (const Json& event : events) {
                frame.events.push_back(reader.Event(event));
                if (frame.events.back().kind == Kind::Touch && !touches.Admit(frame.events.back())) {
                    reader.Fail(fmt::format("more than {} touches at once", OpenTouches::kMaxTouches));
                }
            }
        }
        recording.frames.push_back(std::move(frame));
    }
    if (line == 0) {
        reader.Fail("is empty");
    }
    return recording;
}

} // namespace engine
