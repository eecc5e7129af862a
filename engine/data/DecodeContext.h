#pragma once

#include "engine/data/DataError.h"

#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class AssetDatabase;

// The bound every number read from a data file must keep unless its field declares a range of its
// own: far above any tuning value, small enough that no count, size or time derived from it can
// exhaust the memory or overflow.
inline constexpr double kMaxFieldMagnitude = 1e6;
class SceneObject;

// A reference from one object of a template or scene to another, recorded while decoding and checked
// once the whole tree is known: the path must lead to an object carrying the required component.
struct ReferenceCheck {
    std::string targetPath;   // "/"-separated names from the file's root
    std::string fieldPath;    // where the reference was written, for the error message
    std::type_index required; // SceneObject, or a component type
    std::string requiredName;
};

// Where a decoder is: the file, the JSON pointer of the value at hand, and what a decoder may consult
// (the asset database for references to other assets). Failures throw a DataError naming both.
class DecodeContext {
public:
    DecodeContext(std::string file, const AssetDatabase* assets)
        : m_file(std::move(file)), m_assets(assets) {}

    const std::string& File() const { return m_file; }
    const AssetDatabase* Assets() const { return m_assets; }
    // The largest magnitude a number read may have (see kMaxFieldMagnitude); a file the game wrote
    // itself (a save) holds counts a player earned, bounded only by their type.
    double NumberLimit() const { return m_numberLimit; }
    void SetNumberLimit(double limit) { m_numberLimit = limit; }
    std::string Path() const;

    [[noreturn]] void Fail(const std::string& message) const { throw DataError(m_file, Path(), message); }

    // Enters a key or an array element for the lifetime of the returned scope.
    class Scope {
    public:
        Scope(DecodeContext& context, std::string part) : m_context(context) {
            m_context.m_path.push_back(std::move(part));
        }
        ~Scope() { m_context.m_path.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DecodeContext& m_context;
    };
    Scope Enter(std::string_view key) { return Scope(*this, std::string(key)); }
    Scope Enter(size_t index) { return Scope(*this, std::to_string(index)); }

    void AddReferenceCheck(std::string targetPath, std::type_index required, std::string requiredName) {
        m_checks.push_back({std::move(targetPath), Path(), required, std::move(requiredName)});
    }
    std::vector<ReferenceCheck> TakeReferenceChecks() { return std::exchange(m_checks, {}); }

private:
    std::string m_file;
    const AssetDatabase* m_assets;
    double m_numberLimit = kMaxFieldMagnitude;
    std::vector<std::string> m_path;
    std::vector<ReferenceCheck> m_checks;
};

// Resolves references while a template or scene is instantiated: paths lead from the root of the file
// that wrote the reference to an object of the new instance.
class InstanceContext {
public:
    virtual ~InstanceContext() = default;
    virtual SceneObject* Resolve(std::string_view path) const = 0;
};

} // namespace engine
