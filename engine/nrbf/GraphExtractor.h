// One pass that turns graph values back into C++ values: the reverse of GraphBuilder. Classes are
// matched to registered types through the registry's binder; ClassReader is what a registered
// type's from-graph conversion reads its members from.
#pragma once

#include "engine/nrbf/GraphBuilder.h"
#include "engine/nrbf/GraphError.h"

#include <any>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

class TypeRegistry;
class GraphExtractor;
struct TypeRegistration;

namespace detail {
template <class T> T PrimitiveFrom(Value v) {
    if constexpr (std::is_same_v<T, bool>)
        return v.AsBoolean();
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return v.AsByte();
    else if constexpr (std::is_same_v<T, std::int8_t>)
        return v.AsSByte();
    else if constexpr (std::is_same_v<T, char16_t>)
        return v.AsChar();
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return v.AsInt16();
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return v.AsUInt16();
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return v.AsInt32();
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return v.AsUInt32();
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return v.AsInt64();
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return v.AsUInt64();
    else if constexpr (std::is_same_v<T, float>)
        return v.AsSingle();
    else if constexpr (std::is_same_v<T, double>)
        return v.AsDouble();
    else
        return v.AsDecimal();
}
} // namespace detail

class ClassReader {
public:
    const ClassInfo& Info() const { return _info; }
    bool Has(std::string_view member) const { return _info.MemberIndex(member) >= 0; }
    // The member's graph value; throws GraphError when the class has no such member.
    Value Raw(std::string_view member) const;
    template <class T> T Get(std::string_view member) const;
    // False, and out unchanged, when the file's class lacks the member (it predates it).
    template <class T> bool TryGet(std::string_view member, T& out) const {
        const int index = Find(member);
        if (index < 0) return false;
        out = GetAt<T>(static_cast<std::size_t>(index), member);
        return true;
    }
    std::any GetAny(std::string_view member) const { return Get<std::any>(member); }
    GraphExtractor& Extractor() const { return _extractor; }

private:
    friend class GraphExtractor;
    template <class T> T GetAt(std::size_t index, std::string_view member) const;
    [[noreturn]] void NoMember(std::string_view member) const;
    // Throws the error again, naming the member it came from; out of line, so that reading a
    // member stays small enough to inline.
    [[noreturn, gnu::cold, gnu::noinline]] void InMember(std::string_view member, const GraphError& e) const;
    // Members are mostly read in their declared order: the search starts after the last one.
    int Find(std::string_view member) const {
        const int index = _info.MemberIndex(member, _next);
        if (index >= 0) _next = static_cast<std::size_t>(index) + 1;
        return index;
    }
    ClassReader(GraphExtractor& extractor, const ClassInfo& info, const ClassObject& object)
        : _extractor(extractor), _info(info), _object(object) {}

    GraphExtractor& _extractor;
    const ClassInfo& _info;
    const ClassObject& _object;
    mutable std::size_t _next = 0;
};

class GraphExtractor {
public:
    // Deeper C++ values than this are refused; a cycle in the graph would otherwise never end.
    static constexpr int MAX_DEPTH = 256;

    // Bytes of C++ values a pass may produce per byte of graph (plus a floor): shared parts of a
    // graph reached again and again are refused past this instead of growing without bound.
    static constexpr std::size_t OUTPUT_PER_GRAPH_BYTE = 8;
    static constexpr std::size_t OUTPUT_FLOOR = std::size_t{1} << 20;

    GraphExtractor(const TypeRegistry& registry, const Graph& graph);
    // With the graph's slot counts already known (Reader::Read gives them), saving a pass over it.
    GraphExtractor(const TypeRegistry& registry, const Graph& graph, SlotCounts counts);

    template <class T> T Get(Value value) {
        Charge(VALUE_COST);
        if constexpr (std::is_same_v<T, Value>) {
            return value;
        } else if constexpr (detail::IS_PRIMITIVE<T>) {
            return detail::PrimitiveFrom<T>(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            const std::string_view text = _graph.AsString(value);
            Charge(text.size());
            return std::string(text);
        } else if constexpr (std::is_same_v<T, std::any>) {
            return GetAny(value);
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            const ArrayObject& array = _graph.AsArray(value);
            T out;
            out.reserve(array.elements.size());
            Enter();
            if constexpr (IS_REGISTERED<E>) {
                // Records are read straight into their element, the type looked up once.
                const TypeRegistration* r = array.elements.empty() ? nullptr : &Registration(typeid(E));
                for (Value element : array.elements) {
                    Charge(VALUE_COST);
                    ReadRecord(*r, element, &out.emplace_back());
                }
            } else {
                for (Value element : array.elements)
                    out.push_back(Get<E>(element));
            }
            Leave();
            return out;
        } else {
            T out{};
            GetRegistered(typeid(T), value, &out);
            return out;
        }
    }

    // Null gives an empty any, primitives their C++ type, strings std::string, arrays a vector of
    // their element type (std::any for object arrays), instances their registered type.
    std::any GetAny(Value value);
    const Graph& GetGraph() const { return _graph; }
    const TypeRegistry& Registry() const { return _registry; }

private:
    static constexpr std::size_t VALUE_COST = sizeof(Value);
    // A type the registry converts (not a primitive, string, boxed value, graph value or vector).
    template <class E>
    static constexpr bool IS_REGISTERED =
        !std::is_same_v<E, Value> && !detail::IS_PRIMITIVE<E> && !std::is_same_v<E, std::string> &&
        !std::is_same_v<E, std::any> && !detail::IsVector<E>::value;

    struct Extracted {
        std::any value;
        std::size_t cost;
    };

    std::any GetAnyObject(Value value);
    void GetRegistered(std::type_index type, Value value, void* out) {
        ReadRecord(Registration(type), value, out);
    }
    const TypeRegistration& Registration(std::type_index type);
    void ReadRecord(const TypeRegistration& r, Value value, void* out);
    const TypeRegistration& Bound(ClassId classId) {
        if (classId < _bound.size() && _bound[classId] != nullptr) return *_bound[classId];
        return Bind(classId);
    }
    const TypeRegistration& Bind(ClassId classId);
    void Enter() {
        if (++_depth > MAX_DEPTH) TooDeep();
    }
    [[noreturn]] void TooDeep() const;
    void Leave() { --_depth; }
    void Charge(std::size_t bytes) {
        if (bytes > _budget) OverBudget();
        _budget -= bytes;
    }
    [[noreturn]] void OverBudget() const;

    const TypeRegistry& _registry;
    const Graph& _graph;
    int _depth = 0;
    std::size_t _budget = 0;
    std::size_t _limit = 0;
    // By class of the graph; null until first bound.
    std::vector<const TypeRegistration*> _bound;
    const char* _lastType = nullptr;
    const TypeRegistration* _lastRegistration = nullptr;
    // Slots referring to each object, counted up to 2.
    std::vector<std::uint8_t> _references;
    // Every shared object is turned into a value once; reaching it again copies that value.
    std::unordered_map<ObjectId, Extracted> _extracted;
};

template <class T> T ClassReader::Get(std::string_view member) const {
    const int index = Find(member);
    if (index < 0) NoMember(member);
    return GetAt<T>(static_cast<std::size_t>(index), member);
}

template <class T> T ClassReader::GetAt(std::size_t index, std::string_view member) const {
    try {
        return _extractor.Get<T>(_object.values[index]);
    } catch (const GraphError& e) {
        InMember(member, e);
    }
}

} // namespace engine::nrbf
