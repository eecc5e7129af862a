#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"
#include "engine/data/DecodeContext.h"
#include "engine/data/Json.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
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
};

// The bound every number read from a data file must keep unless its field declares a range of its
// own: far above any tuning value, small enough that no count, size or time derived from it can
// exhaust the memory or overflow.
inline constexpr double kMaxFieldMagnitude = 1e6;

// "must be between <min> and <max>, found <value>"
std::string DescribeOutOfRange(double value, double min, double max);
std::string DescribeNotPositive(double value);
[[noreturn]] void FailOutOfRange(double value, double min, double max, DecodeContext& context);
// "expected a whole number, found <value>"
std::string DescribeNotWhole(double value);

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
        if (std::abs(value) > kMaxFieldMagnitude) {
            FailOutOfRange(value, -kMaxFieldMagnitude, kMaxFieldMagnitude, context);
        }
        return static_cast<int32_t>(value);
    }
};

template <> struct FieldCodec<float> : ValueCodec<float> {
    static float Decode(const Json& json, DecodeContext& context) {
        if (!json.is_number()) {
            context.Fail("expected a number, found " + JsonTypeName(json));
        }
        const double value = json.get<double>();
        if (!std::isfinite(value) || std::abs(value) > kMaxFieldMagnitude) {
            FailOutOfRange(value, -kMaxFieldMagnitude, kMaxFieldMagnitude, context);
        }
        return static_cast<float>(value);
    }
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

// Plain records (table entries and the like) list their fields once in a static Declare function:
//
//     static void Declare(RecordFields<StageDataEntry>& fields) {
//         fields.Field("m_name", &StageDataEntry::m_name).Field("m_bgm", &StageDataEntry::m_bgm);
//     }
//
// Keys missing from the JSON object keep the member's initial value; unknown keys are errors.
template <class R> class RecordFields {
public:
    using Reader = std::function<void(R&, const Json&, DecodeContext&)>;

    template <class V, class Owner> RecordFields& Field(std::string name, V Owner::*member) {
        return Add<V, Owner>(std::move(name), member, nullptr);
    }
    // A field whose value must pass a check (see ComponentFields::Field): check returns what is wrong
    // with a value, or an empty string for a good one.
    template <class V, class Owner>
    RecordFields& Field(std::string name, V Owner::*member,
                        std::type_identity_t<std::string (*)(const V&)> check) {
        return Add<V, Owner>(std::move(name), member, check);
    }

    const Reader* Find(std::string_view name) const {
        for (const auto& field : m_fields) {
            if (field.name == name) {
                return &field.read;
            }
        }
        return nullptr;
    }

private:
    struct Entry {
        std::string name;
        Reader read;
    };

    template <class V, class Owner>
    RecordFields& Add(std::string name, V Owner::*member, std::string (*check)(const V&)) {
        m_fields.push_back(
            {std::move(name), [member, check](R& record, const Json& json, DecodeContext& context) {
                 auto stored = FieldCodec<V>::Decode(json, context);
                 if constexpr (std::is_same_v<typename FieldCodec<V>::Stored, V>) {
                     if (check != nullptr) {
                         if (const std::string problem = check(stored); !problem.empty()) {
                             context.Fail(problem);
                         }
                     }
                 }
                 FieldCodec<V>::Apply(stored, record.*member, nullptr);
             }});
        return *this;
    }
    std::vector<Entry> m_fields;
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
        if (!json.is_object()) {
            context.Fail("expected an object, found " + JsonTypeName(json));
        }
        R record{};
        for (const auto& [key, value] : json.items()) {
            auto scope = context.Enter(key);
            const auto* read = Fields().Find(key);
            if (read == nullptr) {
                context.Fail("unknown field \"" + key + "\"");
            }
            (*read)(record, value, context);
        }
        return record;
    }
};

} // namespace engine
