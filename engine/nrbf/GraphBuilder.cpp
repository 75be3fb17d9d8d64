/*
 * Turns C++ values whose type is known only at run time into graph values. AddAny picks a handler
 * by the type a std::any holds, and AddRegistered runs a registered conversion through a
 * ClassWriter; that conversion can come back into the builder for nested values. Nested objects
 * therefore enter the graph before the one holding them. Class ids are kept per builder, which
 * ties it to one graph.
 */
#include "engine/nrbf/GraphBuilder.h"

#include "engine/nrbf/GraphError.h"
#include "engine/nrbf/TypeRegistry.h"
#include "engine/nrbf/TypeTable.h"

namespace engine::nrbf {

namespace {

constexpr int MAX_DEPTH = 256;

using AddFn = Value (*)(GraphBuilder&, const std::any&);

template <class U> struct AddAs {
    static Value Call(GraphBuilder& builder, const std::any& value) {
        return builder.Add(std::any_cast<const U&>(value));
    }
};

const TypeTable<AddFn>& BuiltIns() {
    static const auto table = detail::BoxableBuiltIns<AddFn, AddAs>();
    return table;
}

} // namespace

void ClassWriter::NoMember(std::string_view member) const {
    throw GraphError("class " + _className + " declares no member " + std::string(member));
}
const TypeRegistration* RecentRegistrations::Find(const TypeRegistry& registry, std::type_index type) {
    if (const TypeRegistration* cached = Peek(type)) return cached;
    const TypeRegistration* r = registry.FindByType(type);
    // The slots are reused in turn, so a fifth type replaces the first. Unregistered types are not
    // kept and reach the registry every time.
    if (r != nullptr) _recent[_next++ % std::size(_recent)] = {type.name(), r};
    return r;
}

const TypeRegistration* GraphBuilder::Registered(std::type_index type) const {
    return _recent.Find(_registry, type);
}

Value GraphBuilder::AddAny(const std::any& value) {
    if (!value.has_value()) return Value();
    // The cache goes first because a miss costs just four pointer comparisons, less than the table
    // lookups below.
    if (const TypeRegistration* r = _recent.Peek(value.type())) return r->writeAny(*this, value);
    if (const AddFn* builtIn = BuiltIns().Find(value.type())) return (*builtIn)(*this, value);
    if (const TypeRegistration* r = Registered(value.type())) return r->writeAny(*this, value);
    if (const TypeRegistration* r = _registry.FindByVectorType(value.type()))
        return r->writeAnyVector(*this, value);
    throw GraphError(std::string("a boxed value of the unregistered C++ type ") + value.type().name());
}

Value GraphBuilder::AddRegistered(std::type_index type, const void* object) {
    const TypeRegistration* r = Registered(type);
    if (r == nullptr) throw GraphError(std::string("the C++ type ") + type.name() + " is not registered");
    // Counts registered objects still being converted: 256 may be open at once, and the next one
    // throws before recursion can exhaust the stack.
    if (++_depth > MAX_DEPTH) throw GraphError("values nested deeper than " + std::to_string(MAX_DEPTH));
    // One class per registration and graph; nested conversions below may add more.
    ClassId classId = 0;
    const auto cached = _classes.find(reinterpret_cast<std::size_t>(r));
    if (cached != _classes.end()) {
        classId = cached->second;
    } else {
        classId = _graph.AddClass(ClassInfo{r->key.library, r->key.typeName, r->members, true});
        // Stored before Write runs, so a record that nests its own type finds this id instead of
        // adding the class again.
        _classes.emplace(reinterpret_cast<std::size_t>(r), classId);
    }
    // The registration, not the graph, names the members: the graph's class list may grow meanwhile.
    ValueList values(r->members.size());
    // Members the conversion does not set stay null.
    ClassWriter writer(*this, r->key.typeName, r->members, values);
    r->Write(object, writer);
    --_depth;
    return _graph.AddInstance(classId, std::move(values), r->kind == TypeKind::ValueType);
}

MemberType GraphBuilder::RegisteredType(std::type_index type) const {
    const TypeRegistration* r = Registered(type);
    if (r == nullptr) throw GraphError(std::string("the C++ type ") + type.name() + " is not registered");
    if (r->key.library.empty()) return MemberType::SystemClass(r->key.typeName);
    return MemberType::Class(r->key.typeName, r->key.library);
}

// Just the name changes, so "Foo" becomes "Foo[]" and a further level "Foo[][]", with the
// element's library kept.
MemberType GraphBuilder::ArrayOfRegistered(const MemberType& element) {
    MemberType array = element;
    array.className += "[]";
    return array;
}

} // namespace engine::nrbf
