/*
 * Keeps the process-wide tables that find a TypeInfo by content name or C++ type, and an EnumInfo
 * by C++ type. The header's registration macros fill them through Add and AddEnum while statics
 * are being built; lookups return null for what is not registered. Name searches on a TypeInfo
 * walk from the type up its base chain, while ForEachField visits bases first. The macro at the
 * end defines the descriptors of the basic field types.
 */
#include "engine/core/Reflection.h"

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <map>
#include <unordered_map>

namespace engine {
namespace {

// The registry does not own the TypeInfo objects, but it does own its enum tables. The transparent
// std::less<> lets Find look up a string_view without building a std::string.
struct Registry {
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums;
};

// Never destroyed: registrations and lookups may happen while other statics are built or torn down.
Registry& TheRegistry() {
    // Built on the first call, so registrars in other source files may run before this file's own
    // statics.
    static Registry* registry = new Registry();
    return *registry;
}

} // namespace

bool EnumInfo::TryParse(std::string_view text, int64_t& out) const {
    for (auto& [n, v] : values)
        if (n == text) {
            out = v;
            return true;
        }
    return false;
}

// When two names share a value the first listed wins: with {"None", 0}, {"Empty", 0}, NameOf(0)
// gives "None".
const std::string* EnumInfo::NameOf(int64_t value) const {
    for (auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

// Compares addresses, which works because Storage holds one TypeInfo per C++ type. A type counts
// as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->BaseType())
        if (t == &other) return true;
    return false;
}

// The most derived match wins, so a field hides a base field of the same name. Callers need
// `declaring` because the field's address function expects that type's subobject; it is left
// untouched when nothing is found.
const FieldInfo* TypeInfo::FindField(std::string_view name, const TypeInfo** declaring) const {
    for (const TypeInfo* t = this; t; t = t->BaseType())
        for (const FieldInfo& f : t->_fields)
            if (f.name == name) {
                if (declaring) *declaring = t;
                return &f;
            }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name, const TypeInfo** declaring) const {
    for (const TypeInfo* t = this; t; t = t->BaseType())
        for (const MethodInfo& m : t->_methods)
            if (m.name == name) {
                if (declaring) *declaring = t;
                return &m;
            }
    return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const TypeInfo&, const FieldInfo&)>& fn) const {
    if (const TypeInfo* base = BaseType()) base->ForEachField(fn);
    for (const FieldInfo& f : _fields)
        fn(*this, f);
}

std::unique_ptr<Object> TypeInfo::CreateObject() const {
    if (!_isObject || !_create) return nullptr;
    // _create returned an Object* as void*, so it must be cast back to exactly Object*.
    return std::unique_ptr<Object>(static_cast<Object*>(_create()));
}

void TypeRegistry::Add(TypeInfo& type) {
    auto& r = TheRegistry();
    auto [it, inserted] = r.byName.emplace(type.Name(), &type);
    // Adding the same TypeInfo again is accepted. A different one under a taken name throws before
    // byType is touched.
    if (!inserted && it->second != &type)
        throw ReflectionError("type name '" + type.Name() + "' is registered twice");
    r.byType[type.CppType()] = &type;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

// Matches the exact type only; an unregistered derived class does not fall back to its base.
const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& r = TheRegistry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

void TypeRegistry::ForEach(const std::function<void(const TypeInfo&)>& fn) {
    for (auto& [name, type] : TheRegistry().byName)
        fn(*type);
}

void TypeRegistry::AddEnum(const EnumInfo& info, std::type_index type) {
    TheRegistry().enums[type] = std::make_unique<EnumInfo>(info);
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) {
    auto& enums = TheRegistry().enums;
    auto it = enums.find(type);
    return it == enums.end() ? nullptr : it->second.get();
}

namespace reflection {

// Defined here because MakeBasic needs complete types and the header only forward-declares the
// maths ones.
#define QUORVEL_PRIMITIVE_FIELD(T, KIND, NAME)                                                               \
    const FieldType& FieldTypeOf<T>::Get() {                                                                 \
        static const FieldType f = MakeBasic<T>(FieldKind::KIND, NAME);                                      \
        return f;                                                                                            \
    }
QUORVEL_PRIMITIVE_FIELD(bool, Bool, "bool")
QUORVEL_PRIMITIVE_FIELD(int, Int, "int")
QUORVEL_PRIMITIVE_FIELD(int64_t, Int64, "long")
QUORVEL_PRIMITIVE_FIELD(float, Float, "float")
QUORVEL_PRIMITIVE_FIELD(double, Double, "double")
QUORVEL_PRIMITIVE_FIELD(std::string, String, "string")
QUORVEL_PRIMITIVE_FIELD(Vector2, Vector2, "Vector2")
QUORVEL_PRIMITIVE_FIELD(Vector3, Vector3, "Vector3")
QUORVEL_PRIMITIVE_FIELD(Vector4, Vector4, "Vector4")
QUORVEL_PRIMITIVE_FIELD(Quaternion, Quaternion, "Quaternion")
QUORVEL_PRIMITIVE_FIELD(Color, Color, "Color")
QUORVEL_PRIMITIVE_FIELD(AnimationCurve, Curve, "AnimationCurve")
QUORVEL_PRIMITIVE_FIELD(LayerMask, LayerMask, "LayerMask")
#undef QUORVEL_PRIMITIVE_FIELD

} // namespace reflection
} // namespace engine
