/*
 * Turns parsed JSON into live objects, for whole scenes and for single prefab trees. Text goes
 * through ReadJson and ParseJson into a document, which Build or BuildTree hands to a TreeBuilder.
 * Its Create pass makes objects and components and queues their field blocks, and FillAll must
 * follow once that file's objects exist. A prefab met on the way gets a TreeBuilder of its own,
 * with separate ids and roots but a shared object count. The Prefab methods at the end feed their
 * stored description into the same path, either for a fresh instance or for the cached template.
 */
#include "engine/assets/SceneFile.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/PrefabDescription.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

namespace engine {

using nlohmann::json;

namespace {

// Deeper trees are refused: nothing a level needs comes close, and every walk over a tree stays
// well inside the stack.
constexpr int MAX_DEPTH = 256;
// Prefab instances multiply (ten instances of a prefab of ten instances...): bound what one file builds.
constexpr int MAX_OBJECTS = 100000;

// With a chain of A and B and a last prefab A, this gives "A -> B -> A", so the error shows the
// whole loop.
std::string ChainText(const std::vector<const Prefab*>& chain, const Prefab& last) {
    std::string text;
    for (const Prefab* p : chain)
        text += p->Path() + " -> ";
    return text + last.Path();
}

// Two passes over one file: create every object and component, then read their fields, so that
// references may point forwards.
class TreeBuilder : public ReferenceResolver {
public:
    // `chain`: the prefabs whose trees are being built around this file, outermost first.
    TreeBuilder(std::string file, AssetDatabase* assets, std::vector<const Prefab*> chain = {},
                int* created = nullptr)
        : _reader(std::move(file), *this), _assets(assets), _chain(std::move(chain)),
          _created(created ? created : &_ownCount) {}

    // The first object made (the top of what this builder builds), also stored in `*publish` at
    // once, so a prefab's template can be named from inside its own tree.
    GameObject* Top() const { return _top.Get(); }
    // Call this before the first Create: the pointer is written only at the moment the top object
    // is recorded.
    void PublishTop(Ref<GameObject>* publish) { _publish = publish; }

    // Makes one object and, by recursion, everything below it. Component fields are only queued
    // here, while the object's own settings are read at once because they need no other object.
    GameObject& Create(const json& o, Scene scene, Transform* parent, const std::string& path, int depth) {
        if (!o.is_object()) _reader.Fail(path, "expected an object description");
        // Top objects have depth 0, so depths 0 to 255 pass and 256 fails. The test stands before
        // the prefab branch, so instances are held to it as well.
        if (depth >= MAX_DEPTH)
            _reader.Fail(path, "objects are nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
        // An instance is not counted at this point. The inner builder counts the prefab's root
        // when it reaches the plain object description.
        if (auto p = o.find("prefab"); p != o.end())
            return CreatePrefabInstance(o, *p, scene, parent, path, depth);
        static const char* KEYS[] = {"name",     "id",       "active", "tag",        "layer",
                                     "position", "rotation", "scale",  "components", "children"};
        CheckKeys(o, KEYS, path);
        // Counted before the object is made: number 100000 still passes and number 100001 is
        // refused. The counter may belong to an outer builder, so nested prefabs add to one total.
        if (++*_created > MAX_OBJECTS)
            _reader.Fail(path, "this builds more than " + std::to_string(MAX_OBJECTS) + " objects");
        GameObject& go = GameObject::Create(String(o, "name", path, "GameObject"), scene);
        if (parent) go.transform().SetParent(parent, false);
        // Recorded before ids, settings and components are read, since those can fail and BuildOne
        // then finds the tree to destroy through Top().
        Made(go, parent);
        RegisterId(o, go, path);
        ApplyObjectSettings(o, go, path);
        if (auto cs = o.find("components"); cs != o.end()) {
            if (!cs->is_array())
                _reader.Fail(JsonPathAppend(path, "components"), "expected an array of components");
            for (size_t i = 0; i < cs->size(); ++i)
                CreateComponent((*cs)[i], go, JsonPathAppend(JsonPathAppend(path, "components"), i));
        }
        CreateChildren(o, go, path, depth);
        return go;
    }

    // Reads the queued fields in the order they were queued, so when two entries set the same
    // field of one component the later one wins. The queue holds pointers into the JSON, which
    // must still be alive here.
    void FillAll() {
        for (auto& fill : _fills) {
            const TypeInfo& type = *TypeRegistry::Of(*fill.component);
            _reader.ReadFields(*fill.fields, type, fill.component, true, fill.path);
        }
        // A second loop, so that each hook runs when all fields queued in this builder have been
        // read, including those of other components it may look at.
        for (auto& fill : _fills)
            fill.component->OnAfterDeserialize();
    }

    Object* ResolveAsset(const std::string& path) override {
        return _assets ? _assets->FindReferenced(path) : nullptr;
    }
    // "Root/Child/Leaf" is split at the first slash: "Root" is matched against the roots' names
    // and "Child/Leaf" is looked up below that root. Without a slash the root itself is the
    // answer.
    Object* ResolveObject(const std::string& path) override {
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (const Ref<GameObject>& r : _roots) {
            GameObject* root = r.Get();
            if (!root || root->Name() != first) continue;
            if (slash == std::string::npos) return root;
            // A root with the right name but no such child does not end the search: a later root
            // of the same name may have it. Among several matches the one made first wins.
            if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }
    Object* ResolveId(int64_t id) override {
        auto it = _ids.find(id);
        return it == _ids.end() ? nullptr : it->second.Get();
    }

private:
    // Borrows both pointers. The component belongs to its game object and the fields to the parsed
    // document, so neither may go away between Create and FillAll.
    struct Fill {
        Component* component;
        const json* fields;
        std::string path;
    };

    // The top of a tree built under a parent (a prefab placed as a child) is still a root its own
    // object paths start from.
    void Made(GameObject& go, Transform* parent) {
        // Must run before _top is set below: an empty _top is what marks the first object, which
        // counts as a root even when it has a parent.
        if (!parent || !_top) _roots.emplace_back(&go);
        if (_top) return;
        _top = Ref<GameObject>(&go);
        if (_publish) *_publish = _top;
    }

    // Makes a misspelt member an error that names its path, where it would otherwise be ignored
    // without a word.
    template <size_t N> void CheckKeys(const json& o, const char* const (&keys)[N], const std::string& path) {
        for (auto& [key, _] : o.items()) {
            bool known = false;
            for (const char* k : keys)
                known |= key == k;
            if (!known) _reader.Fail(JsonPathAppend(path, key), "unknown member '" + key + "'");
        }
    }

    // A missing member gives the fallback, but one that is present with another type, null
    // included, is an error.
    std::string String(const json& o, const char* key, const std::string& path, const char* fallback) {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (!it->is_string()) _reader.Fail(JsonPathAppend(path, key), "expected a string");
        return it->get<std::string>();
    }

    void CreateChildren(const json& o, GameObject& go, const std::string& path, int depth) {
        auto ch = o.find("children");
        if (ch == o.end()) return;
        std::string cp = JsonPathAppend(path, "children");
        if (!ch->is_array()) _reader.Fail(cp, "expected an array of objects");
        for (size_t i = 0; i < ch->size(); ++i)
            Create((*ch)[i], go.scene(), &go.transform(), JsonPathAppend(cp, i), depth + 1);
    }

    // Objects and components share one id table per builder, so an object with id 7 and a
    // component with id 7 in the same file clash. The same id inside a nested prefab does not, as
    // that has its own builder.
    void RegisterId(const json& o, Object& object, const std::string& path) {
        auto it = o.find("id");
        if (it == o.end()) return;
        if (!it->is_number_integer()) _reader.Fail(JsonPathAppend(path, "id"), "expected a whole number");
        if (!_ids.emplace(it->get<int64_t>(), Ref<Object>(&object)).second)
            _reader.Fail(JsonPathAppend(path, "id"), "duplicate id " + std::to_string(it->get<int64_t>()));
    }

    // Calls a setter only for a member that is present. This lets the same code serve prefab
    // instances, where whatever the instance leaves out keeps the prefab's value.
    void ApplyObjectSettings(const json& o, GameObject& go, const std::string& path) {
        Transform& t = go.transform();
        auto read = [&](const char* key, const FieldType& type, void* dst) {
            if (auto it = o.find(key); it != o.end()) {
                _reader.ReadValue(*it, type, dst, JsonPathAppend(path, key));
                return true;
            }
            return false;
        };
        Vector3 v;
        Quaternion q;
        bool b = true;
        int layer = 0;
        std::string tag;
        if (read("position", reflection::FieldTypeFor<Vector3>(), &v)) t.SetLocalPosition(v);
        if (read("rotation", reflection::FieldTypeFor<Quaternion>(), &q)) t.SetLocalRotation(q);
        if (read("scale", reflection::FieldTypeFor<Vector3>(), &v)) t.SetLocalScale(v);
        if (read("tag", reflection::FieldTypeFor<std::string>(), &tag)) go.SetTag(tag);
        if (read("layer", reflection::FieldTypeFor<int>(), &layer)) {
            if (layer < 0 || layer > 31) _reader.Fail(JsonPathAppend(path, "layer"), "a layer is 0 to 31");
            go.SetLayer(layer);
        }
        // A plain object got its name when it was created. The root of an instance still carries
        // the name from the prefab's file and is renamed here.
        if (auto n = o.find("name"); n != o.end() && o.contains("prefab"))
            go.SetName(String(o, "name", path, ""));
        if (read("active", reflection::FieldTypeFor<bool>(), &b)) go.SetActive(b);
    }

    void CreateComponent(const json& c, GameObject& go, const std::string& path) {
        if (!c.is_object()) _reader.Fail(path, "expected a component object");
        static const char* KEYS[] = {"type", "id", "enabled", "fields"};
        CheckKeys(c, KEYS, path);
        auto t = c.find("type");
        if (t == c.end() || !t->is_string()) _reader.Fail(path, "a component needs a \"type\"");
        const std::string typeName = t->get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) _reader.Fail(JsonPathAppend(path, "type"), "unknown type '" + typeName + "'");
        if (!type->IsA(*reflection::TypeOf<Component>()))
            _reader.Fail(JsonPathAppend(path, "type"), "'" + typeName + "' is not a component type");
        // The game object already has its transform, so this entry makes nothing new and only
        // gives the existing one an id and fields.
        if (type == reflection::TypeOf<Transform>()) {
            Register(c, go.transform(), path);
            return;
        }
        std::unique_ptr<Object> made = type->CreateObject();
        if (!made) _reader.Fail(JsonPathAppend(path, "type"), "'" + typeName + "' is abstract");
        // Moves ownership from an Object pointer to a Component pointer. The cast relies on the
        // IsA check above, and the raw pointer stays in use after the owner is moved into Attach.
        auto* component = static_cast<Component*>(made.release());
        std::unique_ptr<Component> owned(component);
        // Handled while the component is still owned here, so a failure frees it before it ever
        // reaches the game object.
        if (auto e = c.find("enabled"); e != c.end()) {
            if (!e->is_boolean()) _reader.Fail(JsonPathAppend(path, "enabled"), "expected a boolean");
            if (auto* b = dynamic_cast<Behaviour*>(component))
                b->SetEnabled(e->get<bool>());
            else
                _reader.Fail(JsonPathAppend(path, "enabled"), "'" + typeName + "' has no enabled switch");
        }
        go.Attach(std::move(owned));
        Register(c, *component, path);
    }

    // Only notes where the fields are. Reading them now would break references to objects further
    // down the file.
    void Register(const json& c, Component& component, const std::string& path) {
        RegisterId(c, component, path);
        if (auto f = c.find("fields"); f != c.end())
            _fills.push_back({&component, &*f, JsonPathAppend(path, "fields")});
    }

    // Counts the steps from t up to top: 0 for top itself, 1 for its child, 2 for a grandchild.
    static int DepthBelow(const Transform& t, const Transform& top) {
        int d = 0;
        for (const Transform* p = &t; p && p != &top; p = p->Parent())
            ++d;
        return d;
    }

    Transform& InstanceChild(GameObject& go, const std::string& childPath, const std::string& jsonPath) {
        Transform* t = go.transform().Find(childPath);
        if (!t) _reader.Fail(jsonPath, "the prefab has no child '" + childPath + "'");
        return *t;
    }

    // Fields of `go`'s first component of `typeName` are read from `fields` with this file's references.
    void OverrideComponent(GameObject& go, const std::string& typeName, const json& fields,
                           const std::string& jsonPath, const std::string& where) {
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) _reader.Fail(jsonPath, "unknown type '" + typeName + "'");
        if (!type->IsA(*reflection::TypeOf<Component>()))
            _reader.Fail(jsonPath, "'" + typeName + "' is not a component type");
        Component* target = nullptr;
        // Matches by IsA, so a base type's name also finds a component of a derived type. The
        // first match in the object's component order is taken.
        for (auto& comp : go.Components())
            if (const TypeInfo* t = TypeRegistry::Of(*comp); t && t->IsA(*type)) {
                target = comp.get();
                break;
            }
        if (!target) _reader.Fail(jsonPath, where + " has no " + typeName);
        // Queued in this builder and not in the prefab's, so it is read after the prefab's own
        // values and replaces them.
        _fills.push_back({target, &fields, jsonPath});
    }

    // The order of the steps decides who wins: the prefab's tree is built and filled first, then
    // this file's settings, added objects and overrides are laid over it.
    GameObject& CreatePrefabInstance(const json& o, const json& ref, Scene scene, Transform* parent,
                                     const std::string& path, int depth) {
        static const char* KEYS[] = {"prefab", "name",     "id",       "active",    "tag",      "layer",
                                     "scale",  "position", "rotation", "overrides", "children", "add"};
        CheckKeys(o, KEYS, path);
        const std::string refPath = JsonPathAppend(path, "prefab");
        if (!ref.is_string()) _reader.Fail(refPath, "expected a prefab path");
        Prefab* prefab = _assets ? _assets->FindPrefab(ref.get<std::string>()) : nullptr;
        if (!prefab) _reader.Fail(refPath, "dangling reference: no prefab '" + ref.get<std::string>() + "'");
        // Needed besides the depth and object limits: a prefab whose root is itself an instance
        // recurses at the same depth and without raising the count, so a loop of such roots would
        // never meet either limit.
        for (const Prefab* p : _chain)
            if (p == prefab) _reader.Fail(refPath, "prefab instance cycle: " + ChainText(_chain, *prefab));
        const Prefab::Description& d = prefab->Root();
        // The prefab's own ids and paths stay inside it.
        std::vector<const Prefab*> chain = _chain;
        chain.push_back(prefab);
        // The inner builder reports errors against the prefab's file, and it receives this
        // builder's counter so that the object limit covers the whole build.
        TreeBuilder inner(d.file, _assets, std::move(chain), _created);
        // Only when the instance will be this builder's top. The inner builder then publishes the
        // root before building its children, earlier than the call to Made below could.
        if (!_top) inner.PublishTop(_publish);
        // The depth is passed on unchanged, because the prefab's root takes the place of the
        // instance description and does not sit below it.
        GameObject& go = inner.Create(d.root, scene, parent, "/root", depth);
        Made(go, parent);
        // The prefab's references are resolved here, against its own ids and roots, before this
        // file adds or changes anything.
        inner.FillAll();
        RegisterId(o, go, path);
        ApplyObjectSettings(o, go, path);

        // Objects added to the instance belong to this file: its ids, paths and references.
        CreateChildren(o, go, path, depth);
        if (auto add = o.find("add"); add != o.end()) {
            std::string ap = JsonPathAppend(path, "add");
            if (!add->is_object()) _reader.Fail(ap, "expected an object of child paths");
            for (auto& [childPath, objects] : add->items()) {
                std::string cp = JsonPathAppend(ap, childPath);
                Transform& under = InstanceChild(go, childPath, cp);
                if (!objects.is_array()) _reader.Fail(cp, "expected an array of objects");
                // For an instance at depth 3 and objects added under its direct child, DepthBelow
                // gives 1 and the new objects get depth 5: the root is at 3, the child at 4.
                int below = depth + DepthBelow(under, go.transform()) + 1;
                for (size_t i = 0; i < objects.size(); ++i)
                    Create(objects[i], scene, &under, JsonPathAppend(cp, i), below);
            }
        }

        // {"Type": {fields}} tunes the root; {"Child/Path": {"Type": {fields}}} a child of the instance.
        if (auto ov = o.find("overrides"); ov != o.end()) {
            std::string op = JsonPathAppend(path, "overrides");
            if (!ov->is_object()) _reader.Fail(op, "expected an object of component types or child paths");
            for (auto& [key, value] : ov->items()) {
                std::string kp = JsonPathAppend(op, key);
                // A key is tried as a registered type name first, so a type wins over a child of
                // the instance with the same name.
                if (TypeRegistry::Find(key)) {
                    OverrideComponent(go, key, value, kp, "the prefab's root");
                    continue;
                }
                Transform& child = InstanceChild(go, key, kp);
                if (!value.is_object()) _reader.Fail(kp, "expected an object of component types");
                for (auto& [typeName, fields] : value.items())
                    OverrideComponent(child.gameObject(), typeName, fields, JsonPathAppend(kp, typeName),
                                      "'" + key + "'");
            }
        }
        return go;
    }

    ContentReader _reader;
    // May be null; then each asset lookup and each prefab reference finds nothing.
    AssetDatabase* _assets;
    std::vector<const Prefab*> _chain;
    int _ownCount = 0;
    int* _created; // objects made by this build, nested instances included
    Ref<GameObject> _top;
    Ref<GameObject>* _publish = nullptr;
    std::vector<Ref<GameObject>> _roots;
    std::map<int64_t, Ref<Object>> _ids;
    std::vector<Fill> _fills;
};

// Lifecycle waits until the whole tree is built and its fields are read.
struct SuspendedLifecycle {
    // Tied to a scope, so the lifecycle is resumed on the way out of a build that throws as well.
    SuspendedLifecycle() { Engine::Current().SuspendLifecycle(); }
    ~SuspendedLifecycle() { Engine::Current().ResumeLifecycle(); }
};

} // namespace

// Opened at its end so that tellg gives the size, which is checked before any of the text is read
// into memory. Binary mode keeps that number equal to the bytes read.
json SceneFile::ReadJson(const std::string& fullPath, const std::string& displayName) {
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
    if (!in) throw ContentError(displayName, "", "cannot open the file");
    // A parsed document takes several times its text in memory: bound what one file may cost.
    const auto size = static_cast<long long>(in.tellg());
    if (size > MAX_FILE_BYTES)
        throw ContentError(displayName, "",
                           "the file is " + std::to_string(size) + " bytes; content files may be at most " +
                               std::to_string(MAX_FILE_BYTES) + " bytes");
    in.seekg(0);
    std::stringstream text;
    text << in.rdbuf();
    return ParseJson(text.str(), displayName);
}

namespace {

// Builds the document as nlohmann's own parser does, keeping the JSON pointer of where it is, so a
// failure (a syntax error, a number too large for a double) names its place in the file.
class PointedParser {
public:
    // The wrapped builder runs with exceptions off; a syntax error arrives at parse_error below,
    // which stores the place and the reason.
    explicit PointedParser(json& out) : _dom(out, false) {}

    // As in the other value callbacks, Value() comes first: when it refuses, the value is not
    // built and returning false stops the parse.
    bool null() { return Value() && _dom.null(); }
    bool boolean(bool v) { return Value() && _dom.boolean(v); }
    bool number_integer(json::number_integer_t v) { return Value() && _dom.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Value() && _dom.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        return Value() && _dom.number_float(v, s);
    }
    bool string(json::string_t& v) { return Value() && _dom.string(v); }
    bool binary(json::binary_t& v) { return Value() && _dom.binary(v); }
    // Value() must run before the push, so that the object counts as an element of the array
    // around it. The same holds for start_array.
    bool start_object(std::size_t n) {
        if (!Value()) return false;
        _stack.push_back({false, -1, {}});
        return _dom.start_object(n);
    }
    bool key(json::string_t& k) {
        _stack.back().key = k;
        return _dom.key(k);
    }
    bool end_object() {
        _stack.pop_back();
        return _dom.end_object();
    }
    bool start_array(std::size_t n) {
        if (!Value()) return false;
        // The index starts at -1 because Value() raises it before each element, which gives the
        // first one index 0.
        _stack.push_back({true, -1, {}});
        return _dom.start_array(n);
    }
    bool end_array() {
        _stack.pop_back();
        return _dom.end_array();
    }
    // In [1, 2, x] the last element read has index 1 and the failure is on the next, so the
    // pointer ends in /2. Inside an object the last key is used instead.
    bool parse_error(std::size_t, const std::string& lastToken, const nlohmann::detail::exception& e) {
        // The innermost array failed on the element after the last one read.
        _pointer = PointerHere(1);
        // 406 is the library's id for a number that does not fit, such as 1e999.
        if (e.id == 406)
            _reason = "number " + lastToken + " is out of range";
        else
            _reason = std::string("malformed JSON: ") + e.what();
        return false;
    }

    const std::string& Pointer() const { return _pointer; }
    const std::string& Reason() const { return _reason; }

private:
    // An array frame uses index and an object frame uses key; the other member stays at its
    // starting value.
    struct Frame {
        bool array;
        long index;
        std::string key;
    };
    // Counts each value, containers included but keys not. Exactly MAX_FILE_VALUES passes and the
    // next one fails; its index has been advanced by then, so the pointer needs no step ahead.
    bool Value() {
        if (!_stack.empty() && _stack.back().array) ++_stack.back().index;
        if (++_values <= SceneFile::MAX_FILE_VALUES) return true;
        _pointer = PointerHere(0);
        _reason = "the file holds more than " + std::to_string(SceneFile::MAX_FILE_VALUES) + " JSON values";
        return false;
    }
    // Where the parser stands; `ahead` is added to the innermost array's index.
    std::string PointerHere(long ahead) const {
        std::string pointer;
        for (size_t i = 0; i < _stack.size(); ++i) {
            const Frame& f = _stack[i];
            // Only the innermost frame is moved ahead, since the outer arrays already stand on the
            // element being read. Inside the second element of "a", at key "b", the result is
            // /a/1/b.
            long index = f.index + (i + 1 == _stack.size() ? ahead : 0);
            pointer = f.array ? JsonPathAppend(pointer, static_cast<size_t>(index < 0 ? 0 : index))
                              : JsonPathAppend(pointer, f.key);
        }
        return pointer;
    }

    nlohmann::detail::json_sax_dom_parser<json> _dom;
    std::vector<Frame> _stack;
    std::size_t _values = 0;
    std::string _pointer, _reason;
};

} // namespace

// There are two ways to fail: a callback returns false, and the parser object knows place and
// reason, or the library throws, and only its message is known.
json SceneFile::ParseJson(const std::string& text, const std::string& displayName) {
    json document;
    PointedParser parser(document);
    bool ok = false;
    try {
        ok = json::sax_parse(text, &parser);
    } catch (const json::exception& e) {
        throw ContentError(displayName, "", std::string("unreadable JSON: ") + e.what());
    }
    if (!ok) throw ContentError(displayName, parser.Pointer(), parser.Reason());
    return document;
}

// A document without "objects" is valid and builds nothing. Any member other than "objects" is
// refused.
void SceneFile::Build(Scene scene, const json& document, const std::string& file, AssetDatabase* assets) {
    TreeBuilder builder(file, assets);
    if (!document.is_object()) throw ContentError(file, "", "a scene file is an object with \"objects\"");
    for (auto& [key, _] : document.items())
        if (key != "objects")
            throw ContentError(file, JsonPathAppend("", key), "unknown member '" + key + "'");
    auto objects = document.find("objects");
    if (objects == document.end()) return;
    if (!objects->is_array()) throw ContentError(file, "/objects", "expected an array of objects");
    SuspendedLifecycle suspended;
    try {
        // One builder makes all the objects before FillAll runs, so the first may refer to the
        // last, and ids must be unique across the scene file.
        for (size_t i = 0; i < objects->size(); ++i)
            builder.Create((*objects)[i], scene, nullptr, JsonPathAppend("/objects", i), 0);
        builder.FillAll();
    } catch (const json::exception& e) {
        throw ContentError(file, "", std::string("unreadable JSON: ") + e.what());
    }
}

namespace {

// Builds one tree; on any failure nothing of it is left behind.
GameObject& BuildOne(TreeBuilder& builder, const json& object, Scene scene, Transform* parent,
                     const std::string& file, const Vector3* position, const Quaternion* rotation) {
    try {
        GameObject& root = builder.Create(object, scene, parent, "/root", 0);
        builder.FillAll();
        // Placed after FillAll, so that the caller's position and rotation are not overwritten by
        // Transform fields read from the file.
        if (position) root.transform().SetPosition(*position);
        if (rotation) root.transform().SetRotation(*rotation);
        return root;
    } catch (...) {
        if (GameObject* top = builder.Top()) Object::DestroyImmediate(top);
        try {
            // Thrown again inside its own try to sort it by type: a JSON exception becomes a
            // ContentError that names the file, and anything else goes on unchanged.
            throw;
        } catch (const json::exception& e) {
            throw ContentError(file, "", std::string("unreadable JSON: ") + e.what());
        }
    }
}

} // namespace

GameObject& SceneFile::BuildTree(const json& object, Scene scene, Transform* parent, const std::string& file,
                                 AssetDatabase* assets, const Vector3* position, const Quaternion* rotation) {
    // Comes before anything is built, so a refusal leaves no objects to remove. The description's
    // address is passed here and again to WakeCopy.
    GameObject::RefuseSpawnWhileWaking(&object, file);
    GameObject* root = nullptr;
    {
        // The inner block ends the suspension and drops the builder before WakeCopy runs on the
        // finished tree.
        SuspendedLifecycle suspended;
        TreeBuilder builder(file, assets);
        root = &BuildOne(builder, object, scene, parent, file, position, rotation);
    }
    GameObject::WakeCopy(*root, &object);
    return *root;
}

// --- Prefab ------------------------------------------------------------------------------------

Prefab::Prefab() = default;

// There is nothing to destroy if the template was never built or is already gone.
Prefab::~Prefab() {
    if (GameObject* t = _template.Get()) Object::DestroyImmediate(t);
}

// Takes ownership. It must be called before Root, Template or Instantiate, which use the
// description without checking for null.
void Prefab::SetDescription(std::unique_ptr<Description> root) {
    _root = std::move(root);
}

// Returns the cached tree, or builds it again if the old one was destroyed. As the root is
// published during the build, a call made from inside that build gets the unfinished tree and does
// not start another.
GameObject& Prefab::Template() const {
    if (GameObject* t = _template.Get()) return *t;
    if (!Engine::Exists()) throw ContentError(_root->file, "", "a prefab's template needs a running engine");
    Scene holder(Engine::Current().TemplateScene().handle);
    SuspendedLifecycle suspended;
    // The chain starts with this prefab, so an instance of it anywhere in its own tree is reported
    // as a cycle at once.
    TreeBuilder builder(_root->file, _database ? _database : AssetDatabase::Current(), {this});
    // Published as soon as its root exists, so the tree may name its own prefab.
    builder.PublishTop(&_template);
    try {
        return BuildOne(builder, _root->root, holder, nullptr, _root->file, nullptr, nullptr);
    } catch (...) {
        // BuildOne has destroyed the partial tree; clearing the reference lets the next call try a
        // new build.
        _template.Reset();
        throw;
    }
}

// With a parent the instance goes into the parent's scene; without one a default Scene is passed
// on, which stands for the active scene.
GameObject& Prefab::Instantiate(Transform* parent) const {
    Scene scene = parent ? parent->gameObject().scene() : Scene();
    return SceneFile::BuildTree(_root->root, scene, parent, _root->file,
                                _database ? _database : AssetDatabase::Current());
}

GameObject& Prefab::Instantiate(const Vector3& position, const Quaternion& rotation,
                                Transform* parent) const {
    Scene scene = parent ? parent->gameObject().scene() : Scene();
    // The addresses of the two arguments are needed only during this call, as BuildOne applies
    // them before it returns.
    return SceneFile::BuildTree(_root->root, scene, parent, _root->file,
                                _database ? _database : AssetDatabase::Current(), &position, &rotation);
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::Prefab, "Prefab") {
    type.Base<engine::Asset>();
}
