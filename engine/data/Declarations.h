#pragma once

// What a header needs to name the data layer's types without pulling in the JSON library: a component
// declares `static void DeclareFields(engine::ComponentFields<T>&)`, a record `Declare(RecordFields<R>&)`,
// a check takes `const engine::Json&`. Sources that decode values include the full headers
// (engine/data/FieldCodec.h, engine/data/TypeRegistry.h, engine/data/Json.h).
//
// The JSON type comes from the library's own forward-declaration header, the one place that keeps the
// library's default template arguments and versioned namespace in step; everything else here is ours.
#include <nlohmann/json_fwd.hpp>

namespace engine {

// Objects keep their keys in file order, which the save file and error messages rely on.
using Json = nlohmann::ordered_json;

class DecodeContext;
class InstanceContext;
class TypeRegistry;
struct ComponentType;
template <class T> class ComponentFields;
template <class T> class ComponentActions;
template <class R> class RecordFields;
// How one kind of field value is read from JSON (engine/data/FieldCodec.h).
template <class V, class = void> struct FieldCodec;
// The codec base of a plain value, stored as it is read, so that a header can declare the codec of its
// own type: `template <> struct FieldCodec<T> : ValueCodec<T> { static T Decode(...); };`.
template <class V> struct ValueCodec {
    using Stored = V;
    static void Apply(const Stored& stored, V& out, const InstanceContext*) { out = stored; }
};
// The member names of an enumeration that data files may write (engine/data/FieldCodec.h).
template <class E> struct EnumNames;

} // namespace engine
