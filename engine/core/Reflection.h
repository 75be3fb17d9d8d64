// Reflection of the types content can name: components, assets and plain records. Each type
// registers once its content name, base type, serialized fields and the methods that content
// events may call:
//
//     QUORVEL_TYPE(Health) {
//         type.Base<engine::Behaviour>()
//             .Field<&Health::_maxHealth>("_maxHealth")
//             .Method<&Health::Heal>("Heal");
//     }
//
// Where a registration goes: a class with a .cpp registers at the end of that .cpp, next to its
// code. What has no .cpp of its own (a template's instantiations such as DataObject<float>, and
// the records and enums of header-only classes) registers in the one Registrations.cpp of the
// folder that needs it. A template gives its instantiations a static RegisterFields(type) to
// call from there.
//
// Field values are described by FieldType (a kind plus type-erased operations) so the content
// reader, the copier behind Instantiate and the editor-style events can work on any field
// without knowing its C++ type.
#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class TypeInfo;
class AnimationCurve;
struct Vector2;
struct Vector3;
struct Vector4;
struct Quaternion;
struct Color;
struct LayerMask;

enum class FieldKind {
    Bool,
    Int,
    Int64,
    Float,
    Double,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Curve,
    LayerMask,
    Reference, // Ref<T> to a game object, component or asset
    List,      // std::vector<T>
    Record,    // a registered plain struct, read field by field
    Custom,    // a type with its own reader (registered by the module that owns it)
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
    bool TryParse(std::string_view text, int64_t& out) const; // case-sensitive name
    const std::string* NameOf(int64_t value) const;
};

struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string name; // for messages: "int", "Vector3", "list of Ref<Transform>", …
    std::type_index cppType = typeid(void);
    void (*copy)(void* dst, const void* src) = nullptr;
    void* (*create)() = nullptr; // a default value, to be freed with destroy
    void (*destroy)(void* value) = nullptr;

    // Enum
    const EnumInfo* (*enumInfo)() = nullptr; // looked up late: enums may register after use
    int64_t (*getInt)(const void* value) = nullptr;
    void (*setInt)(void* value, int64_t v) = nullptr;
    // Reference
    const TypeInfo* (*target)() = nullptr;
    Object* (*getRef)(const void* value) = nullptr;
    bool (*setRef)(void* value, Object* object) = nullptr; // false when the object is not a target
    // List
    const FieldType* element = nullptr;
    size_t (*size)(const void* list) = nullptr;
    void (*resize)(void* list, size_t n) = nullptr;
    void* (*at)(void* list, size_t index) = nullptr;
    // Record
    const TypeInfo* (*record)() = nullptr;
    // Custom: a name the owning module's reader is registered under, and how a copy of a tree
    // points the value's references into the copy.
    std::string customReader;
    void (*remap)(void* value, const std::function<Object*(Object*)>& map) = nullptr;
};

struct FieldInfo {
    std::string name;
    const FieldType* type;
    void* (*address)(void* self); // self: the declaring type's subobject
};

namespace reflection {
template <typename T> TypeInfo& Begin(const char* name);
template <typename T> void DescribeUnregistered(TypeInfo& type, std::string name);
} // namespace reflection

struct MethodInfo {
    std::string name;
    const FieldType* argument; // null: takes no argument
    // `arg` points at a value of `argument`'s type, or is null for a method without one.
    void (*invoke)(void* self, const void* arg);
};

class TypeInfo {
public:
    const std::string& Name() const { return _name; }
    const TypeInfo* BaseType() const { return _base ? _base() : nullptr; }
    bool IsObject() const { return _isObject; }
    bool IsAbstract() const { return !_create; }
    bool IsA(const TypeInfo& other) const;
    std::type_index CppType() const { return _cppType; }

    const std::vector<FieldInfo>& OwnFields() const { return _fields; }
    const std::vector<MethodInfo>& OwnMethods() const { return _methods; }
    // Searches this type and then its bases.
    const FieldInfo* FindField(std::string_view name, const TypeInfo** declaring = nullptr) const;
    const MethodInfo* FindMethod(std::string_view name, const TypeInfo** declaring = nullptr) const;
    // Every field, base types first, with the type that declares it.
    void ForEachField(const std::function<void(const TypeInfo& declaring, const FieldInfo&)>& fn) const;

    // A new default instance (objects: a component or asset not yet attached anywhere).
    std::unique_ptr<Object> CreateObject() const;
    void* CreateRecord() const { return _create ? _create() : nullptr; }
    // From an object of this type (or derived) to the subobject that this type's fields address.
    void* Self(Object& object) const { return _fromObject(&object); }
    void* Self(void* record) const { return record; }
    const FieldType& AsFieldType() const { return *_asField; }

    // Registration, chained.
    template <typename B> TypeInfo& Base();
    template <auto Member> TypeInfo& Field(std::string name);
    template <auto Method> TypeInfo& Method(std::string name);

private:
    template <typename T> friend TypeInfo& reflection::Begin(const char* name);
    template <typename T> friend void reflection::DescribeUnregistered(TypeInfo& type, std::string name);

    std::string _name;
    const TypeInfo* (*_base)() = nullptr;
    bool _isObject = false;
    std::type_index _cppType = typeid(void);
    void* (*_create)() = nullptr;
    void* (*_fromObject)(Object*) = nullptr;
    Object* (*_toObject)(void*) = nullptr;
    const FieldType* _asField = nullptr;
    std::vector<FieldInfo> _fields;
    std::vector<MethodInfo> _methods;
};

class TypeRegistry {
public:
    static void Add(TypeInfo& type);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Of(const Object& object) { return Find(typeid(object)); }
    static void ForEach(const std::function<void(const TypeInfo&)>& fn);
    static void AddEnum(const EnumInfo& info, std::type_index type);
    static const EnumInfo* FindEnum(std::type_index type);
};

// Thrown by registration misuse and by field operations on mismatched values.
class ReflectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace reflection {

template <typename T> TypeInfo& Storage() {
    static TypeInfo info;
    return info;
}
template <typename T> const TypeInfo* TypeOf() {
    return &Storage<T>();
}

template <typename T>
struct FieldTypeOf; // specialised for every supported value type below and in reflection.cpp

template <typename T> const FieldType& FieldTypeFor() {
    return FieldTypeOf<std::remove_cv_t<T>>::Get();
}

template <typename T> void CopyValue(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}
template <typename T> void* CreateValue() {
    return new T();
}
template <typename T> void DestroyValue(void* v) {
    delete static_cast<T*>(v);
}

template <typename T> FieldType MakeBasic(FieldKind kind, std::string name) {
    FieldType f;
    f.kind = kind;
    f.name = std::move(name);
    f.cppType = typeid(T);
    f.copy = &CopyValue<T>;
    f.create = &CreateValue<T>;
    f.destroy = &DestroyValue<T>;
    return f;
}

#define QUORVEL_PRIMITIVE_FIELD(T, KIND)                                                                     \
    template <> struct FieldTypeOf<T> { static const FieldType& Get(); };
QUORVEL_PRIMITIVE_FIELD(bool, Bool)
QUORVEL_PRIMITIVE_FIELD(int, Int)
QUORVEL_PRIMITIVE_FIELD(int64_t, Int64)
QUORVEL_PRIMITIVE_FIELD(float, Float)
QUORVEL_PRIMITIVE_FIELD(double, Double)
QUORVEL_PRIMITIVE_FIELD(std::string, String)
QUORVEL_PRIMITIVE_FIELD(Vector2, Vector2)
QUORVEL_PRIMITIVE_FIELD(Vector3, Vector3)
QUORVEL_PRIMITIVE_FIELD(Vector4, Vector4)
QUORVEL_PRIMITIVE_FIELD(Quaternion, Quaternion)
QUORVEL_PRIMITIVE_FIELD(Color, Color)
QUORVEL_PRIMITIVE_FIELD(AnimationCurve, Curve)
QUORVEL_PRIMITIVE_FIELD(LayerMask, LayerMask)
#undef QUORVEL_PRIMITIVE_FIELD

template <typename T>
requires std::is_enum_v<T>
struct FieldTypeOf<T> {
    static const FieldType& Get() {
        static const FieldType f = [] {
            FieldType t = MakeBasic<T>(FieldKind::Enum, "enum");
            t.enumInfo = [] { return TypeRegistry::FindEnum(typeid(T)); };
            t.getInt = [](const void* v) { return static_cast<int64_t>(*static_cast<const T*>(v)); };
            t.setInt = [](void* v, int64_t i) { *static_cast<T*>(v) = static_cast<T>(i); };
            return t;
        }();
        return f;
    }
};

template <typename T> struct FieldTypeOf<Ref<T>> {
    static const FieldType& Get() {
        static const FieldType f = [] {
            FieldType t = MakeBasic<Ref<T>>(FieldKind::Reference, "reference");
            t.target = &TypeOf<T>;
            t.getRef = [](const void* v) -> Object* { return static_cast<const Ref<T>*>(v)->Get(); };
            t.setRef = [](void* v, Object* o) {
                if (!o) {
                    *static_cast<Ref<T>*>(v) = Ref<T>();
                    return true;
                }
                T* typed = dynamic_cast<T*>(o);
                if (!typed) return false;
                *static_cast<Ref<T>*>(v) = Ref<T>(typed);
                return true;
            };
            return t;
        }();
        return f;
    }
};

template <typename T> struct FieldTypeOf<std::vector<T>> {
    static const FieldType& Get() {
        static const FieldType f = [] {
            FieldType t = MakeBasic<std::vector<T>>(FieldKind::List, "list");
            t.element = &FieldTypeFor<T>();
            t.size = [](const void* l) { return static_cast<const std::vector<T>*>(l)->size(); };
            t.resize = [](void* l, size_t n) { static_cast<std::vector<T>*>(l)->resize(n); };
            t.at = [](void* l, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(l))[i]; };
            return t;
        }();
        return f;
    }
};

// Plain structs registered with QUORVEL_TYPE are records.
template <typename T>
requires(std::is_class_v<T> && !std::is_base_of_v<Object, T>) struct FieldTypeOf<T> {
    static const FieldType& Get() {
        static const FieldType f = [] {
            FieldType t = MakeBasic<T>(FieldKind::Record, "record");
            t.record = &TypeOf<T>;
            return t;
        }();
        return f;
    }
};

template <typename> struct MemberTraits;
template <typename C, typename V> struct MemberTraits<V C::*> {
    using Class = C;
    using Value = V;
};
template <typename> struct MethodTraits;
template <typename C> struct MethodTraits<void (C::*)()> {
    using Class = C;
    using Arg = void;
};
template <typename C, typename A> struct MethodTraits<void (C::*)(A)> {
    using Class = C;
    using Arg = std::remove_cvref_t<A>;
};

struct Registrar {
    explicit Registrar(void (*fn)()) { fn(); }
};

template <typename T> struct Registration { static void Register(TypeInfo& type); };

template <typename T> TypeInfo& Begin(const char* name) {
    TypeInfo& type = Storage<T>();
    type._name = name;
    type._cppType = typeid(T);
    type._isObject = std::is_base_of_v<Object, T>;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        if constexpr (std::is_base_of_v<Object, T>)
            type._create = [] { return static_cast<void*>(static_cast<Object*>(new T())); };
        else
            type._create = [] { return static_cast<void*>(new T()); };
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        type._fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
        type._toObject = [](void* p) -> Object* { return static_cast<T*>(p); };
    } else {
        type._asField = &FieldTypeFor<T>();
    }
    TypeRegistry::Add(type);
    return type;
}

// A record described on first use instead of registered (each instantiation of a template such as
// Optional<T>): gives it what no registration did. Its fields are added with Field as usual.
template <typename T> void DescribeUnregistered(TypeInfo& type, std::string name) {
    if (type._name.empty()) type._name = std::move(name);
    if (!type._create) type._create = [] { return static_cast<void*>(new T()); };
    type._cppType = typeid(T);
    if (!type._asField) type._asField = &FieldTypeFor<T>();
}

} // namespace reflection

template <typename B> TypeInfo& TypeInfo::Base() {
    _base = &reflection::TypeOf<B>;
    return *this;
}

template <auto Member> TypeInfo& TypeInfo::Field(std::string name) {
    using Traits = reflection::MemberTraits<decltype(Member)>;
    using C = typename Traits::Class;
    _fields.push_back(FieldInfo{std::move(name), &reflection::FieldTypeFor<typename Traits::Value>(),
                                [](void* self) -> void* { return &(static_cast<C*>(self)->*Member); }});
    return *this;
}

template <auto Fn> TypeInfo& TypeInfo::Method(std::string name) {
    using Traits = reflection::MethodTraits<decltype(Fn)>;
    using C = typename Traits::Class;
    using A = typename Traits::Arg;
    if constexpr (std::is_void_v<A>) {
        _methods.push_back(MethodInfo{std::move(name), nullptr,
                                      [](void* self, const void*) { (static_cast<C*>(self)->*Fn)(); }});
    } else {
        _methods.push_back(
            MethodInfo{std::move(name), &reflection::FieldTypeFor<A>(), [](void* self, const void* arg) {
                           (static_cast<C*>(self)->*Fn)(*static_cast<const A*>(arg));
                       }});
    }
    return *this;
}

} // namespace engine

#define QUORVEL_CONCAT_(a, b) a##b
#define QUORVEL_CONCAT(a, b) QUORVEL_CONCAT_(a, b)

// Registers `T` under its unqualified name; use at file scope, outside any namespace. The body
// receives `type` (the TypeInfo) to chain on. A class whose serialized fields are private puts
// QUORVEL_REFLECTED inside its body so the registration may name them.
#define QUORVEL_TYPE(T) QUORVEL_TYPE_NAMED(T, #T)
#define QUORVEL_TYPE_NAMED(T, NAME)                                                                          \
    template <> void ::engine::reflection::Registration<T>::Register(::engine::TypeInfo& type);              \
    static ::engine::reflection::Registrar QUORVEL_CONCAT(quorvelRegistrar_, __COUNTER__)(                   \
        [] { ::engine::reflection::Registration<T>::Register(::engine::reflection::Begin<T>(NAME)); });      \
    template <>                                                                                              \
    void ::engine::reflection::Registration<T>::Register([[maybe_unused]] ::engine::TypeInfo& type)

#define QUORVEL_REFLECTED template <typename> friend struct ::engine::reflection::Registration;

// Registers an enum's names for content: QUORVEL_ENUM(Team, {{"Player", 0}, {"Enemy", 1}}).
#define QUORVEL_ENUM(T, ...)                                                                                 \
    static ::engine::reflection::Registrar QUORVEL_CONCAT(quorvelEnum_, __COUNTER__)([] {                    \
        ::engine::TypeRegistry::AddEnum(::engine::EnumInfo{#T, __VA_ARGS__}, typeid(T));                     \
    })
