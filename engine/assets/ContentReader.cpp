/*
 * Walks parsed JSON and writes typed values straight into objects through reflection. ReadFields
 * finds each named field and its address, ReadValue switches on the field's kind and calls itself
 * or ReadFields for lists and records, and ReadReference turns reference objects into pointers
 * through the resolver. The JSON path grows along with the recursion, so an error names the exact
 * spot. Errors go through Fail, which throws, so code after a check can rely on what was checked.
 * Fields absent from the JSON keep their values, and those written before an error stay written.
 */
#include "engine/assets/ContentReader.h"

#include "engine/assets/ContentError.h"
#include "engine/assets/PersistentEvent.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine {

using nlohmann::json;

namespace {

// A static inside a function is built on first use, so readers can be registered during static
// initialization, whatever order the source files are initialized in.
std::map<std::string, ContentReader::CustomReader>& CustomReaders() {
    static std::map<std::string, ContentReader::CustomReader> readers;
    return readers;
}

// Keyed by the address of the TypeInfo, so a check applies to exactly the record type it was
// registered for.
std::map<const TypeInfo*, ContentReader::RecordCheck>& RecordChecks() {
    static std::map<const TypeInfo*, ContentReader::RecordCheck> checks;
    return checks;
}

const char* JsonTypeName(const json& v) {
    switch (v.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "a boolean";
    case json::value_t::string:
        return "a string";
    case json::value_t::array:
        return "an array";
    case json::value_t::object:
        return "an object";
    // Covers the signed, unsigned and floating-point number types that the JSON library keeps
    // apart.
    default:
        return "a number";
    }
}

} // namespace

// Escapes as JSON Pointer requires, so a key holding a slash is not taken for two levels: "a/b~c"
// becomes "a~1b~0c". Working character by character keeps the "~" of an inserted escape from being
// escaped again.
std::string JsonPathAppend(const std::string& base, const std::string& key) {
    std::string escaped;
    for (char c : key) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return base + "/" + escaped;
}

std::string JsonPathAppend(const std::string& base, size_t index) {
    return base + "/" + std::to_string(index);
}

void ContentReader::RegisterCustomReader(const std::string& name, CustomReader reader) {
    // Registering a name again replaces the earlier reader.
    CustomReaders()[name] = std::move(reader);
}

void ContentReader::RegisterRecordCheck(const TypeInfo& type, RecordCheck check) {
    RecordChecks()[&type] = std::move(check);
}

// Never returns normally; callers depend on that and go on to use values without testing them
// again.
void ContentReader::Fail(const std::string& jsonPath, const std::string& reason) const {
    throw ContentError(_file, jsonPath, reason);
}

namespace {

// Number parsing for one ReadValue call. Both members are references, so an instance must not
// outlive the reader or the path it was made with.
struct Numbers {
    const ContentReader& reader;
    const std::string& path;

    float Float(const json& v, const std::string& p) const {
        if (!v.is_number()) reader.Fail(p, std::string("expected a number, found ") + JsonTypeName(v));
        double d = v.get<double>();
        // Written as a negated comparison so that NaN fails too. 1e39 is a valid double but
        // exceeds the float maximum of about 3.4e38, and casting it would be undefined.
        if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
            reader.Fail(p, "number " + v.dump() + " is out of range for float");
        return static_cast<float>(d);
    }
    // [x, y, ...] or {"x": .., "y": ..}
    template <size_t N>
    std::array<float, N> Vector(const json& v, const char* typeName, const float* defaults = nullptr) const {
        static constexpr const char* NAMES[] = {"x", "y", "z", "w"};
        std::array<float, N> out{};
        if (v.is_array()) {
            // An array must give each component, while an object may leave some out: {"y": 2} read
            // as a Vector3 gives (0, 2, 0).
            if (v.size() != N)
                reader.Fail(path, std::string("expected ") + typeName + " with " + std::to_string(N) +
                                      " numbers, found " + std::to_string(v.size()));
            for (size_t i = 0; i < N; ++i)
                out[i] = Float(v[i], JsonPathAppend(path, i));
        } else if (v.is_object()) {
            for (size_t i = 0; i < N; ++i) {
                auto it = v.find(NAMES[i]);
                out[i] = it == v.end() ? (defaults ? defaults[i] : 0.0f)
                                       : Float(*it, JsonPathAppend(path, NAMES[i]));
            }
            // The loop above looks only for the names it knows, so this one catches the others: a
            // misspelt key, or "z" in a Vector2.
            for (auto& [key, _] : v.items()) {
                bool known = false;
                for (size_t i = 0; i < N; ++i)
                    known |= key == NAMES[i];
                if (!known)
                    reader.Fail(JsonPathAppend(path, key), std::string("unknown member of ") + typeName);
            }
        } else {
            reader.Fail(path, std::string("expected ") + typeName + " as an array or object, found " +
                                  JsonTypeName(v));
        }
        return out;
    }
};

} // namespace

void ContentReader::ReadValue(const json& v, const FieldType& type, void* dst, const std::string& path) {
    // A record type may hold a list of itself; its nesting comes from the file, so bound it.
    constexpr int MAX_DEPTH = 64;
    struct Nesting {
        int& depth;
        // Increments the reader's own counter and binds to it. The destructor undoes this also
        // when Fail throws, so the count stays right on a reader that is used again.
        explicit Nesting(int& d) : depth(++d) {}
        ~Nesting() { --depth; }
    } nesting(_depth);
    // The outermost value has depth 1, so 64 levels are accepted and the 65th fails.
    if (_depth > MAX_DEPTH)
        Fail(path, "values are nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
    Numbers n{*this, path};
    auto expect = [&](bool ok, const char* what) {
        if (!ok) Fail(path, std::string("expected ") + what + ", found " + JsonTypeName(v));
    };
    switch (type.kind) {
    case FieldKind::Bool:
        expect(v.is_boolean(), "a boolean");
        *static_cast<bool*>(dst) = v.get<bool>();
        break;
    case FieldKind::Int:
    case FieldKind::Int64: {
        expect(v.is_number(), "a whole number");
        // A number written with a decimal point is accepted if it is whole: 3.0 reads as 3, 3.5
        // fails.
        if (v.is_number_float()) {
            double d = v.get<double>();
            if (d != std::floor(d)) Fail(path, "expected a whole number, found " + v.dump());
            // 2^63 is about 9.223e18, so this limit, slightly below it, keeps the conversion to
            // int64_t in range. The negated comparison also stops NaN.
            if (!(std::fabs(d) < 9.2e18)) Fail(path, "number " + v.dump() + " is out of range for long");
        }
        int64_t i = v.is_number_unsigned() ? static_cast<int64_t>(v.get<uint64_t>()) : v.get<int64_t>();
        if (type.kind == FieldKind::Int) {
            // Checked on the 64-bit value, because narrowing first would already have lost the
            // excess.
            if (i < INT32_MIN || i > INT32_MAX) Fail(path, "number " + v.dump() + " is out of range for int");
            *static_cast<int*>(dst) = static_cast<int>(i);
        } else {
            *static_cast<int64_t*>(dst) = i;
        }
        break;
    }
    case FieldKind::Float:
        *static_cast<float*>(dst) = n.Float(v, path);
        break;
    case FieldKind::Double:
        expect(v.is_number(), "a number");
        *static_cast<double*>(dst) = v.get<double>();
        break;
    case FieldKind::String:
        expect(v.is_string(), "a string");
        *static_cast<std::string*>(dst) = v.get<std::string>();
        break;
    case FieldKind::Enum: {
        // A name is looked up through the enum's info and fails when there is none; an integer
        // goes to setInt without a lookup.
        const EnumInfo* info = type.enumInfo ? type.enumInfo() : nullptr;
        int64_t value = 0;
        if (v.is_string()) {
            if (!info || !info->TryParse(v.get<std::string>(), value))
                Fail(path, "unknown " + (info ? info->name : std::string("enum")) + " value '" +
                               v.get<std::string>() + "'");
        } else if (v.is_number_integer()) {
            value = v.get<int64_t>();
        } else {
            Fail(path, std::string("expected an enum name or number, found ") + JsonTypeName(v));
        }
        type.setInt(dst, value);
        break;
    }
    case FieldKind::Vector2: {
        auto a = n.Vector<2>(v, "Vector2");
        *static_cast<Vector2*>(dst) = Vector2(a[0], a[1]);
        break;
    }
    case FieldKind::Vector3: {
        auto a = n.Vector<3>(v, "Vector3");
        *static_cast<Vector3*>(dst) = Vector3(a[0], a[1], a[2]);
        break;
    }
    case FieldKind::Vector4: {
        auto a = n.Vector<4>(v, "Vector4");
        *static_cast<Vector4*>(dst) = Vector4(a[0], a[1], a[2], a[3]);
        break;
    }
    case FieldKind::Quaternion: {
        // Euler degrees [x, y, z], or the four components as an object.
        if (v.is_array()) {
            auto e = n.Vector<3>(v, "Quaternion (Euler degrees)");
            *static_cast<Quaternion*>(dst) = Quaternion::Euler(e[0], e[1], e[2]);
        } else {
            // Components missing from the object form come from the identity, so {} means no
            // rotation. {"y": 1} becomes (0, 1, 0, 1), which normalizes to about (0, 0.707, 0,
            // 0.707), a quarter turn about Y.
            static const float IDENTITY[] = {0, 0, 0, 1};
            auto q = n.Vector<4>(v, "Quaternion", IDENTITY);
            *static_cast<Quaternion*>(dst) = Quaternion(q[0], q[1], q[2], q[3]).Normalized();
        }
        break;
    }
    case FieldKind::Color: {
        Color c;
        if (v.is_string()) {
            if (!Color::FromHex(v.get<std::string>(), c))
                Fail(path, "invalid colour '" + v.get<std::string>() + "'");
        } else if (v.is_array() && v.size() == 3) {
            auto a = n.Vector<3>(v, "Color");
            c = Color(a[0], a[1], a[2], 1.0f);
        } else {
            auto a = n.Vector<4>(v, "Color");
            c = Color(a[0], a[1], a[2], a[3]);
        }
        *static_cast<Color*>(dst) = c;
        break;
    }
    case FieldKind::Curve: {
        // [[time, value, inTangent, outTangent], ...] or {"keys": [...], "preWrap": .., "postWrap": ..}
        const json* keys = &v;
        AnimationCurve curve;
        if (v.is_object()) {
            auto it = v.find("keys");
            if (it == v.end()) Fail(path, "a curve needs \"keys\"");
            keys = &*it;
            for (const char* wrap : {"preWrap", "postWrap"}) {
                auto w = v.find(wrap);
                if (w == v.end()) continue;
                // A value that is not a string becomes an empty name, which matches no mode and
                // ends in the same error as an unknown one.
                std::string name = w->is_string() ? w->get<std::string>() : "";
                WrapMode mode;
                if (name == "Clamp")
                    mode = WrapMode::Clamp;
                else if (name == "Loop")
                    mode = WrapMode::Loop;
                else if (name == "PingPong")
                    mode = WrapMode::PingPong;
                else
                    Fail(JsonPathAppend(path, wrap), "expected Clamp, Loop or PingPong");
                // The second letter tells the two apart: 'r' in "preWrap", 'o' in "postWrap".
                if (wrap[1] == 'r')
                    curve.SetPreWrapMode(mode);
                else
                    curve.SetPostWrapMode(mode);
            }
        }
        if (!keys->is_array())
            Fail(path, std::string("expected curve keys as an array, found ") + JsonTypeName(*keys));
        for (size_t i = 0; i < keys->size(); ++i) {
            const json& k = (*keys)[i];
            std::string kp = JsonPathAppend(path, i);
            if (!k.is_array() || (k.size() != 2 && k.size() != 4))
                Fail(kp, "a curve key is [time, value] or [time, value, inTangent, outTangent]");
            Keyframe key(n.Float(k[0], kp), n.Float(k[1], kp));
            // A key with two numbers keeps the tangents that Keyframe's constructor gives it.
            if (k.size() == 4) {
                key.inTangent = n.Float(k[2], kp);
                key.outTangent = n.Float(k[3], kp);
            }
            curve.AddKey(key);
        }
        *static_cast<AnimationCurve*>(dst) = curve;
        break;
    }
    case FieldKind::LayerMask: {
        int mask = 0;
        if (v.is_number_integer()) {
            mask = v.get<int>();
        } else if (v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_string()) Fail(JsonPathAppend(path, i), "expected a layer name");
                int layer = LayerMask::NameToLayer(v[i].get<std::string>());
                // Tested before the shift, since shifting by a negative count is undefined.
                if (layer < 0)
                    Fail(JsonPathAppend(path, i), "unknown layer '" + v[i].get<std::string>() + "'");
                // Each layer sets its own bit: layers 0 and 3 give 1 | 8 = 9. A name listed twice
                // changes nothing, and an empty list gives 0.
                mask |= 1 << layer;
            }
        } else {
            Fail(path, std::string("expected a layer mask number or a list of layer names, found ") +
                           JsonTypeName(v));
        }
        *static_cast<LayerMask*>(dst) = LayerMask(mask);
        break;
    }
    case FieldKind::Reference: {
        // A null reference comes back as a null target and is stored like any other, which is how
        // content clears a field.
        Object* target = ReadReference(v, type.target(), path);
        if (!type.setRef(dst, target)) Fail(path, "the reference does not name a " + type.target()->Name());
        break;
    }
    case FieldKind::List: {
        expect(v.is_array(), "an array");
        // Every value read costs the game something later (a cell, a save entry): far above any
        // real list, far below what would exhaust memory.
        constexpr size_t MAX_LIST = 4096;
        // Checked before resize, so an oversized list is refused before memory is taken for it.
        if (v.size() > MAX_LIST)
            Fail(path, "a list holds at most " + std::to_string(MAX_LIST) + " values, found " +
                           std::to_string(v.size()));
        // The elements must exist before at() can give their addresses; each is then read in place
        // with its index added to the path.
        type.resize(dst, v.size());
        for (size_t i = 0; i < v.size(); ++i)
            ReadValue(v[i], *type.element, type.at(dst, i), JsonPathAppend(path, i));
        break;
    }
    case FieldKind::Record: {
        expect(v.is_object(), "an object");
        // A record is plain memory and not an Object, hence false: its field addresses are taken
        // from dst directly.
        ReadFields(v, *type.record(), dst, false, path);
        const auto& checks = RecordChecks();
        // Runs after the record's fields are in, so a check can compare them with one another and
        // fail with the record's path.
        if (auto check = checks.find(type.record()); check != checks.end()) check->second(*this, dst, path);
        break;
    }
    case FieldKind::Custom: {
        auto& readers = CustomReaders();
        auto it = readers.find(type.customReader);
        if (it == readers.end()) Fail(path, "no reader for values of kind " + type.customReader);
        // Receives this reader, so values nested inside a custom one are resolved, counted for
        // depth and reported in the same way.
        it->second(*this, v, dst, path);
        break;
    }
    }
}

void ContentReader::ReadFields(const json& fields, const TypeInfo& type, void* self, bool isObject,
                               const std::string& path) {
    if (!fields.is_object())
        Fail(path, std::string("expected an object of fields, found ") + JsonTypeName(fields));
    // The JSON library iterates an object by sorted key and not in file order, so reading one
    // field must not depend on another having been read.
    for (auto& [name, value] : fields.items()) {
        const TypeInfo* declaring = nullptr;
        const FieldInfo* field = type.FindField(name, &declaring);
        std::string fieldPath = JsonPathAppend(path, name);
        // Unknown names are errors, so a misspelt field is reported and does not quietly leave its
        // default in place.
        if (!field) Fail(fieldPath, "unknown field '" + name + "' of " + type.Name());
        // A field may be declared by a base class whose part of the object starts at another
        // address, so the pointer is adjusted to the declaring type before the field's offset
        // applies.
        void* base = isObject ? declaring->Self(*static_cast<Object*>(self)) : self;
        ReadValue(value, *field->type, field->address(base), fieldPath);
    }
}

// Works in stages: resolve the reference, swap a prefab for its template if a tree is wanted, pick
// a component if one is named or needed, then check the final type. A null target skips the type
// check, which event calls use to accept objects of different types.
Object* ContentReader::ReadReference(const json& v, const TypeInfo* target, const std::string& path) {
    if (v.is_null()) return nullptr;
    if (!v.is_object())
        Fail(path, std::string("expected a reference object or null, found ") + JsonTypeName(v));
    Object* found = nullptr;
    // The first of "$asset", "$object" and "$id" that is present decides, in that order.
    if (auto a = v.find("$asset"); a != v.end()) {
        if (!a->is_string()) Fail(JsonPathAppend(path, "$asset"), "expected an asset path");
        found = _resolver.ResolveAsset(a->get<std::string>());
        if (!found) Fail(path, "dangling reference: no asset '" + a->get<std::string>() + "'");
    } else if (auto o = v.find("$object"); o != v.end()) {
        if (!o->is_string()) Fail(JsonPathAppend(path, "$object"), "expected an object path");
        found = _resolver.ResolveObject(o->get<std::string>());
        if (!found) Fail(path, "dangling reference: no object '" + o->get<std::string>() + "'");
    } else if (auto i = v.find("$id"); i != v.end()) {
        if (!i->is_number_integer()) Fail(JsonPathAppend(path, "$id"), "expected a whole number");
        found = _resolver.ResolveId(i->get<int64_t>());
        if (!found) Fail(path, "dangling reference: no object with id " + std::to_string(i->get<int64_t>()));
    } else {
        Fail(path, "a reference needs \"$asset\", \"$object\" or \"$id\"");
    }
    // A prefab stands for its template where an object or one of its components is wanted.
    if (auto* prefab = dynamic_cast<Prefab*>(found)) {
        const TypeInfo* objectType = reflection::TypeOf<GameObject>();
        // Without a "component" member, a field of type Prefab, or a call with no target type,
        // keeps the prefab itself.
        bool wantsTree = v.contains("component") ||
                         (target && (target == objectType || target->IsA(*reflection::TypeOf<Component>())));
        if (wantsTree) found = &prefab->Template();
    }
    // {"$object": "Hud", "component": "Label"} names a component on that object.
    if (auto c = v.find("component"); c != v.end()) {
        // A cast of null or of some other asset gives null, so "component" on a plain asset
        // reference is an error.
        auto* go = dynamic_cast<GameObject*>(found);
        if (!go) Fail(path, "\"component\" applies to a game object reference");
        if (!c->is_string()) Fail(JsonPathAppend(path, "component"), "expected a type name");
        const TypeInfo* want = TypeRegistry::Find(c->get<std::string>());
        if (!want) Fail(JsonPathAppend(path, "component"), "unknown type '" + c->get<std::string>() + "'");
        // Cleared so that the search result alone decides: if no component fits, the error below
        // is raised and the object itself is not returned.
        found = nullptr;
        for (auto& comp : go->Components()) {
            const TypeInfo* t = TypeRegistry::Of(*comp);
            // Derived types count, so naming a base type finds the first component, in the
            // object's order, that is of that type or extends it.
            if (t && t->IsA(*want)) {
                found = comp.get();
                break;
            }
        }
        if (!found) Fail(path, "dangling reference: '" + go->Name() + "' has no " + want->Name());
    } else if (target && found && target != reflection::TypeOf<GameObject>()) {
        // A game object given where one of its components is wanted: take the first that fits.
        if (auto* go = dynamic_cast<GameObject*>(found)) {
            found = nullptr;
            for (auto& comp : go->Components()) {
                const TypeInfo* t = TypeRegistry::Of(*comp);
                if (t && t->IsA(*target)) {
                    found = comp.get();
                    break;
                }
            }
            if (!found) Fail(path, "dangling reference: '" + go->Name() + "' has no " + target->Name());
        }
    }
    // The last gate for each route above, so an asset of the wrong type or a named component that
    // does not fit the field is refused here.
    if (target && found) {
        const TypeInfo* actual = TypeRegistry::Of(*found);
        if (!actual || !actual->IsA(*target))
            Fail(path, "the reference names a " +
                           (actual ? actual->Name() : std::string("unregistered object")) + ", not a " +
                           target->Name());
    }
    return found;
}

namespace {

// Content events: [{"target": ref, "method": "Name", "argument": value, "dynamic": bool}, ...]
const bool EVENT_READER_REGISTERED = [] {
    // Runs while this source file's statics are initialized, which puts the reader in place before
    // main starts loading content. The bool exists only to trigger the call.
    ContentReader::RegisterCustomReader(
        "PersistentEvent", [](ContentReader& reader, const json& v, void* dst, const std::string& path) {
            // The cast from void* is valid only if dst is the address of the PersistentEventBase
            // part, so fields of this kind have to supply exactly that.
            auto& calls = static_cast<PersistentEventBase*>(dst)->MutableCalls();
            // Reading replaces the calls already in the event, so reading it again does not add
            // them twice.
            calls.clear();
            if (!v.is_array()) reader.Fail(path, "expected a list of calls");
            for (size_t i = 0; i < v.size(); ++i) {
                const json& c = v[i];
                std::string cp = JsonPathAppend(path, i);
                if (!c.is_object()) reader.Fail(cp, "expected a call object");
                for (auto& [key, _] : c.items())
                    if (key != "target" && key != "method" && key != "argument" && key != "dynamic")
                        reader.Fail(JsonPathAppend(cp, key), "unknown member of a call");
                auto t = c.find("target");
                auto m = c.find("method");
                if (t == c.end()) reader.Fail(cp, "a call needs a \"target\"");
                if (m == c.end() || !m->is_string()) reader.Fail(cp, "a call needs a \"method\" name");
                PersistentCall call;
                // No type is demanded of the target, because the method lookup below decides
                // whether it fits. Null is a valid reference in general but not for a call, so it
                // is refused separately.
                Object* target = reader.ReadReference(*t, nullptr, JsonPathAppend(cp, "target"));
                if (!target) reader.Fail(JsonPathAppend(cp, "target"), "a call needs a target");
                const TypeInfo* type = TypeRegistry::Of(*target);
                const std::string method = m->get<std::string>();
                // The lookup stores the method and, through its second argument, the type that
                // declares it; both belong to the call from here on.
                if (!type || !(call.method = type->FindMethod(method, &call.declaring)))
                    reader.Fail(JsonPathAppend(cp, "method"),
                                "unknown method '" + method + "' of " +
                                    (type ? type->Name() : std::string("the target")));
                call.target = Ref<Object>(target);
                auto d = c.find("dynamic");
                // Only a literal true makes the call dynamic; a missing member counts as false.
                call.dynamic = d != c.end() && d->is_boolean() && d->get<bool>();
                auto a = c.find("argument");
                if (call.method->argument && !call.dynamic) {
                    const FieldType& at = *call.method->argument;
                    // The argument's type is known only through reflection, so the shared pointer
                    // holds void and carries the matching destroy function as its deleter.
                    call.argument = std::shared_ptr<void>(at.create(), at.destroy);
                    // With no "argument" given, the call keeps the value that create() produced.
                    if (a != c.end())
                        reader.ReadValue(*a, at, call.argument.get(), JsonPathAppend(cp, "argument"));
                } else if (a != c.end()) {
                    reader.Fail(JsonPathAppend(cp, "argument"),
                                "method '" + method + "' takes no constant argument");
                }
                calls.push_back(std::move(call));
            }
        });
    return true;
}();

} // namespace
} // namespace engine
