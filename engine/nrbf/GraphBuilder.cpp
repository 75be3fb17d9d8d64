#include "engine/nrbf/GraphBuilder.h"

#include "engine/nrbf/GraphError.h"
#include "engine/nrbf/TypeRegistry.h"

namespace engine::nrbf {

namespace {

constexpr int MAX_DEPTH = 256;

template <class... T> struct BuiltIns {
    static bool TryAdd(GraphBuilder& builder, const std::any& value, Value& out) {
        return (TryOne<T>(builder, value, out) || ...);
    }
    template <class U> static bool TryOne(GraphBuilder& builder, const std::any& value, Value& out) {
        if (value.type() == typeid(U)) {
            out = builder.Add(std::any_cast<const U&>(value));
            return true;
        }
        if (value.type() == typeid(std::vector<U>)) {
            out = builder.Add(std::any_cast<const std::vector<U>&>(value));
            return true;
        }
        return false;
    }
};

using AllBuiltIns = BuiltIns<bool, std::uint8_t, std::int8_t, char16_t, std::int16_t, std::uint16_t,
                             std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double,
                             DecimalNumber, std::string, Value, std::any>;

} // namespace

std::size_t ClassWriter::Index(std::string_view member) const {
    const int index = info_.MemberIndex(member);
    if (index < 0) throw GraphError("class " + info_.name + " declares no member " + std::string(member));
    return static_cast<std::size_t>(index);
}

Value GraphBuilder::AddAny(const std::any& value) {
    if (!value.has_value()) return Value();
    Value out;
    if (AllBuiltIns::TryAdd(*this, value, out)) return out;
    if (const TypeRegistration* r = registry_.FindByType(value.type())) return r->writeAny(*this, value);
    if (const TypeRegistration* r = registry_.FindByVectorType(value.type()))
        return r->writeAnyVector(*this, value);
    throw GraphError(std::string("a boxed value of the unregistered C++ type ") + value.type().name());
}

Value GraphBuilder::AddRegistered(std::type_index type, const void* object) {
    const TypeRegistration* r = registry_.FindByType(type);
    if (r == nullptr) throw GraphError(std::string("the C++ type ") + type.name() + " is not registered");
    if (++depth_ > MAX_DEPTH) throw GraphError("values nested deeper than " + std::to_string(MAX_DEPTH));
    const std::size_t index = reinterpret_cast<std::size_t>(r);
    auto cached = classes_.find(index);
    if (cached == classes_.end()) {
        cached =
            classes_
                .emplace(index, graph_.AddClass(ClassInfo{r->key.library, r->key.typeName, r->members, true}))
                .first;
    }
    // The class is copied: converting the members may add classes to the graph and move its list.
    const ClassInfo info = graph_.ClassAt(cached->second);
    std::vector<Value> values(info.members.size());
    ClassWriter writer(*this, info, values);
    r->write(object, writer);
    --depth_;
    return graph_.AddInstance(cached->second, std::move(values), r->kind == TypeKind::ValueType);
}

MemberType GraphBuilder::RegisteredType(std::type_index type) const {
    const TypeRegistration* r = registry_.FindByType(type);
    if (r == nullptr) throw GraphError(std::string("the C++ type ") + type.name() + " is not registered");
    if (r->key.library.empty()) return MemberType::SystemClass(r->key.typeName);
    return MemberType::Class(r->key.typeName, r->key.library);
}

MemberType GraphBuilder::ArrayOfRegistered(const MemberType& element) {
    MemberType array = element;
    array.className += "[]";
    return array;
}

} // namespace engine::nrbf
