/*
 * Turns the JSON of the asset folders into trees of nodes whose templates, layers, components and
 * object references are already checked. Templates and scenes both go through DecodeNode, which
 * recurses into children and, by way of DecodeTemplate, into the templates a node instantiates. A
 * node points to its template instead of copying it, so lookups by name or path fall through from
 * the node to that template. References between objects gather in the DecodeContext and are
 * checked by CheckReferences once the tree is whole. The code after each context.Fail relies on it
 * not returning.
 */
#include "engine/data/AssetDatabase.h"

#include "engine/core/TextFile.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/Json.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

namespace engine {

namespace {
// DecodeNode refuses a key that is not listed here before it reads any field, so a new node field
// needs an entry here as well as a read there.
const char* const kNodeKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                 "scale", "components", "children", "template", "overrides"};

// The scene list (see SceneNames); throws DataError for an entry that cannot be read as a scene file.
std::vector<std::string> ListSceneNames(const std::vector<std::filesystem::path>& folders) {
    std::vector<std::string> names;
    for (const auto& folder : folders) {
        for (const auto& file : ListAssetFiles(folder, "scenes", ".json")) {
            names.push_back(file.stem().string());
        }
    }
    // HasScene runs a binary search on this list, so it must stay sorted. A name found in two
    // folders is listed once, and FindFile then takes the file of the earlier folder.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool IsNodeKey(std::string_view key) {
    return std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) != std::end(kNodeKeys);
}

// The components a node carries, its own and those of the template it instantiates.
void CollectTypes(const NodeData& node, std::vector<const ComponentType*>& types) {
    if (node.source != nullptr) {
        CollectTypes(node.source->Root(), types);
    }
    for (const auto& component : node.components) {
        types.push_back(component.type);
    }
}

// An unnamed instance goes by the name of its template's root, through as many levels as needed. A
// node with no name at any level gets the empty name, which no part of a path can match.
std::string NodeName(const NodeData& node) {
    if (node.name) {
        return *node.name;
    }
    return node.source != nullptr ? NodeName(node.source->Root()) : std::string();
}

// The node's own children are tried before those of its template, so a child added to an instance
// hides a template child of the same name. Among siblings of one name the first wins.
const NodeData* FindChildNode(const NodeData& node, std::string_view name) {
    for (const NodeData& child : node.children) {
        if (NodeName(child) == name) {
            return &child;
        }
    }
    return node.source != nullptr ? FindChildNode(node.source->Root(), name) : nullptr;
}

// Empty parts and "." are dropped, so "a//./b/" gives a and b, while ".." is kept as a name like
// any other. The parts are views into the given path, which must outlive them.
std::vector<std::string_view> PathParts(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    return parts;
}

// Follows a path of names from the roots of a file: a template has one root, which the path starts
// from; in a scene the first name picks one of the roots.
const NodeData* FindNode(std::span<const NodeData> roots, bool rootIsList, std::string_view path) {
    const auto parts = PathParts(path);
    const NodeData* current = nullptr;
    size_t next = 0;
    // For a template, "Arm/Hand" looks for Arm below the root, and an empty path is the root
    // itself. In a scene the same path picks the root object Arm, then its child Hand, and an
    // empty path finds nothing.
    if (!rootIsList) {
        current = &roots.front();
    } else if (!parts.empty()) {
        for (const NodeData& root : roots) {
            if (NodeName(root) == parts[0]) {
                current = &root;
                break;
            }
        }
        next = 1;
    }
    for (; current != nullptr && next < parts.size(); ++next) {
        current = FindChildNode(*current, parts[next]);
    }
    return current;
}
} // namespace

AssetDatabase::AssetDatabase(const TypeRegistry& types, std::vector<std::filesystem::path> folders)
    : m_types(types), m_folders(std::move(folders)) {}

std::optional<std::filesystem::path> AssetDatabase::FindFile(const std::filesystem::path& relative) const {
    for (const auto& folder : m_folders) {
        const auto candidate = folder / relative;
        std::error_code error;
        // Whatever sits there takes the place: reading it says what is wrong with a folder or a FIFO.
        if (std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) {
            // A link leading outside the folder throws here instead of falling through to the next
            // folder.
            RequireInsideFolder(folder, candidate);
            return candidate;
        }
    }
    return std::nullopt;
}

void AssetDatabase::LoadAll() {
    // Layers come first because DecodeNode looks up layer names. The file may be absent, but one
    // that is there and cannot be read stops the load.
    if (const auto layers = FindFile("layers.json")) {
        const FileText file = ReadFileText(*layers);
        if (file.status != FileText::Status::Read) {
            throw DataError(layers->string(), "", "cannot be read: " + file.reason);
        }
        m_layers.Load(layers->string(), file.text);
    }
    for (auto& loader : m_loaders) {
        loader(*this);
    }
    // Names first, so tables and templates may refer to any template.
    ListTemplates();
    // Slots are filled in registration order, and Find passes over a slot that has no value yet,
    // so a table can refer by name only to tables registered before it. Template files are merely
    // listed at this point, so a table may point to a template but its check must not look into
    // the tree.
    for (TableSlot& slot : m_tables) {
        const auto file = FindFile("tables/" + slot.name + ".json");
        if (!file) {
            throw DataError("tables/" + slot.name + ".json", "", "data table is missing");
        }
        slot.file = file->string();
        DecodeContext context(slot.file, this);
        slot.value = slot.decode(ReadJsonFile(*file), context);
    }
    for (auto& [name, entry] : m_templates) {
        DecodeTemplate(*entry);
    }
    for (const std::string& scene : ListSceneNames(m_folders)) {
        Scene(scene);
    }
    for (const auto& check : m_checks) {
        check(*this);
    }
}

DecodeContext AssetDatabase::TableContext(std::string_view tableName) const {
    for (const TableSlot& slot : m_tables) {
        if (slot.name == tableName) {
            return DecodeContext(slot.file, this);
        }
    }
    return DecodeContext("tables/" + std::string(tableName) + ".json", this);
}

void AssetDatabase::LoadTable(std::string_view name, const Json& json, const std::string& file) {
    for (TableSlot& slot : m_tables) {
        if (slot.name == name) {
            DecodeContext context(file, this);
            // The slot changes only after decoding and the check have both succeeded. The old
            // table is released then, so pointers to it that Find gave out earlier must no longer
            // be used.
            slot.value = slot.decode(json, context);
            return;
        }
    }
    throw DataError(file, "", "no data table named \"" + std::string(name) + "\"");
}

std::vector<const Template*> AssetDatabase::Templates() const {
    std::vector<const Template*> templates;
    templates.reserve(m_templates.size());
    for (const auto& [name, entry] : m_templates) {
        templates.push_back(entry.get());
    }
    return templates;
}

void AssetDatabase::ListTemplates() {
    for (const auto& folder : m_folders) {
        for (const auto& file : ListAssetFiles(folder, "templates", ".json", true)) {
            const std::string name = file.stem().string();
            const auto existing = m_templates.find(name);
            if (existing != m_templates.end()) {
                throw DataError(file.string(), "",
                                "a template named \"" + name + "\" already exists in " +
                                    existing->second->File());
            }
            m_templates.emplace(name, std::make_unique<Template>(name, file.string()));
        }
    }
}

// Decodes on demand, whether LoadAll or an instance in another template asks first. The state
// stops endless recursion: if A holds an instance of B and B one of A, decoding A starts B, B asks
// for A again, and A is still Decoding, so the load fails.
void AssetDatabase::DecodeTemplate(Template& target) {
    if (target.m_state == Template::State::Ready) {
        return;
    }
    if (target.m_state == Template::State::Decoding) {
        throw DataError(target.File(), "", "template \"" + target.Name() + "\" contains itself");
    }
    target.m_state = Template::State::Decoding;
    DecodeTemplateRoot(target, ReadJsonFile(target.File()));
    target.m_state = Template::State::Ready;
}

void AssetDatabase::DecodeTemplateRoot(Template& target, const Json& json) {
    DecodeContext context(target.File(), this);
    // Templates decode inside each other, so the outer template's value is put aside and both
    // counters are restored on success and on a throw. A template without instances gets nesting
    // 1, and one holding an instance of it gets 1 + 1 = 2.
    const int outerDeepest = std::exchange(m_deepestInstance, 0);
    ++m_templatesDecoding;
    try {
        target.m_root = DecodeNode(json, context);
    } catch (...) {
        --m_templatesDecoding;
        m_deepestInstance = outerDeepest;
        throw;
    }
    --m_templatesDecoding;
    target.m_nesting = 1 + m_deepestInstance;
    m_deepestInstance = outerDeepest;
    CheckReferences(std::span(&target.m_root, 1), false, context);
}

const Template& AssetDatabase::AddTemplate(std::string name, const Json& json, std::string file) {
    auto added = std::make_unique<Template>(name, file);
    Template& result = *added;
    // The entry is in the map and marked Decoding before its JSON is decoded, so an instance of
    // the template within itself is refused as containing itself instead of being reported as
    // unknown.
    m_templates[name] = std::move(added);
    result.m_state = Template::State::Decoding;
    DecodeTemplateRoot(result, json);
    result.m_state = Template::State::Ready;
    return result;
}

NodeData AssetDatabase::DecodeNode(const Json& json, DecodeContext& context) {
    if (!json.is_object()) {
        context.Fail("expected an object, found " + JsonTypeName(json));
    }
    NodeData node;
    for (const auto& [key, value] : json.items()) {
        if (!IsNodeKey(key)) {
            auto scope = context.Enter(key);
            context.Fail("unknown field \"" + key + "\"");
        }
    }
    if (json.contains("template")) {
        auto scope = context.Enter("template");
        const auto name = FieldCodec<std::string>::Decode(json["template"], context);
        const auto found = m_templates.find(name);
        if (found == m_templates.end()) {
            context.Fail("no template named \"" + name + "\"");
        }
        const std::string tooDeep =
            "instances of templates nest more than " + std::to_string(kMaxTemplateNesting) + " deep here";
        // Bounds the recursion itself: in a chain of templates not yet decoded, the 16th may not
        // instantiate another.
        if (m_templatesDecoding >= kMaxTemplateNesting) {
            context.Fail(tooDeep);
        }
        DecodeTemplate(*found->second);
        // Counts the levels below a template that was decoded earlier, which the first test cannot
        // see: with 2 templates being decoded, an instance of nesting 14 gives 16 and passes, one
        // of 15 gives 17 and fails. For a node directly in a scene the count is 0.
        if (m_templatesDecoding + found->second->m_nesting > kMaxTemplateNesting) {
            context.Fail(tooDeep);
        }
        node.source = found->second.get();
        m_deepestInstance = std::max(m_deepestInstance, found->second->m_nesting);
    }
    // An absent key leaves its field untouched, so an unset value can be told from a given one;
    // NodeName relies on this to fall back on the template.
    auto read = [&](const char* key, auto& out, auto decode) {
        if (json.contains(key)) {
            auto scope = context.Enter(key);
            out = decode(json[key], context);
        }
    };
    read("name", node.name, FieldCodec<std::string>::Decode);
    read("tag", node.tag, FieldCodec<std::string>::Decode);
    read("active", node.active, FieldCodec<bool>::Decode);
    read("position", node.position, FieldCodec<Vec3>::Decode);
    read("rotation", node.rotation, FieldCodec<float>::Decode);
    read("scale", node.scale, FieldCodec<Vec3>::Decode);
    if (node.scale && (node.scale->x == 0.0f || node.scale->y == 0.0f)) {
        // Flattened to nothing, the object and everything below it would be invisible and untouchable.
        auto scope = context.Enter("scale");
        context.Fail("x and y must not be 0");
    }
    if (json.contains("layer")) {
        auto scope = context.Enter("layer");
        const auto name = FieldCodec<std::string>::Decode(json["layer"], context);
        const auto layer = m_layers.Find(name);
        if (!layer) {
            context.Fail("unknown layer \"" + name + "\"");
        }
        node.layer = *layer;
    }
    if (json.contains("components")) {
        auto scope = context.Enter("components");
        DecodeComponents(json["components"], context, node);
    }
    if (json.contains("children")) {
        auto scope = context.Enter("children");
        const Json& children = json["children"];
        if (!children.is_array()) {
            context.Fail("expected an array of objects, found " + JsonTypeName(children));
        }
        for (size_t i = 0; i < children.size(); ++i) {
            auto child = context.Enter(i);
            node.children.push_back(DecodeNode(children[i], context));
        }
    }
    // Must come after the template is decoded, because the paths are looked up in the tree of
    // node.source.
    if (json.contains("overrides")) {
        auto scope = context.Enter("overrides");
        if (node.source == nullptr) {
            context.Fail("only an instance of a template (\"template\": name) can have overrides");
        }
        DecodeOverrides(json["overrides"], context, node);
    }
    return node;
}

void AssetDatabase::DecodeComponents(const Json& json, DecodeContext& context, NodeData& node) {
    if (!json.is_array()) {
        context.Fail("expected an array of components, found " + JsonTypeName(json));
    }
    for (size_t i = 0; i < json.size(); ++i) {
        auto scope = context.Enter(i);
        const Json& entry = json[i];
        if (!entry.is_object() || !entry.contains("type")) {
            context.Fail("expected a component object with a \"type\"");
        }
        std::string typeName;
        {
            auto typeScope = context.Enter("type");
            typeName = FieldCodec<std::string>::Decode(entry["type"], context);
        }
        const ComponentType* type = m_types.Find(typeName);
        if (type == nullptr) {
            auto typeScope = context.Enter("type");
            context.Fail("unknown component type \"" + typeName + "\"");
        }
        node.components.push_back({type, DecodeFields(*type, entry, context, true)});
        // The checks run after the fields have decoded, so the fields they look at are known to be
        // readable. They get the raw JSON, which still shows which fields were left out.
        for (const auto check : type->checks) {
            check(entry, context);
        }
    }
}

// Gives one applier for each field present and none for those left out. skipType is true for a
// component entry, where "type" names the component; in overrides the type is the enclosing key,
// so a "type" there is looked up as a field like any other.
std::vector<FieldApplier> AssetDatabase::DecodeFields(const ComponentType& type, const Json& json,
                                                      DecodeContext& context, bool skipType) {
    if (!json.is_object()) {
        context.Fail("expected an object of fields, found " + JsonTypeName(json));
    }
    std::vector<FieldApplier> values;
    for (const auto& [key, value] : json.items()) {
        if (skipType && key == "type") {
            continue;
        }
        auto scope = context.Enter(key);
        const ComponentFieldDecl* field = type.FindField(key);
        if (field == nullptr) {
            context.Fail("unknown field \"" + key + "\" of " + type.name);
        }
        values.push_back(field->decode(value, context));
    }
    return values;
}

void AssetDatabase::DecodeOverrides(const Json& json, DecodeContext& context, NodeData& node) {
    if (!json.is_object()) {
        context.Fail("expected {\"<path>\": {\"<component type>\": {fields}}}, found " + JsonTypeName(json));
    }
    for (const auto& [path, components] : json.items()) {
        auto pathScope = context.Enter(path);
        // The path starts at the template's root, so "." addresses that root, and children or
        // components written on the instance itself are not found.
        const NodeData* target = FindNode(std::span(&node.source->Root(), 1), false, path);
        if (target == nullptr) {
            context.Fail("template \"" + node.source->Name() + "\" has no object at \"" + path + "\"");
        }
        if (!components.is_object()) {
            context.Fail("expected {\"<component type>\": {fields}}, found " + JsonTypeName(components));
        }
        std::vector<const ComponentType*> present;
        CollectTypes(*target, present);
        for (const auto& [typeName, fields] : components.items()) {
            auto typeScope = context.Enter(typeName);
            const ComponentType* type = m_types.Find(typeName);
            if (type == nullptr) {
                context.Fail("unknown component type \"" + typeName + "\"");
            }
            // The type must be exactly one the object carries, whereas CheckReferences goes by
            // IsA.
            if (std::find(present.begin(), present.end(), type) == present.end()) {
                context.Fail("the object at \"" + path + "\" has no " + typeName);
            }
            node.overrides.push_back({path, type, DecodeFields(*type, fields, context, false)});
        }
    }
}

void AssetDatabase::CheckReferences(std::span<const NodeData> roots, bool rootIsList,
                                    DecodeContext& context) {
    // Runs once the whole tree is decoded, because a reference may name an object that comes later
    // in the file. Errors use the place stored in each check, since the scopes that were open when
    // the field was decoded have closed.
    for (const ReferenceCheck& check : context.TakeReferenceChecks()) {
        const NodeData* target = FindNode(roots, rootIsList, check.targetPath);
        const std::string what = m_types.NameOf(check.required);
        if (target == nullptr) {
            throw DataError(context.File(), check.fieldPath, "no object at \"" + check.targetPath + "\"");
        }
        if (check.required == typeid(SceneObject)) {
            continue;
        }
        std::vector<const ComponentType*> present;
        CollectTypes(*target, present);
        const bool found = std::any_of(present.begin(), present.end(),
                                       [&](const ComponentType* type) { return type->IsA(check.required); });
        if (!found) {
            throw DataError(context.File(), check.fieldPath,
                            "the object at \"" + check.targetPath + "\" has no " + what);
        }
    }
}

Result<std::vector<std::string>>
AssetDatabase::SceneNames(const std::vector<std::filesystem::path>& folders) {
    try {
        return ListSceneNames(folders);
    } catch (const DataError& error) {
        return Unexpected(error.what());
    } catch (const std::filesystem::filesystem_error& error) {
        return Unexpected(error.what());
    }
}

bool AssetDatabase::HasScene(std::string_view name) const {
    // Scenes in memory count too, so one put there by AddScene is found without a file. Otherwise
    // the folders are listed anew on each call, and a listing that fails counts as no such scene.
    if (m_scenes.contains(name)) {
        return true;
    }
    const auto listed = SceneNames(m_folders);
    return listed && std::binary_search(listed->begin(), listed->end(), name);
}

const SceneData& AssetDatabase::Scene(std::string_view name) {
    if (const auto it = m_scenes.find(name); it != m_scenes.end()) {
        return it->second;
    }
    const std::string relative = "scenes/" + std::string(name) + ".json";
    // HasScene comes first so that the name is matched against listed file names before it becomes
    // part of a path: "../tables/x" equals none of them and is refused.
    const auto file = HasScene(name) ? FindFile(relative) : std::nullopt;
    if (!file) {
        throw DataError(relative, "", "no scene named \"" + std::string(name) + "\"");
    }
    return AddScene(std::string(name), ReadJsonFile(*file), file->string());
}

const SceneData& AssetDatabase::AddScene(std::string name, const Json& json, std::string file) {
    DecodeContext context(file, this);
    SceneData scene{name, file, {}};
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
        context.Fail("expected an object with an \"objects\" array");
    }
    for (const auto& [key, value] : json.items()) {
        if (key != "objects") {
            auto scope = context.Enter(key);
            context.Fail("unknown field \"" + key + "\"");
        }
    }
    auto objectsScope = context.Enter("objects");
    const Json& objects = json["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        auto scope = context.Enter(i);
        scene.roots.push_back(DecodeNode(objects[i], context));
    }
    CheckReferences(scene.roots, true, context);
    // Stored only once the references have passed, so a scene that fails is not kept. Adding a
    // name again overwrites the data in place: references returned earlier stay valid but show the
    // new scene.
    return m_scenes.insert_or_assign(std::move(name), std::move(scene)).first->second;
}

std::optional<std::string> DecodeAssetName(const Json& json, const std::string& kind,
                                           DecodeContext& context) {
    if (json.is_null()) {
        return std::nullopt;
    }
    if (!json.is_string()) {
        context.Fail("expected the name of " + kind + ", found " + JsonTypeName(json));
    }
    return json.get<std::string>();
}

} // namespace engine
