#include "engine/input/InputRecording.h"

#include "engine/core/TextFile.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldCodec.h"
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

// The key a codec reads, from the end of the context's place, for messages that name it.
std::string KeyAt(const DecodeContext& context) {
    const std::string path = context.Path();
    return path.substr(path.rfind('/') + 1);
}

template <class T> bool FitsWhole(const Json& value) {
    return value.is_number_unsigned() ? std::in_range<T>(value.get<uint64_t>())
                                      : value.is_number_integer() && std::in_range<T>(value.get<int64_t>());
}

template <class T> struct WholeCodec : ValueCodec<T> {
    static T Decode(const Json& json, DecodeContext& context) {
        if (!FitsWhole<T>(json)) {
            context.Fail(fmt::format("\"{}\" must be a whole number from {} to {}", KeyAt(context),
                                     std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        }
        return json.get<T>();
    }
    static void Encode(T value, Json& out) { out = value; }
};

// A float as the recorder writes it: widened to a double, which reads back as the same float.
struct RecordedFloatCodec : ValueCodec<float> {
    static float Decode(const Json& json, DecodeContext& context) {
        if (!IsFloat(json)) {
            context.Fail(fmt::format("\"{}\" must be a number", KeyAt(context)));
        }
        return json.get<float>();
    }
    static void Encode(float value, Json& out) { out = value; }
};

struct FlagCodec : ValueCodec<bool> {
    static bool Decode(const Json& json, DecodeContext& context) {
        if (!json.is_boolean()) {
            context.Fail(fmt::format("\"{}\" must be true or false", KeyAt(context)));
        }
        return json.get<bool>();
    }
    static void Encode(bool value, Json& out) { out = value; }
};

struct PositionCodec : ValueCodec<Vec2> {
    static Vec2 Decode(const Json& json, DecodeContext& context) {
        if (!json.is_array() || json.size() != 2 || !IsFloat(json[0]) || !IsFloat(json[1])) {
            context.Fail(fmt::format("\"{}\" must be [x, y]", KeyAt(context)));
        }
        return {json[0].get<float>(), json[1].get<float>()};
    }
    static void Encode(Vec2 value, Json& out) { out = {value.x, value.y}; }
};

struct TextCodec : ValueCodec<std::string> {
    static std::string Decode(const Json& json, DecodeContext& context) {
        if (!json.is_string()) {
            context.Fail(fmt::format("\"{}\" must be a text", KeyAt(context)));
        }
        return json.get<std::string>();
    }
    static void Encode(const std::string& value, Json& out) { out = value; }
};

struct PhaseCodec : ValueCodec<InputEvent::Phase> {
    static InputEvent::Phase Decode(const Json& json, DecodeContext& context) {
        const auto found = std::find_if(std::begin(kPhases), std::end(kPhases),
                                        [&](const char* name) { return json.is_string() && json == name; });
        if (found == std::end(kPhases)) {
            context.Fail("\"phase\" must be \"Began\", \"Moved\" or \"Ended\"");
        }
        return static_cast<InputEvent::Phase>(found - std::begin(kPhases));
    }
    static void Encode(InputEvent::Phase value, Json& out) { out = kPhases[static_cast<int>(value)]; }
};

struct KindCodec : ValueCodec<Kind> {
    static Kind Decode(const Json& json, DecodeContext& context) {
        const std::string name = json.get<std::string>();
        const auto info = std::find_if(std::begin(kKinds), std::end(kKinds),
                                       [&](const KindInfo& entry) { return name == entry.name; });
        if (info == std::end(kKinds)) {
            context.Fail(fmt::format("unknown event kind \"{}\"", name));
        }
        return info->kind;
    }
    static void Encode(Kind value, Json& out) { out = InfoOf(value).name; }
};

// The fields an event of one kind is read and written with, in the order they are written.
RecordFields<InputEvent> DeclareKind(const KindInfo& info) {
    RecordFields<InputEvent> fields;
    fields.Field<KindCodec>("kind", &InputEvent::kind);
    if (info.code) {
        fields.Required<WholeCodec<int>>("code", &InputEvent::code, "a whole number");
    }
    if (info.id) {
        fields.Required<WholeCodec<int64_t>>("id", &InputEvent::id, "a whole number");
    }
    if (info.down) {
        fields.Required<FlagCodec>("down", &InputEvent::down, "true or false");
    }
    if (info.value) {
        fields.Required<RecordedFloatCodec>("value", &InputEvent::value, "a number");
    }
    if (info.position) {
        fields.Required<PositionCodec>("position", &InputEvent::position, "[x, y]");
    }
    if (info.phase) {
        fields.Required<PhaseCodec>("phase", &InputEvent::phase, "\"Began\", \"Moved\" or \"Ended\"");
    }
    if (info.text) {
        fields.Required<TextCodec>("text", &InputEvent::text, "a text");
    }
    return fields;
}

const RecordFields<InputEvent>& FieldsOf(Kind kind) {
    static const auto kFields = [] {
        std::array<RecordFields<InputEvent>, std::size(kKinds)> fields;
        for (size_t i = 0; i < fields.size(); ++i) {
            fields[i] = DeclareKind(kKinds[i]);
        }
        return fields;
    }();
    return kFields[static_cast<size_t>(kind)];
}

InputEvent DecodeEvent(const Json& json, DecodeContext& context) {
    if (!json.is_object() || !json.contains("kind") || !json["kind"].is_string()) {
        context.Fail("an event must be an object with a \"kind\"");
    }
    InputEvent event;
    {
        auto scope = context.Enter("kind");
        event.kind = KindCodec::Decode(json["kind"], context);
    }
    FieldsOf(event.kind).Read(event, json, context);
    return event;
}

// Reads the lines of one file, failing with the line's number.
class LineReader {
public:
    explicit LineReader(std::filesystem::path file) : m_file(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& message, const std::string& within = "") const {
        throw DataError(
            m_file.string(),
            m_line > 0 ? fmt::format("line {}{}", m_line, within.empty() ? "" : ", " + within) : "", message);
    }
    // Fails with what a decoder found wrong inside the line.
    [[noreturn]] void Fail(const DataError& error) const { Fail(error.Message(), error.Path()); }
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
        if (!FitsWhole<T>(value)) {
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
    Json json;
    FieldsOf(event.kind).Write(event, json);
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
        const Result<Json> parsed = ParseJsonText(text);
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
            DecodeContext context(file.string(), nullptr);
            auto scope = context.Enter("events");
            for (size_t i = 0; i < events.size(); ++i) {
                try {
                    auto element = context.Enter(i);
                    frame.events.push_back(DecodeEvent(events[i], context));
                } catch (const DataError& error) {
                    reader.Fail(error);
                }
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
