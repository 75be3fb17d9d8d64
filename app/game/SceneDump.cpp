/*
 * Builds a JSON picture of the running scenes by walking the object trees and reading components
 * through the engine's reflection data. Capture drives the work: it lists a scene's live objects
 * flat, Object describes one with its components, and Fields and Value call each other to turn
 * serialized fields into JSON. A pointer to another object is written by Reference as a path and
 * never followed, so objects that point at each other cannot loop the dump. Write puts the result
 * into a file.
 */
#include "SceneDump.h"

#include "engine/assets/Asset.h"
#include "engine/assets/PersistentEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

#include <cmath>
#include <fstream>

using nlohmann::ordered_json;

namespace {

// JSON has no infinities or NaN; a dump names them instead of failing.
ordered_json Number(double v) {
    if (std::isfinite(v)) return v;
    return std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
}

// Climbs from the object to its root, putting each parent's name in front: Hand under Arm under
// Player gives "Player/Arm/Hand". Siblings with equal names get equal paths, so a path is no
// unique key.
std::string PathOf(const engine::GameObject& go) {
    std::string path = go.Name();
    for (const engine::Transform* t = go.transform().Parent(); t; t = t->Parent())
        path = t->gameObject().Name() + "/" + path;
    return path;
}

ordered_json Reference(engine::Object* target) {
    if (!target) return nullptr;
    if (auto* asset = dynamic_cast<engine::Asset*>(target)) {
        if (!asset->Path().empty()) return {{"$asset", asset->Path()}};
        return {{"$runtime", asset->Name()}}; // made while running (an instance, a model's material)
    }
    // The target is a game object or a component; a component is located by the object that owns
    // it. Whatever is neither has no path and keeps only its name.
    const engine::GameObject* go = dynamic_cast<engine::GameObject*>(target);
    auto* component = dynamic_cast<engine::Component*>(target);
    if (component) go = &component->gameObject();
    if (!go) return {{"$runtime", target->Name()}};
    ordered_json ref = {{"$object", PathOf(*go)}};
    // A reference without "scene" points into the scene that is active during the dump.
    if (go->scene() != engine::SceneManager::GetActiveScene()) ref["scene"] = go->scene().Name();
    if (component) {
        const engine::TypeInfo* type = engine::TypeRegistry::Of(*component);
        ref["component"] = type ? type->Name() : "unregistered";
    }
    return ref;
}

// Declared ahead because Fields and Value call each other.
ordered_json Value(const engine::FieldType& type, const void* v, int depth);

// `self` is an engine::Object's address when isObject is set, otherwise a plain record's. The void
// pointer carries no type, so the flag has to match what was passed.
ordered_json Fields(const engine::TypeInfo& type, void* self, bool isObject, int depth) {
    ordered_json out = ordered_json::object();
    type.ForEachField([&](const engine::TypeInfo& declaring, const engine::FieldInfo& field) {
        // A field's address is relative to the class that declares it, so an object is first
        // converted to that class's part; a record is used as it is.
        void* base = isObject ? declaring.Self(*static_cast<engine::Object*>(self)) : self;
        out[field.name] = Value(*field.type, field.address(base), depth + 1);
    });
    return out;
}

ordered_json Value(const engine::FieldType& type, const void* v, int depth) {
    using engine::FieldKind;
    // A component's own fields are at depth 1. For a list of records, the list is at 1, a record
    // in it at 2 and that record's fields at 3. Depth 64 is still written, 65 becomes the text.
    if (depth > 64) return "(nested too deep)"; // records of records: never without end
    switch (type.kind) {
    case FieldKind::Bool:
        return *static_cast<const bool*>(v);
    case FieldKind::Int:
        return *static_cast<const int*>(v);
    case FieldKind::Int64:
        return *static_cast<const int64_t*>(v);
    case FieldKind::Float:
        return Number(*static_cast<const float*>(v));
    case FieldKind::Double:
        return Number(*static_cast<const double*>(v));
    case FieldKind::String:
        return *static_cast<const std::string*>(v);
    // A value without a name in the enum is written as its number.
    case FieldKind::Enum: {
        int64_t i = type.getInt(v);
        const engine::EnumInfo* info = type.enumInfo ? type.enumInfo() : nullptr;
        const std::string* name = info ? info->NameOf(i) : nullptr;
        return name ? ordered_json(*name) : ordered_json(i);
    }
    case FieldKind::Vector2: {
        auto& a = *static_cast<const engine::Vector2*>(v);
        return {Number(a.x), Number(a.y)};
    }
    case FieldKind::Vector3: {
        auto& a = *static_cast<const engine::Vector3*>(v);
        return {Number(a.x), Number(a.y), Number(a.z)};
    }
    case FieldKind::Vector4: {
        auto& a = *static_cast<const engine::Vector4*>(v);
        return {Number(a.x), Number(a.y), Number(a.z), Number(a.w)};
    }
    case FieldKind::Quaternion: {
        auto& q = *static_cast<const engine::Quaternion*>(v);
        return {Number(q.x), Number(q.y), Number(q.z), Number(q.w)};
    }
    case FieldKind::Color: {
        auto& c = *static_cast<const engine::Color*>(v);
        return {Number(c.r), Number(c.g), Number(c.b), Number(c.a)};
    }
    case FieldKind::Curve: {
        auto& curve = *static_cast<const engine::AnimationCurve*>(v);
        ordered_json keys = ordered_json::array();
        for (const auto& k : curve.Keys())
            keys.push_back({Number(k.time), Number(k.value), Number(k.inTangent), Number(k.outTangent)});
        return keys;
    }
    case FieldKind::LayerMask: {
        // Either all names or one number, never a mix: mask 5 gives the names of layers 0 and 2,
        // but if layer 2 is unnamed the names gathered so far are dropped and 5 is written. An
        // empty mask gives an empty list.
        int mask = static_cast<const engine::LayerMask*>(v)->value;
        ordered_json names = ordered_json::array();
        for (int layer = 0; layer < 32; ++layer)
            if (mask & (1 << layer)) {
                std::string name = engine::LayerMask::LayerToName(layer);
                if (name.empty()) return mask; // an unnamed layer: the number says it all
                names.push_back(name);
            }
        return names;
    }
    case FieldKind::Reference:
        return Reference(type.getRef(v));
    case FieldKind::List: {
        ordered_json items = ordered_json::array();
        size_t n = type.size(v);
        // at() takes a mutable pointer; the elements are only read here.
        for (size_t i = 0; i < n; ++i)
            items.push_back(Value(*type.element, type.at(const_cast<void*>(v), i), depth + 1));
        return items;
    }
    case FieldKind::Record:
        // Depth goes on unchanged, as Fields adds the one level itself.
        return Fields(*type.record(), const_cast<void*>(v), false, depth);
    case FieldKind::Custom: {
        // The cast below relies on this name to know what `v` points to.
        if (type.customReader == "PersistentEvent") {
            ordered_json calls = ordered_json::array();
            for (const auto& call : static_cast<const engine::PersistentEventBase*>(v)->Calls()) {
                ordered_json c = {{"target", Reference(call.target.Get())},
                                  {"method", call.method ? call.method->name : ""}};
                // A dynamic call gets its argument from whoever raises the event, so a stored one
                // is left out.
                if (call.method && call.method->argument && call.argument && !call.dynamic)
                    c["argument"] = Value(*call.method->argument, call.argument.get(), depth + 1);
                if (call.dynamic) c["dynamic"] = true;
                calls.push_back(c);
            }
            return calls;
        }
        // Other custom kinds are only named, so a difference inside them does not show when two
        // dumps are compared.
        return {{"$kind", type.customReader}};
    }
    }
    return nullptr;
}

bool Enabled(const engine::Component& c) {
    auto* b = dynamic_cast<const engine::Behaviour*>(&c);
    return !b || b->Enabled(); // plain components have no switch
}

// Children are not nested in the result; the path alone tells where an object belongs.
ordered_json Object(engine::GameObject& go) {
    const engine::Transform& t = go.transform();
    engine::Vector3 p = t.Position();
    engine::Quaternion q = t.Rotation();
    ordered_json o = {{"path", PathOf(go)},
                      {"active", go.ActiveSelf()},
                      {"activeInHierarchy", go.ActiveInHierarchy()},
                      {"layer", go.Layer()},
                      {"tag", go.Tag()},
                      {"position", {Number(p.x), Number(p.y), Number(p.z)}},
                      {"rotation", {Number(q.x), Number(q.y), Number(q.z), Number(q.w)}}};
    ordered_json components = ordered_json::array();
    for (const auto& c : go.Components()) {
        // Skipped components leave no gap, so an entry's index can differ from the component's
        // index on the object.
        if (!c || c->IsDestroying()) continue;
        const engine::TypeInfo* type = engine::TypeRegistry::Of(*c);
        ordered_json entry = {{"type", type ? type->Name() : "unregistered"}, {"enabled", Enabled(*c)}};
        // An unregistered component is still listed, but without "fields".
        if (type) entry["fields"] = Fields(*type, c.get(), true, 0);
        components.push_back(std::move(entry));
    }
    o["components"] = std::move(components);
    return o;
}

} // namespace

ordered_json SceneDump::Capture() {
    ordered_json scenes = ordered_json::array();
    auto dumpScene = [&](engine::Scene scene) {
        ordered_json objects = ordered_json::array();
        // Parents before children, in sibling order, walked without recursion.
        std::vector<engine::GameObject*> stack;
        std::vector<engine::GameObject*> roots = scene.GetRootGameObjects();
        // Pushed in reverse because the last one pushed is taken first: roots A and B go in as B,
        // A. A's children then land above B, which gives A, its whole subtree, then B.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            stack.push_back(*it);
        while (!stack.empty()) {
            engine::GameObject* go = stack.back();
            stack.pop_back();
            // Children are pushed only further down, so skipping an object skips its subtree too.
            if (!go || go->IsDestroying()) continue;
            objects.push_back(Object(*go));
            engine::Transform& t = go->transform();
            // The test compares before it decrements, so the unsigned index runs from ChildCount()
            // - 1 to 0 and a childless object is passed over.
            for (size_t i = t.ChildCount(); i-- > 0;)
                stack.push_back(&t.GetChild(i).gameObject());
        }
        scenes.push_back({{"name", scene.Name()}, {"path", scene.Path()}, {"objects", std::move(objects)}});
    };
    for (int i = 0; i < engine::SceneManager::SceneCount(); ++i)
        dumpScene(engine::SceneManager::GetSceneAt(i));
    engine::Scene persistent = engine::SceneManager::DontDestroyOnLoadScene();
    // Comes last, and only if it has objects, so a run without persistent ones has no entry for
    // it.
    if (persistent.IsValid() && persistent.RootCount() > 0) dumpScene(persistent);
    return {{"activeScene", engine::SceneManager::GetActiveScene().Name()}, {"scenes", std::move(scenes)}};
}

bool SceneDump::Write(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    // An indent of 1 puts values on separate lines, so a text diff points at the changed field.
    // dump throws on a string that is not valid UTF-8 instead of making this return false.
    out << Capture().dump(1) << "\n";
    return bool(out);
}
