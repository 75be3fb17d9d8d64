// One pass that turns C++ values into graph values: primitives, std::string, std::any (boxed
// values), std::vector (arrays) and the class types registered in a TypeRegistry. ClassWriter is
// what a registered type's to-graph conversion fills, member by member.
#pragma once

#include "engine/nrbf/Graph.h"
#include "engine/nrbf/TypeTable.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

class TypeRegistry;
class GraphBuilder;
struct TypeRegistration;

// The last few types looked up in a registry: a file's records come in runs of one type, so this
// spares most hash lookups while turning values into records.
class RecentRegistrations {
public:
    const TypeRegistration* Find(const TypeRegistry& registry, std::type_index type);
    // Only what is cached; nullptr for a type not seen lately.
    const TypeRegistration* Peek(std::type_index type) const {
        for (const Recent& recent : _recent)
            if (recent.type == type.name()) return recent.registration;
        return nullptr;
    }

private:
    struct Recent {
        const char* type = nullptr;
        const TypeRegistration* registration = nullptr;
    };
    Recent _recent[4];
    std::size_t _next = 0;
};

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };
template <class T>
inline constexpr bool IS_PRIMITIVE =
    std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t> ||
    std::is_same_v<T, char16_t> || std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint16_t> ||
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, std::uint64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, DecimalNumber>;

template <class T> Value PrimitiveValue(const T& v) {
    if constexpr (std::is_same_v<T, bool>)
        return Value::Boolean(v);
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return Value::Byte(v);
    else if constexpr (std::is_same_v<T, std::int8_t>)
        return Value::SByte(v);
    else if constexpr (std::is_same_v<T, char16_t>)
        return Value::Char(v);
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return Value::Int16(v);
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return Value::UInt16(v);
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return Value::Int32(v);
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return Value::UInt32(v);
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return Value::Int64(v);
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return Value::UInt64(v);
    else if constexpr (std::is_same_v<T, float>)
        return Value::Single(v);
    else if constexpr (std::is_same_v<T, double>)
        return Value::Double(v);
    else
        return Value::Decimal(v);
}

template <class T> PrimitiveType PrimitiveOf() {
    return PrimitiveValue(T{}).Type();
}

template <class Fn, template <class> class Handler, class... T> TypeTable<Fn> TableOf() {
    TypeTable<Fn> table;
    ((table.Emplace(typeid(T), &Handler<T>::Call),
      table.Emplace(typeid(std::vector<T>), &Handler<std::vector<T>>::Call)),
     ...);
    return table;
}

// What a boxed value may hold without registration: primitives, strings, graph values, and
// vectors of them (arrays); each writer keeps its own handler per type.
template <class Fn, template <class> class Handler> TypeTable<Fn> BoxableBuiltIns() {
    return TableOf<Fn, Handler, bool, std::uint8_t, std::int8_t, char16_t, std::int16_t, std::uint16_t,
                   std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double, DecimalNumber,
                   std::string, Value, std::any>();
}
} // namespace detail

class TypedWriter;

class ClassWriter {
public:
    // Sets a member by name; the value is converted like GraphBuilder::Add does.
    template <class T> void Set(std::string_view member, const T& value);
    void SetValue(std::string_view member, Value value);
    // Only while building a graph: a conversion that asks for it is always run on the graph path.
    GraphBuilder& Builder();

private:
    friend class GraphBuilder;
    friend class TypedWriter;
    ClassWriter(GraphBuilder& builder, const std::string& className, const std::vector<MemberInfo>& members,
                ValueList& values)
        : _builder(&builder), _className(className), _members(members), _values(&values) {}
    // Straight to a stream: the values are kept in the writer's slots from `base` on; values that
    // are not copied must lie inside the record [record, record + recordSize).
    ClassWriter(TypedWriter& writer, const std::string& className, const std::vector<MemberInfo>& members,
                std::size_t base, const void* record, std::size_t recordSize)
        : _className(className), _members(members), _typed(&writer), _base(base),
          _record(static_cast<const char*>(record)), _recordSize(recordSize) {}
    // Members are mostly set in their declared order: the search starts after the last one.
    std::size_t Index(std::string_view member) {
        const std::size_t count = _members.size();
        if (_next < count && detail::SameName(_members[_next].name, member)) return _next++;
        for (std::size_t i = 0; i < count; ++i) {
            if (detail::SameName(_members[i].name, member)) {
                _next = i + 1;
                return i;
            }
        }
        NoMember(member);
    }
    [[noreturn]] void NoMember(std::string_view member) const;
    bool Inside(const void* value, std::size_t size) const {
        const auto at = reinterpret_cast<std::uintptr_t>(value);
        const auto begin = reinterpret_cast<std::uintptr_t>(_record);
        return at >= begin && size <= _recordSize && at - begin <= _recordSize - size;
    }

    GraphBuilder* _builder = nullptr;
    const std::string& _className;
    const std::vector<MemberInfo>& _members;
    ValueList* _values = nullptr;
    TypedWriter* _typed = nullptr;
    std::size_t _base = 0;
    const char* _record = nullptr;
    std::size_t _recordSize = 0;
    std::size_t _next = 0;
};

class GraphBuilder {
public:
    GraphBuilder(const TypeRegistry& registry, Graph& graph) : _registry(registry), _graph(graph) {}

    template <class T> Value Add(const T& value) {
        if constexpr (std::is_same_v<T, Value>) {
            return value;
        } else if constexpr (detail::IS_PRIMITIVE<T>) {
            return detail::PrimitiveValue(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return _graph.AddString(value);
        } else if constexpr (std::is_same_v<T, std::any>) {
            return AddAny(value);
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            std::vector<Value> elements;
            elements.reserve(value.size());
            // A record element is a few objects (the record, its strings, what it boxes).
            if constexpr (!detail::IS_PRIMITIVE<E>) {
                _graph.ReserveMoreObjects(3 * value.size() + 1);
                // and a key or name of a few dozen characters.
                _graph.ReserveText(32 * value.size());
            }
            for (const E& element : value)
                elements.push_back(Add(element));
            return _graph.AddArray(ArrayObject::Single(ElementType<E>(), std::move(elements)));
        } else {
            return AddRegistered(typeid(T), &value);
        }
    }

    // The declared type of a member or array element holding a T.
    template <class T> MemberType ElementType() const {
        if constexpr (detail::IS_PRIMITIVE<T>) {
            return MemberType::Primitive(detail::PrimitiveOf<T>());
        } else if constexpr (std::is_same_v<T, std::string>) {
            return MemberType::String();
        } else if constexpr (std::is_same_v<T, std::any> || std::is_same_v<T, Value>) {
            return MemberType::Object();
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            if constexpr (detail::IS_PRIMITIVE<E>)
                return MemberType::PrimitiveArray(detail::PrimitiveOf<E>());
            else if constexpr (std::is_same_v<E, std::string>)
                return MemberType::StringArray();
            else if constexpr (std::is_same_v<E, std::any> || std::is_same_v<E, Value>)
                return MemberType::ObjectArray();
            else
                return ArrayOfRegistered(ElementType<E>());
        } else {
            return RegisteredType(typeid(T));
        }
    }

    Value AddAny(const std::any& value);
    Graph& GetGraph() { return _graph; }
    const TypeRegistry& Registry() const { return _registry; }

private:
    Value AddRegistered(std::type_index type, const void* object);
    // The registration of a C++ type; a save holds a few types many times, so the last few are kept.
    const TypeRegistration* Registered(std::type_index type) const;
    MemberType RegisteredType(std::type_index type) const;
    static MemberType ArrayOfRegistered(const MemberType& element);

    const TypeRegistry& _registry;
    Graph& _graph;
    std::unordered_map<std::size_t, ClassId> _classes;
    mutable RecentRegistrations _recent;
    int _depth = 0;
};

} // namespace engine::nrbf
