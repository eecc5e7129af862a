#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"
#include "engine/data/DecodeContext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

// The codecs' bodies that look into a JSON value live in FieldCodec.cpp: a source that only declares
// fields (a component, a table entry, a file's record) never parses the JSON library. A codec reads
// with Decode(json, context) and writes with Encode(value, out), out being a null value to fill.
namespace engine {

namespace detail {
// What the codec templates below need of a JSON value, each failing through the context with the
// codecs' words ("expected an array, found a string").
size_t ArraySize(const Json& json, DecodeContext& context);
const Json& ArrayElement(const Json& array, size_t index);
// Makes out an empty array, then appends a null element to fill.
void MakeArray(Json& out);
Json& AppendElement(Json& array);
// Calls read with each key and value of an object, in file order.
void ForEachItem(const Json& json, DecodeContext& context,
                 const std::function<void(const std::string& key, const Json& value)>& read);
// The index of the name (or number) an enumeration's value is written as.
size_t DecodeEnumIndex(const Json& json, std::span<const std::string_view> names, DecodeContext& context);
// The path of an object a reference names; none for null.
std::optional<std::string> DecodeObjectPath(const Json& json, DecodeContext& context);
} // namespace detail

// How one kind of field value is read from JSON. Decode checks and converts the value at load time
// into its stored form; Apply writes the stored form into a field of a new instance. For plain values
// the stored form is the value itself; references to other objects are stored as paths and resolved
// per instance.
template <class V, class> struct FieldCodec; // the default argument is in Declarations.h

template <> struct FieldCodec<bool> : ValueCodec<bool> {
    static bool Decode(const Json& json, DecodeContext& context);
    static void Encode(bool value, Json& out);
};

// "must be between <min> and <max>, found <value>"
std::string DescribeOutOfRange(double value, double min, double max);
std::string DescribeNotPositive(double value);
// "expected a whole number, found <value>"
std::string DescribeNotWhole(double value);
// A value in words for a message: numbers as they are, anything else by its type (a string's text may
// be a secret, such as a token).
std::string DescribeFound(const Json& value);

// A whole number in the context's range (7.0 is one too, as some tools write one; 7.5 is not).
template <> struct FieldCodec<int32_t> : ValueCodec<int32_t> {
    static int32_t Decode(const Json& json, DecodeContext& context);
    static void Encode(int32_t value, Json& out);
};

template <> struct FieldCodec<float> : ValueCodec<float> {
    static float Decode(const Json& json, DecodeContext& context);
    // Through its shortest decimal form, which reads back as the same float and looks like what was
    // set (0.3, not 0.30000001192092896).
    static void Encode(float value, Json& out);
};

template <> struct FieldCodec<double> : ValueCodec<double> {
    static double Decode(const Json& json, DecodeContext& context);
    static void Encode(double value, Json& out);
};

// A check for a numeric field whose value can hang the game or exhaust it (a count of shots, a
// particle rate): the value read must lie in [Min, Max]. Passed as the field's check:
//     .Field("m_maxParticles", &ParticleSystem::m_maxParticles, engine::InRange<0, 10000>)
template <long long Min, long long Max, class V> std::string InRange(const V& value) {
    static_assert(Min <= Max);
    if (static_cast<double>(value) >= static_cast<double>(Min) &&
        static_cast<double>(value) <= static_cast<double>(Max)) {
        return {};
    }
    return DescribeOutOfRange(static_cast<double>(value), static_cast<double>(Min), static_cast<double>(Max));
}

// A check for a number that the code divides by or steps with (a duration, a spacing, an interval):
// the value read must be greater than 0.
template <class V> std::string Positive(const V& value) {
    return value > V{} ? std::string() : DescribeNotPositive(static_cast<double>(value));
}
// A check for a size: both sides must be greater than 0.
inline std::string Positive(const Vec2& size) {
    return size.x > 0.0f && size.y > 0.0f ? std::string() : DescribeNotPositive(std::min(size.x, size.y));
}

template <> struct FieldCodec<std::string> : ValueCodec<std::string> {
    static std::string Decode(const Json& json, DecodeContext& context);
    static void Encode(const std::string& value, Json& out);
};

template <> struct FieldCodec<Vec2> : ValueCodec<Vec2> {
    static Vec2 Decode(const Json& json, DecodeContext& context);
    // [x, y], each as a float is written.
    static void Encode(Vec2 value, Json& out);
};

template <> struct FieldCodec<Vec3> : ValueCodec<Vec3> {
    static Vec3 Decode(const Json& json, DecodeContext& context);
};

template <> struct FieldCodec<Color> : ValueCodec<Color> {
    static Color Decode(const Json& json, DecodeContext& context);
};

// Enumerations are written by member name (or by number). A type opts in by specialising EnumNames
// with its members' names in value order, starting at 0.
template <class E> struct EnumNames;

template <class E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : ValueCodec<E> {
    static E Decode(const Json& json, DecodeContext& context) {
        static constexpr auto kViews = [] {
            constexpr auto names = EnumNames<E>::kNames;
            std::array<std::string_view, names.size()> views{};
            std::copy(names.begin(), names.end(), views.begin());
            return views;
        }();
        return static_cast<E>(detail::DecodeEnumIndex(json, kViews, context));
    }
    static void Encode(E value, Json& out) {
        FieldCodec<std::string>::Encode(std::string(EnumNames<E>::kNames[static_cast<size_t>(value)]), out);
    }
};

template <class V> struct FieldCodec<std::vector<V>> {
    using Stored = std::vector<typename FieldCodec<V>::Stored>;
    static Stored Decode(const Json& json, DecodeContext& context) {
        const size_t size = detail::ArraySize(json, context);
        Stored stored;
        stored.reserve(size);
        for (size_t i = 0; i < size; ++i) {
            auto scope = context.Enter(i);
            stored.push_back(FieldCodec<V>::Decode(detail::ArrayElement(json, i), context));
        }
        return stored;
    }
    static void Encode(const std::vector<V>& values, Json& out) requires
        requires(const V& value, Json& json) {
        FieldCodec<V>::Encode(value, json);
    }
    {
        detail::MakeArray(out);
        for (const V& value : values) {
            FieldCodec<V>::Encode(value, detail::AppendElement(out));
        }
    }
    static void Apply(const Stored& stored, std::vector<V>& out, const InstanceContext* instance) {
        out.clear();
        out.resize(stored.size());
        for (size_t i = 0; i < stored.size(); ++i) {
            FieldCodec<V>::Apply(stored[i], out[i], instance);
        }
    }
};

// A value that may be absent (a std::optional member), read and written as Codec reads and writes the
// value itself. A none is written as null, which Codec refuses to read, so declare such a field
// LeftOutWhenDefault: a none is then left out of the written record, and reads back as none.
template <class Codec> struct OptionalCodec {
    using Stored = std::optional<typename Codec::Stored>;
    static Stored Decode(const Json& json, DecodeContext& context) { return Codec::Decode(json, context); }
    template <class V>
    static void Encode(const std::optional<V>& value, Json& out) requires requires(const V& set, Json& json) {
        Codec::Encode(set, json);
    }
    {
        if (value) {
            Codec::Encode(*value, out);
        }
    }
    template <class V>
    static void Apply(const Stored& stored, std::optional<V>& out, const InstanceContext* instance) {
        if (!stored) {
            out.reset();
            return;
        }
        Codec::Apply(*stored, out.emplace(), instance);
    }
};

template <class V> struct FieldCodec<std::optional<V>> : OptionalCodec<FieldCodec<V>> {};

// An object of values by name ({"Horizontal": {...}, "Vertical": {...}}), kept in name order.
template <class V> struct FieldCodec<std::map<std::string, V, std::less<>>> {
    using Stored = std::map<std::string, typename FieldCodec<V>::Stored, std::less<>>;
    static Stored Decode(const Json& json, DecodeContext& context) {
        Stored stored;
        detail::ForEachItem(json, context, [&](const std::string& key, const Json& value) {
            auto scope = context.Enter(key);
            stored.insert_or_assign(key, FieldCodec<V>::Decode(value, context));
        });
        return stored;
    }
    static void Apply(const Stored& stored, std::map<std::string, V, std::less<>>& out,
                      const InstanceContext* instance) {
        out.clear();
        for (const auto& [key, value] : stored) {
            FieldCodec<V>::Apply(value, out[key], instance);
        }
    }
};

// A reference to another object of the same template or scene, written as a path of names from the
// file's root ("Body/WeaponPivot"); null means no reference.
template <class T> struct FieldCodec<Ref<T>> {
    using Stored = std::string;
    static Stored Decode(const Json& json, DecodeContext& context) {
        std::optional<std::string> path = detail::DecodeObjectPath(json, context);
        if (!path) {
            return {};
        }
        if (path->empty()) {
            *path = ".";
        }
        context.AddReferenceCheck(*path, typeid(T), TypeLabel());
        return std::move(*path);
    }
    static void Apply(const Stored& stored, Ref<T>& out, const InstanceContext* instance) {
        out = nullptr;
        if (stored.empty() || instance == nullptr) {
            return;
        }
        SceneObject* object = instance->Resolve(stored);
        if (object == nullptr) {
            return;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = object;
        } else {
            out = object->GetComponent<T>();
        }
    }
    static std::string TypeLabel() { return std::is_same_v<T, SceneObject> ? "an object" : typeid(T).name(); }
};

// The fields of one kind of record, whatever its type: RecordFields below gives each its type. Keys
// missing from the JSON object keep the member's initial value, unless the field is required;
// unknown keys are errors, unless the record ignores them.
class RecordFieldList {
public:
    // Reads the object's keys into the record. Every key that reads is read, so that a caller may look
    // at what a broken record held; the first problem, in file order, is then thrown.
    void Read(void* record, const Json& json, DecodeContext& context) const;
    // Every field, in declaration order, into out (a null value); a field declared LeftOutWhenDefault
    // only when it holds something else than its member's initial value.
    void Write(const void* record, Json& out) const;

protected:
    using Reader = std::function<void(void* record, const Json& json, DecodeContext& context)>;
    using Writer = std::function<void(const void* record, Json& out)>;
    // Writes the initial value of a field's member (that of a new record) into out, a null value.
    using InitialWriter = std::function<void(Json& out)>;

    // How a field is read: when it may be missing, when it must be there and its errors are summed up
    // in the record's words ("should be <expected>"), or when it must be there and its codec's
    // errors stand as they are.
    enum class Presence { Optional, Required, RequiredAsCodecSays };
    // expected describes a required field; write is empty for a value that cannot be written, and
    // writeInitial also for a record that cannot be made without arguments.
    void Add(std::string name, Reader read, Writer write, InitialWriter writeInitial, Presence presence,
             std::string expected);
    void SetIgnoreUnknownKeys() { m_ignoreUnknownKeys = true; }
    void LeaveOutLastFieldWhenDefault();

private:
    struct Entry {
        std::string name;
        Reader read;
        Writer write;
        InitialWriter writeInitial;
        Presence presence;
        std::string expected;
        // The written form of the member's initial value, for a field left out while it holds it.
        std::shared_ptr<const Json> leftOutAs;
    };

    const Entry* FindEntry(std::string_view name) const;
    void ReadKey(void* record, const std::string& key, const Json& value, DecodeContext& context) const;

    std::vector<Entry> m_fields;
    bool m_ignoreUnknownKeys = false;
};

// Plain records (table entries, the files the game keeps) list their fields once in a static Declare
// function, used both to read and to write them:
//
//     static void Declare(RecordFields<StageDataEntry>& fields) {
//         fields.Field("m_name", &StageDataEntry::m_name).Field("m_bgm", &StageDataEntry::m_bgm);
//     }
//
// Keys missing from the JSON object keep the member's initial value, unless the field is Required;
// unknown keys are errors, unless the record ignores them (a file that a later version of the game
// may have written). Written records hold every field, in declaration order, but for a field declared
// LeftOutWhenDefault that holds its initial value:
//
//     fields.Field("scene", &Header::scene).LeftOutWhenDefault()  // a std::optional: written when set
//         .Field("hard", &Header::hard).LeftOutWhenDefault();     // written only when true
template <class R> class RecordFields : public RecordFieldList {
public:
    template <class V, class Owner> RecordFields& Field(std::string name, V Owner::*member) {
        return Add<FieldCodec<V>, V, Owner>(std::move(name), member, nullptr, Presence::Optional, {});
    }
    // A field read (and written, when the codec has an Encode) by a codec of its own, such as one
    // whose errors speak the words of its file: .Field<TextsCodec>("texts", &Language::texts).
    template <class Codec, class V, class Owner> RecordFields& Field(std::string name, V Owner::*member) {
        return Add<Codec, V, Owner>(std::move(name), member, nullptr, Presence::Optional, {});
    }
    // A field whose value must pass a check (see ComponentFields::Field): check returns what is wrong
    // with a value, or an empty string for a good one.
    template <class V, class Owner>
    RecordFields& Field(std::string name, V Owner::*member,
                        std::type_identity_t<std::string (*)(const V&)> check) {
        return Add<FieldCodec<V>, V, Owner>(std::move(name), member, check, Presence::Optional, {});
    }
    // A field the record cannot do without, described in words for its errors:
    // "\"<name>\" is missing (it should be <expected>)", "\"<name>\" should be <expected>, found 5"
    // (an error inside its value, such as an array's element, keeps the codec's words and place).
    template <class V, class Owner>
    RecordFields& Required(std::string name, V Owner::*member, std::string expected,
                           std::type_identity_t<std::string (*)(const V&)> check = nullptr) {
        return Add<FieldCodec<V>, V, Owner>(std::move(name), member, check, Presence::Required,
                                            std::move(expected));
    }
    // A field the record cannot do without, read by a codec of its own whose errors name the field's
    // place in words of their own; only a missing field is "\"<name>\" is missing (it should be
    // <expected>)".
    template <class Codec, class V, class Owner>
    RecordFields& Required(std::string name, V Owner::*member, std::string expected) {
        return Add<Codec, V, Owner>(std::move(name), member, nullptr, Presence::RequiredAsCodecSays,
                                    std::move(expected));
    }
    RecordFields& IgnoreUnknownKeys() {
        SetIgnoreUnknownKeys();
        return *this;
    }
    // The field declared just before is left out of written records while it holds its member's
    // initial value (a none, an empty list, false), which is what reading a record without the key
    // leaves: such a record reads back as it was written. Only for a field that may be missing.
    RecordFields& LeftOutWhenDefault() {
        LeaveOutLastFieldWhenDefault();
        return *this;
    }

    void Read(R& record, const Json& json, DecodeContext& context) const {
        RecordFieldList::Read(&record, json, context);
    }
    void Write(const R& record, Json& out) const { RecordFieldList::Write(&record, out); }

private:
    template <class Codec, class V, class Owner>
    RecordFields& Add(std::string name, V Owner::*member, std::string (*check)(const V&), Presence presence,
                      std::string expected) {
        Writer write;
        InitialWriter writeInitial;
        if constexpr (requires(const V& value, Json& out) { Codec::Encode(value, out); }) {
            write = [member](const void* record, Json& out) {
                Codec::Encode(static_cast<const R*>(record)->*member, out);
            };
            if constexpr (std::is_default_constructible_v<R>) {
                writeInitial = [member](Json& out) { Codec::Encode(R{}.*member, out); };
            }
        }
        RecordFieldList::Add(
            std::move(name),
            [member, check](void* record, const Json& json, DecodeContext& context) {
                auto stored = Codec::Decode(json, context);
                if constexpr (std::is_same_v<typename Codec::Stored, V>) {
                    if (check != nullptr) {
                        if (const std::string problem = check(stored); !problem.empty()) {
                            context.Fail(problem);
                        }
                    }
                }
                Codec::Apply(stored, static_cast<R*>(record)->*member, nullptr);
            },
            std::move(write), std::move(writeInitial), presence, std::move(expected));
        return *this;
    }
};

template <class R>
concept DeclaredRecord = requires(RecordFields<R>& fields) {
    R::Declare(fields);
};

template <DeclaredRecord R> struct FieldCodec<R> : ValueCodec<R> {
    static const RecordFields<R>& Fields() {
        static const RecordFields<R> fields = [] {
            RecordFields<R> declared;
            R::Declare(declared);
            return declared;
        }();
        return fields;
    }
    static R Decode(const Json& json, DecodeContext& context) {
        R record{};
        Fields().Read(record, json, context);
        return record;
    }
    static void Encode(const R& record, Json& out) { Fields().Write(record, out); }
};

} // namespace engine
