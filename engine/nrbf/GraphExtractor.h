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
    const ClassInfo& Info() const { return info_; }
    bool Has(std::string_view member) const { return info_.MemberIndex(member) >= 0; }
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
    GraphExtractor& Extractor() const { return extractor_; }

private:
    friend class GraphExtractor;
    template <class T> T GetAt(std::size_t index, std::string_view member) const;
    [[noreturn]] void NoMember(std::string_view member) const;
    // Members are mostly read in their declared order: the search starts after the last one.
    int Find(std::string_view member) const {
        const int index = info_.MemberIndex(member, next_);
        if (index >= 0) next_ = static_cast<std::size_t>(index) + 1;
        return index;
    }
    ClassReader(GraphExtractor& extractor, const ClassInfo& info, const ClassObject& object)
        : extractor_(extractor), info_(info), object_(object) {}

    GraphExtractor& extractor_;
    const ClassInfo& info_;
    const ClassObject& object_;
    mutable std::size_t next_ = 0;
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

    template <class T> T Get(Value value) {
        Charge(VALUE_COST);
        if constexpr (std::is_same_v<T, Value>) {
            return value;
        } else if constexpr (detail::IS_PRIMITIVE<T>) {
            return detail::PrimitiveFrom<T>(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            const std::string_view text = graph_.AsString(value);
            Charge(text.size());
            return std::string(text);
        } else if constexpr (std::is_same_v<T, std::any>) {
            return GetAny(value);
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            const ArrayObject& array = graph_.AsArray(value);
            T out;
            out.reserve(array.elements.size());
            Enter();
            for (Value element : array.elements) {
                if constexpr (IS_REGISTERED<E>) {
                    // Records are read straight into their element.
                    Charge(VALUE_COST);
                    GetRegistered(typeid(E), element, &out.emplace_back());
                } else {
                    out.push_back(Get<E>(element));
                }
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
    const Graph& GetGraph() const { return graph_; }
    const TypeRegistry& Registry() const { return registry_; }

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
    void GetRegistered(std::type_index type, Value value, void* out);
    const TypeRegistration& Bound(ClassId classId);
    void Enter();
    void Leave() { --depth_; }
    void Charge(std::size_t bytes) {
        if (bytes > budget_) OverBudget();
        budget_ -= bytes;
    }
    [[noreturn]] void OverBudget() const;

    const TypeRegistry& registry_;
    const Graph& graph_;
    int depth_ = 0;
    std::size_t budget_ = 0;
    std::size_t limit_ = 0;
    // By class of the graph; null until first bound.
    std::vector<const TypeRegistration*> bound_;
    const char* lastType_ = nullptr;
    const TypeRegistration* lastRegistration_ = nullptr;
    // Slots referring to each object, counted up to 2.
    std::vector<std::uint8_t> references_;
    // Every shared object is turned into a value once; reaching it again copies that value.
    std::unordered_map<ObjectId, Extracted> extracted_;
};

template <class T> T ClassReader::Get(std::string_view member) const {
    const int index = Find(member);
    if (index < 0) NoMember(member);
    return GetAt<T>(static_cast<std::size_t>(index), member);
}

template <class T> T ClassReader::GetAt(std::size_t index, std::string_view member) const {
    try {
        return extractor_.Get<T>(object_.values[index]);
    } catch (const GraphError& e) {
        throw GraphError(info_.name + "." + std::string(member) + ": " + e.what());
    }
}

} // namespace engine::nrbf
