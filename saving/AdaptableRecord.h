// How a record of an adaptable save (an AdaptableClass) meets the serializer: its fields are
// declared once, each with the value it takes when a file lacks it, and reading starts from those
// defaults and overwrites only what the file holds. A member added after a file was written can
// therefore never make that file unreadable.
//
//     SaveCore::AddRecords([](engine::nrbf::TypeRegistry& r) {
//         AdaptableRecord<StatSave>({r.GameLibrary(),
//         "Game.Scripts.Runtime.Characters.Stats.StatsSave+StatSave"})
//             .Field<&StatSave::level>("level", AdaptedValueAttribute(1))
//             .Register(r);
//     });
#pragma once

#include "engine/nrbf/TypeRegistry.h"
#include "saving/AdaptableSave.h"
#include "saving/SaveError.h"

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvel::Runtime::Saving {

// The value a field takes before a file is read: a bool, an int, a float, a string or any object.
struct AdaptedValueAttribute {
    std::any value;
    explicit AdaptedValueAttribute(bool v) : value(v) {}
    explicit AdaptedValueAttribute(int v) : value(static_cast<int32_t>(v)) {}
    explicit AdaptedValueAttribute(float v) : value(v) {}
    explicit AdaptedValueAttribute(const char* v) : value(std::string(v)) {}
    explicit AdaptedValueAttribute(std::string v) : value(std::move(v)) {}
    explicit AdaptedValueAttribute(std::any v) : value(std::move(v)) {}
};

// Names the field that receives a member's value (a field's, a method's result) as its default.
struct AdaptedValueProviderAttribute {
    std::string targetFieldName;
};

namespace detail {
template <typename P> struct MemberOf;
template <typename C, typename M> struct MemberOf<M C::*> {
    using Class = C;
    using Type = M;
};

// A default given as another type than the field holds, where a number converts without loss.
template <typename M> bool AdaptTo(const std::any& from, M& out) {
    if (const M* same = std::any_cast<M>(&from)) {
        out = *same;
        return true;
    }
    if constexpr (std::is_floating_point_v<M>) {
        if (const int32_t* i = std::any_cast<int32_t>(&from)) {
            out = static_cast<M>(*i);
            return true;
        }
    } else if constexpr (std::is_integral_v<M> && !std::is_same_v<M, bool>) {
        if (const int32_t* i = std::any_cast<int32_t>(&from); i && std::in_range<M>(*i)) {
            out = static_cast<M>(*i);
            return true;
        }
    }
    return false;
}
} // namespace detail

template <typename T> class AdaptableRecord {
public:
    explicit AdaptableRecord(engine::nrbf::TypeKey key,
                             engine::nrbf::TypeKind kind = engine::nrbf::TypeKind::ReferenceType)
        : _key(std::move(key)), _kind(kind) {}

    // A field whose default is the one its C++ type declares (its member initialiser).
    template <auto F> AdaptableRecord& Field(std::string name) {
        using M = typename detail::MemberOf<decltype(F)>::Type;
        FieldInfo info;
        info.name = name;
        info.type = [](const engine::nrbf::TypeRegistry& r) { return r.TypeOf<M>(); };
        info.write = [name](const T& record, engine::nrbf::ClassWriter& w) { w.Set(name, record.*F); };
        info.read = [name](const engine::nrbf::ClassReader& reader, T& record) {
            reader.TryGet<M>(name, record.*F);
        };
        info.assign = [](T& record, const std::any& value) { return detail::AdaptTo<M>(value, record.*F); };
        _fields.push_back(std::move(info));
        return *this;
    }

    // A field that takes `adapted` before a file is read.
    template <auto F> AdaptableRecord& Field(std::string name, AdaptedValueAttribute adapted) {
        using M = typename detail::MemberOf<decltype(F)>::Type;
        M value{};
        if (!detail::AdaptTo<M>(adapted.value, value))
            throw SaveError("The adapted value of " + _key.typeName + "." + name + " has the wrong type");
        Field<F>(name);
        _fields.back().adapt = [value](T& record) { record.*F = value; };
        return *this;
    }

    // A member (a field, or a method called without arguments) whose value becomes the default of
    // the field the attribute names. Any other member fails with "Wrong member type" when applied.
    template <auto P> AdaptableRecord& Provider(std::string name, AdaptedValueProviderAttribute provider) {
        ProviderInfo info;
        info.name = std::move(name);
        info.target = std::move(provider.targetFieldName);
        using Pointer = decltype(P);
        if constexpr (std::is_member_object_pointer_v<Pointer>) {
            info.read = [](T& record) { return std::any(record.*P); };
        } else if constexpr (std::is_member_function_pointer_v<Pointer> && std::is_invocable_v<Pointer, T&>) {
            info.read = [](T& record) { return std::any((record.*P)()); };
        } else {
            info.read = [](T&) -> std::any { throw SaveError("Wrong member type"); };
        }
        _providers.push_back(std::move(info));
        return *this;
    }

    // Puts every declared default in place: adapted values first, then what the providers give.
    void SetDefaultValue(T& record) const {
        for (const FieldInfo& f : _fields)
            if (f.adapt) f.adapt(record);
        for (const ProviderInfo& p : _providers) {
            const std::any value = p.read(record);
            const FieldInfo* target = Find(p.target);
            if (target == nullptr)
                throw SaveError("The provider " + p.name + " of " + _key.typeName + " names no field " +
                                p.target);
            if (!target->assign(record, value))
                throw SaveError("The provider " + p.name + " of " + _key.typeName + " gives " + p.target +
                                " a value of another type");
        }
    }

    void Register(engine::nrbf::TypeRegistry& registry) const {
        std::vector<engine::nrbf::MemberInfo> members;
        for (const FieldInfo& f : _fields)
            members.push_back({f.name, f.type(registry)});
        registry.Register<T>(
            _key, std::move(members),
            [fields = _fields](const T& record, engine::nrbf::ClassWriter& w) {
                for (const FieldInfo& f : fields)
                    f.write(record, w);
            },
            [self = *this](const engine::nrbf::ClassReader& reader, T& record) {
                self.SetDefaultValue(record);
                for (const FieldInfo& f : self._fields)
                    f.read(reader, record);
            },
            _kind);
    }

private:
    struct FieldInfo {
        std::string name;
        std::function<engine::nrbf::MemberType(const engine::nrbf::TypeRegistry&)> type;
        std::function<void(const T&, engine::nrbf::ClassWriter&)> write;
        std::function<void(const engine::nrbf::ClassReader&, T&)> read;
        std::function<bool(T&, const std::any&)> assign;
        std::function<void(T&)> adapt;
    };
    struct ProviderInfo {
        std::string name;
        std::string target;
        std::function<std::any(T&)> read;
    };

    const FieldInfo* Find(const std::string& name) const {
        for (const FieldInfo& f : _fields)
            if (f.name == name) return &f;
        return nullptr;
    }

    engine::nrbf::TypeKey _key;
    engine::nrbf::TypeKind _kind;
    std::vector<FieldInfo> _fields;
    std::vector<ProviderInfo> _providers;
};

} // namespace quorvel::Runtime::Saving
