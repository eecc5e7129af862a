/*
 * Turns a run's input into lines of JSON and back. A table of fields describes each sort of line,
 * and the same table serves writing and reading, so the two cannot disagree on a key. The codecs
 * check single values and report a bad one through the decode context; LineReader then adds the
 * file and the line number. Read cuts the text into lines, takes the first as the header and the
 * later ones as frames or the end, and makes the checks that need more than one line: the order of
 * frames, nothing after the end, and the touches open at once.
 */
#include "engine/input/InputRecording.h"

#include "engine/core/TextFile.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldCodec.h"
#include "engine/input/InputBounds.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <string_view>
#include <utility>

namespace engine {

namespace {
using Kind = InputEvent::Kind;

// One row for a kind of event. DeclareKind turns the flags into field declarations, so a flag set
// here makes the field both written and required when read.
struct KindInfo {
    Kind kind;
    // The text stored under "kind". KindCodec matches it exactly, so changing a name makes
    // recordings that hold the old one unreadable.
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
// InfoOf and FieldsOf use the kind's number as an index into the table. This compares the count
// and the last row, so the order of the rows between is kept by hand, and a new last kind has to
// be named here.
static_assert(std::size(kKinds) == static_cast<size_t>(Kind::PointerPlaced) + 1 &&
              kKinds[std::size(kKinds) - 1].kind == Kind::PointerPlaced);
// Indexed by the phase's number in both directions, so the order must stay that of
// InputEvent::Phase.
constexpr const char* kPhases[] = {"Began", "Moved", "Ended"};

const KindInfo& InfoOf(Kind kind) {
    return kKinds[static_cast<size_t>(kind)];
}

// The size is compared as a double, before anything is narrowed: 1e39 is refused here, since
// converting it to float would be undefined, while 0.1 passes and is rounded to the nearest float.
bool IsFloat(const Json& value) {
    return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

// The key a codec reads, from the end of the context's place, for messages that name it.
std::string KeyAt(const DecodeContext& context) {
    const std::string path = context.Path();
    // A path ending in "/code" gives "code". Without a slash rfind returns npos, and npos + 1
    // wraps to 0, so the whole path is returned.
    return path.substr(path.rfind('/') + 1);
}

// The parser keeps whole numbers from 0 up as unsigned and negative ones as signed, so the value
// is fetched in the type it is stored in and nothing wraps before the comparison:
// 18446744073709551615 is not mistaken for -1. A number with a fraction part, even 3.0, is neither
// and is refused.
template <class T> bool FitsWhole(const Json& value) {
    return value.is_number_unsigned() ? std::in_range<T>(value.get<uint64_t>())
                                      : value.is_number_integer() && std::in_range<T>(value.get<int64_t>());
}

// A whole number from T's least value to Max.
template <class T, T Max = std::numeric_limits<T>::max()> struct WholeCodec : ValueCodec<T> {
    static T Decode(const Json& json, DecodeContext& context) {
        // The range is tested before get<T>, which would cut the number down without a word: as a
        // uint32_t, 4294967296 would become 0. The return below counts on Fail not coming back, as
        // in the other codecs.
        if (!FitsWhole<T>(json) || json.get<T>() > Max) {
            context.Fail(fmt::format("\"{}\" must be a whole number from {} to {}", KeyAt(context),
                                     std::numeric_limits<T>::min(), Max));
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

// A frame time: the header's fixed one must be greater than 0, a frame's own may be 0 (a frame of a
// paused game).
template <bool MayBeZero> struct FrameTimeCodec : ValueCodec<float> {
    static float Decode(const Json& json, DecodeContext& context) {
        const float value = RecordedFloatCodec::Decode(json, context);
        // Tested after the narrowing to float, so a header's frame time such as 1e-60, which is
        // above 0 as a double but 0 as a float, is refused.
        if (MayBeZero ? !(value >= 0.0f) : !(value > 0.0f)) {
            context.Fail(fmt::format("\"{}\" {}", KeyAt(context),
                                     MayBeZero ? "must not be negative" : "must be greater than 0"));
        }
        return value;
    }
    static void Encode(float value, Json& out) { RecordedFloatCodec::Encode(value, out); }
};

// Takes the JSON values true and false alone; 0, 1 and the text "true" are refused.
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
        // The tests stop at the first that fails, so the elements are reached only once the list
        // is known to have two. Indexing past the end of a constant JSON array is undefined.
        if (!json.is_array() || json.size() != 2 || !IsFloat(json[0]) || !IsFloat(json[1])) {
            context.Fail(fmt::format("\"{}\" must be [x, y]", KeyAt(context)));
        }
        return {json[0].get<float>(), json[1].get<float>()};
    }
    // The braces make a list of two numbers. The JSON library would make an object of such braces
    // only if their elements were pairs starting with a text.
    static void Encode(Vec2 value, Json& out) { out = {value.x, value.y}; }
};

// Sets no limit on the length itself: Read refuses a line longer than kMaxLineLength before
// parsing it, and that bounds the text too.
struct TextCodec : ValueCodec<std::string> {
    static std::string Decode(const Json& json, DecodeContext& context) {
        if (!json.is_string()) {
            context.Fail(fmt::format("\"{}\" must be a text", KeyAt(context)));
        }
        return json.get<std::string>();
    }
    static void Encode(const std::string& value, Json& out) { out = value; }
};

// The screen's size in pixels, each side from 1 to 65536.
struct ScreenCodec : ValueCodec<std::array<int, 2>> {
    static std::array<int, 2> Decode(const Json& json, DecodeContext& context) {
        const auto side = [](const Json& value) {
            // Compared as 64 bits before the narrowing to int below, where 4294967297 would turn
            // into 1 and pass. An unsigned number too large for int64_t comes out negative here
            // and fails the first comparison.
            return value.is_number_integer() && value.get<int64_t>() > 0 && value.get<int64_t>() <= 65536;
        };
        if (!json.is_array() || json.size() != 2 || !side(json[0]) || !side(json[1])) {
            context.Fail("\"screen\" must be [width, height] in pixels");
        }
        return {json[0].get<int>(), json[1].get<int>()};
    }
    static void Encode(const std::array<int, 2>& value, Json& out) { out = {value[0], value[1]}; }
};

// The state a stage's run started from, which the game reads and checks itself.
struct RunCodec : ValueCodec<Json> {
    static Json Decode(const Json& json, DecodeContext& context) {
        if (!json.is_object()) {
            context.Fail("\"run\" must be an object");
        }
        return json;
    }
    static void Encode(const Json& value, Json& out) { out = value; }
};

struct PhaseCodec : ValueCodec<InputEvent::Phase> {
    static InputEvent::Phase Decode(const Json& json, DecodeContext& context) {
        // The test for a text is part of the search, so a number or a list matches no name and
        // gets the same error as an unknown name.
        const auto found = std::find_if(std::begin(kPhases), std::end(kPhases),
                                        [&](const char* name) { return json.is_string() && json == name; });
        if (found == std::end(kPhases)) {
            context.Fail("\"phase\" must be \"Began\", \"Moved\" or \"Ended\"");
        }
        // The place in kPhases is the phase's number: "Moved" is found at 1 and becomes the phase
        // numbered 1.
        return static_cast<InputEvent::Phase>(found - std::begin(kPhases));
    }
    static void Encode(InputEvent::Phase value, Json& out) { out = kPhases[static_cast<int>(value)]; }
};

struct KindCodec : ValueCodec<Kind> {
    static Kind Decode(const Json& json, DecodeContext& context) {
        // Throws the JSON library's own error if the value is not a text, so DecodeEvent makes
        // sure that it is one before calling.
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
    // Not declared as required, since DecodeEvent refuses an event without a kind before it can
    // choose a table. It is declared here so that the kind is written along with the other fields.
    fields.Field<KindCodec>("kind", &InputEvent::kind);
    // For GamepadAxis the code, id and value flags are set, so its events hold "kind", "code",
    // "id" and "value", and reading one without any of these last three fails.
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

// The tables are built together on the first call and kept for the rest of the run. They stand in
// the order of kKinds, so the kind's number picks its table.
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

// Reads in two steps, because the fields an event must have depend on its kind: first the kind
// alone, then the whole object through that kind's table.
InputEvent DecodeEvent(const Json& json, DecodeContext& context) {
    if (!json.is_object() || !json.contains("kind") || !json["kind"].is_string()) {
        context.Fail("an event must be an object with a \"kind\"");
    }
    InputEvent event;
    {
        // Names the place for an error in the kind. The inner block ends this scope before the
        // table's fields are read, so their places do not end up under "kind".
        auto scope = context.Enter("kind");
        event.kind = KindCodec::Decode(json["kind"], context);
    }
    FieldsOf(event.kind).Read(event, json, context);
    return event;
}

// A frame's events; their number is bounded before the line is decoded.
struct EventsCodec : ValueCodec<std::vector<InputEvent>> {
    static std::vector<InputEvent> Decode(const Json& json, DecodeContext& context) {
        if (!json.is_array()) {
            context.Fail("\"events\" must be a list");
        }
        std::vector<InputEvent> events;
        events.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            // Puts the index, counted from 0, into the place of an error: a bad field in the third
            // event is reported under element 2.
            auto element = context.Enter(i);
            events.push_back(DecodeEvent(json[i], context));
        }
        return events;
    }
    static void Encode(const std::vector<InputEvent>& events, Json& out) {
        // Done before the loop so that no events give an empty list rather than whatever was in
        // out.
        out = Json::array();
        for (const InputEvent& event : events) {
            out.push_back(InputRecording::EventToJson(event));
        }
    }
};

// The number of the format a recording is written in, which the first line's "replay" holds.
struct FormatCodec : ValueCodec<int> {
    static int Decode(const Json& json, DecodeContext& context) {
        // Read makes the same test on the first line before it decodes it. This one keeps the
        // table right for any other reader of it.
        if (json != InputRecording::kFormat) {
            context.Fail(fmt::format("\"replay\" must be {}", InputRecording::kFormat));
        }
        return InputRecording::kFormat;
    }
    static void Encode(int value, Json& out) { out = value; }
};

// The first line: the header, after the number of the format it is written in.
struct HeaderLine : InputRecording::Header {
    // Starts at the current format, so a line made from a Header alone already carries the right
    // number.
    int replay = InputRecording::kFormat;
};

// The end is a count of frames, not an index: 6000 means that frames 0 to 5999 were run.
struct EndLine {
    uint64_t end = 0;
};

const RecordFields<HeaderLine>& HeaderFields() {
    using Header = InputRecording::Header;
    static const RecordFields<HeaderLine> kFields = [] {
        RecordFields<HeaderLine> fields;
        // LeftOutWhenDefault applies to the field declared just before it, so "scene", "hard" and
        // "run" are missing from the line when they hold nothing, and reading accepts that. The
        // version is read as a text and not compared with anything here.
        fields.Required<FormatCodec>("replay", &HeaderLine::replay, std::to_string(InputRecording::kFormat))
            .Required<TextCodec>("version", &Header::version, "a text")
            .Required<WholeCodec<uint32_t>>(
                "seed", &Header::seed,
                fmt::format("a whole number from 0 to {}", std::numeric_limits<uint32_t>::max()))
            .Field<OptionalCodec<TextCodec>>("scene", &Header::scene)
            .LeftOutWhenDefault()
            .Required<FrameTimeCodec<false>>("frameTime", &Header::frameTime, "a number greater than 0")
            .Field<FlagCodec>("hard", &Header::hard)
            .LeftOutWhenDefault()
            .Field<OptionalCodec<RunCodec>>("run", &Header::run)
            .LeftOutWhenDefault();
        return fields;
    }();
    return kFields;
}

const RecordFields<InputRecording::Frame>& FrameFields() {
    using Frame = InputRecording::Frame;
    static const RecordFields<Frame> kFields = [] {
        RecordFields<Frame> fields;
        // Only the number is required. "dt" and "screen" are optionals, whose default is to hold
        // nothing, so a frame time of 0 is still written: it is a value and not an absence.
        fields
            .Required<WholeCodec<uint64_t, InputRecording::kMaxFrames - 1>>(
                "frame", &Frame::index,
                fmt::format("a whole number from 0 to {}", InputRecording::kMaxFrames - 1))
            .Field<OptionalCodec<FrameTimeCodec<true>>>("dt", &Frame::frameTime)
            .LeftOutWhenDefault()
            .Field<OptionalCodec<ScreenCodec>>("screen", &Frame::screen)
            .LeftOutWhenDefault()
            .Field<EventsCodec>("events", &Frame::events)
            .LeftOutWhenDefault();
        return fields;
    }();
    return kFields;
}

const RecordFields<EndLine>& EndFields() {
    static const RecordFields<EndLine> kFields = [] {
        RecordFields<EndLine> fields;
        // A count may reach kMaxFrames, 10368000, while the index of a frame stops one short of
        // it, at 10367999.
        fields.Required<WholeCodec<uint64_t, InputRecording::kMaxFrames>>(
            "end", &EndLine::end, fmt::format("a whole number from 0 to {}", InputRecording::kMaxFrames));
        return fields;
    }();
    return kFields;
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

    // Reads a line's record through its fields.
    template <class R> void Decode(const RecordFields<R>& fields, const Json& json, R& record) const {
        // A new context for each line, so that places are counted from that line's object.
        DecodeContext context(m_file.string(), nullptr);
        try {
            fields.Read(record, json, context);
        } catch (const DataError& error) {
            // The decoder knows the place inside the object but not the line, so its error is
            // replaced by one that has both.
            Fail(error);
        }
    }

private:
    std::filesystem::path m_file;
    // Counted from 1; 0 means that no line has been reached.
    size_t m_line = 0;
};
} // namespace

// Without an end line the run is taken to stop at the last frame listed: if that is frame 57, 58
// frames are replayed, as indexes start at 0. Quiet frames after it left no trace in the file.
uint64_t InputRecording::FramesToReplay() const {
    if (length) {
        return *length;
    }
    return frames.empty() ? 0 : frames.back().index + 1;
}

Json InputRecording::EventToJson(const InputEvent& event) {
    Json json;
    // Writes only what the kind's row asks for, so a value left in an unused field of the event
    // does not reach the file.
    FieldsOf(event.kind).Write(event, json);
    return json;
}

Json InputRecording::HeaderToJson(const Header& header) {
    Json json;
    // The braces copy the header into the base part of HeaderLine, and replay keeps its default.
    HeaderFields().Write(HeaderLine{header}, json);
    return json;
}

Json InputRecording::FrameToJson(const Frame& frame) {
    Json json;
    FrameFields().Write(frame, json);
    return json;
}

Json InputRecording::EndToJson(uint64_t frames) {
    Json json;
    EndFields().Write(EndLine{frames}, json);
    return json;
}

InputRecording InputRecording::Read(const std::filesystem::path& file) {
    LineReader reader(file);
    // The whole text is kept here until the end: the views in the loop point into it.
    const FileText contents = ReadFileText(file, kMaxFileSize);
    if (contents.status == FileText::Status::Missing) {
        reader.Fail("missing");
    }
    if (contents.status == FileText::Status::NotReadable) {
        reader.Fail("cannot be read: " + contents.reason);
    }
    InputRecording recording;
    // Kept across the lines, since a touch begun in one frame can stay open through later ones,
    // and no single line shows how many are open.
    OpenTouches touches;
    std::string_view rest = contents.text;
    size_t line = 0;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view text = rest.substr(0, end);
        // A last line without a line break is read like the others, and a break at the very end
        // adds no empty line. An empty line between others is not skipped: it fails as not being a
        // JSON object.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        reader.SetLine(++line);
        // Comes before the parsing, so even an empty line after the end line is refused.
        if (recording.length) {
            reader.Fail("nothing may follow the end line");
        }
        // Also before the parsing, so the parser is never given more than this in one go.
        if (text.size() > kMaxLineLength) {
            reader.Fail(fmt::format("the line is longer than {} bytes", kMaxLineLength));
        }
        const Result<Json> parsed = ParseJsonText(text);
        if (!parsed || !parsed->is_object()) {
            reader.Fail("not a JSON object");
        }
        const Json& json = *parsed;
        if (line == 1) {
            // Looked at ahead of the header's table, so that some other JSON file or another
            // format gets this message instead of a complaint about a single field.
            if (!json.contains("replay") || json["replay"] != kFormat) {
                reader.Fail(fmt::format("not a Dream Arena replay (the first line must have \"replay\": {})",
                                        kFormat));
            }
            HeaderLine header;
            reader.Decode(HeaderFields(), json, header);
            // Takes over the Header part only; the format number has done its work and is dropped.
            recording.header = std::move(header);
            continue;
        }
        // The key alone decides, whatever its value: a line with "end" is the end line, and one
        // without it is read as a frame.
        if (json.contains("end")) {
            EndLine last;
            reader.Decode(EndFields(), json, last);
            // A count against an index: after frame 57 the end must be at least 58, and 57 is
            // refused.
            if (!recording.frames.empty() && last.end <= recording.frames.back().index) {
                reader.Fail("the end comes before the last recorded frame");
            }
            recording.length = last.end;
            continue;
        }
        // Counted on the parsed JSON, before an InputEvent is made for each element. An "events"
        // that is not a list passes by here and is refused by its codec.
        if (const auto events = json.find("events");
            events != json.end() && events->is_array() && events->size() > kMaxEventsPerFrame) {
            reader.Fail(fmt::format("a frame may have at most {} events, this one has {}", kMaxEventsPerFrame,
                                    events->size()));
        }
        Frame frame;
        reader.Decode(FrameFields(), json, frame);
        // Equal indexes are refused too, so no frame is listed twice. Gaps are fine and stand for
        // quiet frames.
        if (!recording.frames.empty() && frame.index <= recording.frames.back().index) {
            reader.Fail("frames must come in increasing order");
        }
        // The count of touches is moved on before the frame's events are admitted, the same order
        // as in InputSystem::BeginFrame.
        if (!frame.events.empty()) {
            touches.NewFrame();
        }
        for (const InputEvent& event : frame.events) {
            // One touch too many fails the whole file, where InputSystem::Admit would just drop
            // the event.
            if (event.kind == Kind::Touch && !touches.Admit(event)) {
                reader.Fail(fmt::format("more than {} touches at once", OpenTouches::kMaxTouches));
            }
        }
        recording.frames.push_back(std::move(frame));
    }
    // The loop refuses a first line that is no header, so only a file without a single line gets
    // this far lacking one.
    if (line == 0) {
        reader.Fail("is empty");
    }
    return recording;
}

} // namespace engine
