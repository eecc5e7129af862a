#pragma once

#include "engine/core/Result.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/LayerTable.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// Every asset the game loads from its data folders, found by name:
//   layers.json             layer names and which layers collide
//   tables/<name>.json      data tables ({"data": [...]}) of the types registered with RegisterTable
//   templates/**/<name>.json  templates (one tree of objects each)
//   scenes/<name>.json      scenes, read when they are loaded
// and named assets of further kinds (sprites, sound clips) added by their loaders. Folders are
// searched in order; a later folder may hold generated files (atlases, sounds).
//
// LoadAll reads and checks everything, all or nothing: the first problem throws a DataError naming
// the file and the place in it. Scenes are read and checked too, so that a broken scene stops the
// game at its start rather than when the scene is asked for.
class AssetDatabase {
public:
    // Instances of templates within templates may nest this deep (the game needs 2 or 3); deeper
    // trees are refused so that building them cannot run out of stack.
    static constexpr int kMaxTemplateNesting = 16;

    AssetDatabase(const TypeRegistry& types, std::vector<std::filesystem::path> folders);

    const TypeRegistry& Types() const { return m_types; }
    const std::vector<std::filesystem::path>& Folders() const { return m_folders; }
    // The first existing file at this path below one of the folders, or nothing.
    std::optional<std::filesystem::path> FindFile(const std::filesystem::path& relative) const;

    // Registers a table type; LoadAll then reads tables/<name>.json into it and runs the check, which
    // reports a broken rule with context.Fail.
    template <DeclaredRecord T>
    void RegisterTable(std::string name, std::function<void(const T&, DecodeContext&)> check = {});
    // A loader for named assets of another kind, run first by LoadAll (tables and templates may
    // refer to what it adds).
    void AddLoader(std::function<void(AssetDatabase&)> loader) { m_loaders.push_back(std::move(loader)); }
    // Adds an asset found by its name. A second asset of the same kind and name is refused at the
    // context's place, naming the file of the first: an asset never silently replaces another.
    template <class T>
    void AddNamed(std::string name, std::unique_ptr<T> asset, const DecodeContext& context);
    // A rule between data files (a name in one table that must be an entry of another), run by
    // LoadAll once everything is read; it throws a DataError (see TableContext).
    void AddCheck(std::function<void(const AssetDatabase&)> check) { m_checks.push_back(std::move(check)); }
    // A context at the top of the file a table was read from, for a check's errors.
    DecodeContext TableContext(std::string_view tableName) const;

    void LoadAll();

    template <class T> const T* Find(std::string_view name) const;
    // Every template, in name order.
    std::vector<const Template*> Templates() const;
    template <class T> static std::string KindLabel();

    const LayerTable& Layers() const { return m_layers; }
    // The game's scene list: the names of the scene files in these folders, sorted, each once. A scene
    // is only ever found by one of these names, never by a path. The files are listed as every other
    // kind of asset is (see ListAssetFiles): an error naming the entry when a folder holds one that
    // cannot be read as a scene file (a folder, a FIFO, a link leading outside).
    static Result<std::vector<std::string>> SceneNames(const std::vector<std::filesystem::path>& folders);
    bool HasScene(std::string_view name) const;
    // Reads a scene file (once; later calls return the same data). Throws DataError.
    const SceneData& Scene(std::string_view name);

    // Decodes a registered table from JSON held in memory, with its check, for tests and tools; the
    // table keeps its old content when this throws.
    void LoadTable(std::string_view name, const Json& json, const std::string& file);
    // Decodes a template from JSON held in memory, for tests and tools.
    const Template& AddTemplate(std::string name, const Json& json, std::string file = "<memory>");
    const SceneData& AddScene(std::string name, const Json& json, std::string file = "<memory>");

private:
    struct TableSlot {
        std::string name;
        std::type_index type;
        std::function<std::any(const Json&, DecodeContext&)> decode;
        std::any value;
        std::string file;
    };

    void ListTemplates();
    void DecodeTemplate(Template& target);
    // Decodes the root of a template file and records how deep its instances nest.
    void DecodeTemplateRoot(Template& target, const Json& json);
    NodeData DecodeNode(const Json& json, DecodeContext& context);
    void DecodeComponents(const Json& json, DecodeContext& context, NodeData& node);
    std::vector<FieldApplier> DecodeFields(const ComponentType& type, const Json& json,
                                           DecodeContext& context, bool skipType);
    void DecodeOverrides(const Json& json, DecodeContext& context, NodeData& node);
    void CheckReferences(std::span<const NodeData> roots, bool rootIsList, DecodeContext& context);

    const TypeRegistry& m_types;
    std::vector<std::filesystem::path> m_folders;
    std::vector<std::function<void(AssetDatabase&)>> m_loaders;
    std::vector<std::function<void(const AssetDatabase&)>> m_checks;
    LayerTable m_layers;
    std::vector<TableSlot> m_tables;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> m_templates;
    std::map<std::string, SceneData, std::less<>> m_scenes;
    struct NamedAsset {
        std::shared_ptr<void> asset;
        std::string file; // where it was read, for the error about a second one
    };
    std::map<std::pair<std::type_index, std::string>, NamedAsset> m_named;
    // While templates decode: how many are being decoded inside each other, and the deepest nesting
    // of the instances met in the one at hand.
    int m_templatesDecoding = 0;
    int m_deepestInstance = 0;
};

template <DeclaredRecord T>
void AssetDatabase::RegisterTable(std::string name, std::function<void(const T&, DecodeContext&)> check) {
    m_tables.push_back({std::move(name),
                        typeid(T),
                        [check = std::move(check)](const Json& json, DecodeContext& context) -> std::any {
                            auto table = std::make_shared<const T>(FieldCodec<T>::Decode(json, context));
                            if (check) {
                                check(*table, context);
                            }
                            return table;
                        },
                        {},
                        {}});
}

template <class T>
void AssetDatabase::AddNamed(std::string name, std::unique_ptr<T> asset, const DecodeContext& context) {
    const auto [entry, added] = m_named.try_emplace({typeid(T), name});
    if (!added) {
        context.Fail("the name \"" + name + "\" is taken by another " + KindLabel<T>() + ", in " +
                     entry->second.file);
    }
    entry->second = {std::shared_ptr<void>(asset.release(), [](void* p) { delete static_cast<T*>(p); }),
                     context.File()};
}

template <class T> const T* AssetDatabase::Find(std::string_view name) const {
    if constexpr (std::is_same_v<T, Template>) {
        const auto it = m_templates.find(name);
        return it != m_templates.end() ? it->second.get() : nullptr;
    } else if constexpr (DeclaredRecord<T>) {
        for (const TableSlot& slot : m_tables) {
            if (slot.type == typeid(T) && slot.name == name && slot.value.has_value()) {
                return std::any_cast<std::shared_ptr<const T>>(slot.value).get();
            }
        }
        return nullptr;
    } else {
        const auto it = m_named.find({typeid(T), std::string(name)});
        return it != m_named.end() ? static_cast<const T*>(it->second.asset.get()) : nullptr;
    }
}

template <class T> std::string AssetDatabase::KindLabel() {
    if constexpr (std::is_same_v<T, Template>) {
        return "template";
    } else if constexpr (DeclaredRecord<T>) {
        return "table";
    } else {
        return std::string(T::kAssetKind);
    }
}

} // namespace engine
