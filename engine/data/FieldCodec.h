#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"
#include "engine/data/DecodeContext.h"
#include "engine/data/Json.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

// How one kind of field value is read from JSON. Decode checks and converts the value at load time
// into its stored form; Apply writes the stored form into a field of a new instance. For plain values
// the stored form is the value itself; references to other objects are stored as paths and resolved
// per instance.
template <class V, class> struct FieldCodec; // the default argument is in Declarations.h

template <> struct FieldCodec<bool> : ValueCodec<bool> {
    static bool Decode(const Json& json, DecodeContext& context) {
        if (!json.is_boolean()) {
            context.Fail("expected true or false, found " + JsonTypeName(json));
        }
        return json.get<bool>();
    }
    static Json Encode(bool value) { return value; }
};

// "must be between <min> and <max>, found <value>"
std::string DescribeOutOfRange(double value, double min, double max);
std::string DescribeNotPositive(double value);
[[noreturn]] void FailOutOfRange(double value, double min, double max, DecodeContext& context);
// "expected a whole number, found <value>"
std::string DescribeNotWhole(double value);
// A value in words for a message: numbers as they are, anything else by its type (a string's text may
// be a secret, such as a token).
std::string DescribeFound(const Json& value);

template <> struct FieldCodec<int32_t> : ValueCodec<int32_t> {
    static int32_t Decode(const Json& json, DecodeContext& context) {
        if (!json.is_number()) {
            context.Fail("expected a whole number, found " + JsonTypeName(json));
        }
        // 7.0 is a whole number too, as some tools write one; 7.5 is not.
        const double value = json.get<double>();
        if (std::trunc(value) != value) {
            context.Fail(DescribeNotWhole(value));
        }
        using Limits = std::numeric_limits<int32_t>;
        const double min = std::max(-context.NumberLimit(), static_cast<double>(Limits::min()));
        const double max = std::min(context.NumberLimit(), static_cast<double>(Limits::max()));
        if (value < min || value > max) {
            FailOutOfRange(value, min, max, context);
        }
        return static_cast<int32_t>(value);
    }
    static Json Encode(int32_t value) { return value; }
};

template <> struct FieldCodec<float> : ValueCodec<float> {
    static float Decode(const Json& json, DecodeContext& context) {
        if (!json.is_number()) {
            context.Fail("expected a number, found " + JsonTypeName(json));
        }
        const double value = json.get<double>();
        const double limit =
            std::min(context.NumberLimit(), static_cast<double>(std::numeric_limits<float>::max()));
        if (!std::isfinite(value) || std::abs(value) > limit) {
            FailOutOfRange(value, -limit, limit, context);
        }
        return static_cast<float>(value);
    }
    // Through its shortest decimal form, which reads back as the same float and looks like what was
    // set (0.3, not 0.30000001192092896).
    static Json Encode(float value);
};

template <> struct FieldCodec<double> : ValueCodec<double> {
    static double Decode(const Json& json, DecodeContext& context) {
        if (!json.is_number()) {
            context.Fail("expected a number, found " + JsonTypeName(json));
        }
        const double value = json.get<double>();
        if (!std::isfinite(value) || std::abs(value) > context.NumberLimit()) {
            FailOutOfRange(value, -context.NumberLimit(), context.NumberLimit(), context);
        }
        return value;
    }
    static Json Encode(double value) { return value; }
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
    static std::string Decode(const Json& json, DecodeContext& context) {
        if (!json.is_string()) {
            context.Fail("expected a string, found " + JsonTypeName(json));
        }
        return json.get<std::string>();
    }
    static Json Encode(const std::string& value) { return value; }
};

template <> struct FieldCodec<Vec2> : ValueCodec<Vec2> {
    static Vec2 Decode(const Json& json, DecodeContext& context);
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
        constexpr auto names = EnumNames<E>::kNames;
        if (json.is_string()) {
            const auto text = json.get<std::string>();
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == text) {
                    return static_cast<E>(i);
                }
            }
            context.Fail("unknown value \"" + text + "\"");
        }
        if (json.is_number()) {
            const std::optional<int64_t> value = WholeNumber<int64_t>(json);
            if (value && *value >= 0 && static_cast<size_t>(*value) < names.size()) {
                return static_cast<E>(*value);
            }
            context.Fail("value out of range");
        }
        context.Fail("expected a name, found " + JsonTypeName(json));
    }
    static Json Encode(E value) { return std::string(EnumNames<E>::kNames[static_cast<size_t>(value)]); }
};

template <class V> struct FieldCodec<std::vector<V>> {
    using Stored = std::vector<typename FieldCodec<V>::Stored>;
    static Stored Decode(const Json& json, DecodeContext& context) {
        if (!json.is_array()) {
            context.Fail("expected an array, found " + JsonTypeName(json));
        }
        Stored stored;
        stored.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            auto scope = context.Enter(i);
            stored.push_back(FieldCodec<V>::Decode(json[i], context));
        }
        return stored;
    }
    static Json Encode(const std::vector<V>& values) requires requires(const V& value) {
        FieldCodec<V>::Encode(value);
    }
    {
        Json json = Json::array();
        for (const V& value : values) {
            json.push_back(FieldCodec<V>::Encode(value));
        }
        return json;
    }
    static void Apply(const Stored& stored, std::vector<V>& out, const InstanceContext* instance) {
        out.clear();
        out.resize(stored.size());
        for (size_t i = 0; i < stored.size(); ++i) {
            FieldCodec<V>::Apply(stored[i], out[i], instance);
        }
    }
};

// A reference to another object of the same template or scene, written as a path of names from the
// file's root ("Body/WeaponPivot"); null means no reference.
template <class T> struct FieldCodec<Ref<T>> {
    using Stored = std::string;
    static Stored Decode(const Json& json, DecodeContext& context) {
        if (json.is_null()) {
            return {};
        }
        if (!json.is_string()) {
            context.Fail("expected the path of an object, found " + JsonTypeName(json));
        }
        auto path = json.get<std::string>();
        context.AddReferenceCheck(path.empty() ? "." : path, typeid(T), TypeLabel());
        return path.empty() ? "." : path;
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

// Plain records (table entries, the files the game keeps) list their fields once in a static Declare
// function, used both to read and to write them:
//
//     static void Declare(RecordFields<StageDataEntry>& fields) {
//         fields.Field("m_name", &StageDataEntry::m_name).Field("m_bgm", &StageDataEntry::m_bgm);
//     }
//
// Keys missing from the JSON object keep the member's initial value, unless the field is Required;
// unknown keys are errors, unless the record ignores them (a file that a later version of the game
// may have written). Written records hold every field, in declaration order.
template <class R> class RecordFields {
public:
    using Reader = std::function<void(R&, const Json&, DecodeContext&)>;
    using Writer = std::function<Json(const R&)>;

    template <class V, class Owner> RecordFields& Field(std::string name, V Owner::*member) {
        return Add<V, Owner>(std::move(name), member, nullptr, {});
    }
    // A field whose value must pass a check (see ComponentFields::Field): check returns what is wrong
    // with a value, or an empty string for a good one.
    template <class V, class Owner>
    RecordFields& Field(std::string name, V Owner::*member,
                        std::type_identity_t<std::string (*)(const V&)> check) {
        return Add<V, Owner>(std::move(name), member, check, {});
    }
    // A field the record cannot do without, described in words for its errors:
    // "\"<name>\" is missing (it should be <expected>)", "\"<name>\" should be <expected>, found 5".
    template <class V, class Owner>
    RecordFields& Required(std::string name, V Owner::*member, std::string expected,
                           std::type_identity_t<std::string (*)(const V&)> check = nullptr) {
        return Add<V, Owner>(std::move(name), member, check, std::move(expected));
    }
    RecordFields& IgnoreUnknownKeys() {
        m_ignoreUnknownKeys = true;
        return *this;
    }

    const Reader* Find(std::string_view name) const {
        const Entry* entry = FindEntry(name);
        return entry != nullptr ? &entry->read : nullptr;
    }

    // Reads the object's keys into the record. Every key that reads is read, so that a caller may look
    // at what a broken record held; the first problem, in file order, is then thrown.
    void Read(R& record, const Json& json, DecodeContext& context) const {
        if (!json.is_object()) {
            context.Fail("expected an object of keys, found " + JsonTypeName(json));
        }
        std::optional<DataError> first;
        for (const auto& [key, value] : json.items()) {
            try {
                ReadKey(record, key, value, context);
            } catch (const DataError& error) {
                if (!first) {
                    first = error;
                }
            }
        }
        if (first) {
            throw *first;
        }
        for (const Entry& entry : m_fields) {
            if (!entry.expected.empty() && !json.contains(entry.name)) {
                context.Fail("\"" + entry.name + "\" is missing (it should be " + entry.expected + ")");
            }
        }
    }

    Json Write(const R& record) const {
        Json json = Json::object();
        for (const Entry& entry : m_fields) {
            assert(entry.write && "a record with a reference field cannot be written");
            if (entry.write) {
                json[entry.name] = entry.write(record);
            }
        }
        return json;
    }

private:
    struct Entry {
        std::string name;
        Reader read;
        Writer write;         // empty for a value that cannot be written (a reference)
        std::string expected; // set for a required field
    };

    const Entry* FindEntry(std::string_view name) const {
        for (const auto& field : m_fields) {
            if (field.name == name) {
                return &field;
            }
        }
        return nullptr;
    }

    void ReadKey(R& record, const std::string& key, const Json& value, DecodeContext& context) const {
        const Entry* entry = FindEntry(key);
        if (entry == nullptr) {
            if (!m_ignoreUnknownKeys) {
                auto scope = context.Enter(key);
                context.Fail("unknown field \"" + key + "\"");
            }
            return;
        }
        if (entry->expected.empty()) {
            auto scope = context.Enter(key);
            entry->read(record, value, context);
            return;
        }
        try {
            entry->read(record, value, context);
        } catch (const DataError&) {
            context.Fail("\"" + key + "\" should be " + entry->expected + ", found " + DescribeFound(value));
        }
    }

    template <class V, class Owner>
    RecordFields& Add(std::string name, V Owner::*member, std::string (*check)(const V&),
                      std::string expected) {
        Writer write;
        if constexpr (requires(const V& value) { FieldCodec<V>::Encode(value); }) {
            write = [member](const R& record) { return FieldCodec<V>::Encode(record.*member); };
        }
        m_fields.push_back({std::move(name),
                            [member, check](R& record, const Json& json, DecodeContext& context) {
                                auto stored = FieldCodec<V>::Decode(json, context);
                                if constexpr (std::is_same_v<typename FieldCodec<V>::Stored, V>) {
                                    if (check != nullptr) {
                                        if (const std::string problem = check(stored); !problem.empty()) {
                                            context.Fail(problem);
                                        }
                                    }
                                }
                                FieldCodec<V>::Apply(stored, record.*member, nullptr);
                            },
                            std::move(write), std::move(expected)});
        return *this;
    }
    std::vector<Entry> m_fields;
    bool m_ignoreUnknownKeys = false;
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
    static Json Encode(const R& record) { return Fields().Write(record); }
};

} // namespace engine
