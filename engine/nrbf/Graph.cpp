/*
 * Builds, checks and reads an object graph in which an object's id is its index in one list. A
 * class has to be added before its instances, because AddInstance looks it up to compare member
 * counts. AddString, AddInstance and AddArray test their input before storing it, then return a
 * Value for the new last object. Ids inside member and element values are not checked there, so a
 * slot may refer to an object added later.
 */
#include "engine/nrbf/Graph.h"

#include "engine/nrbf/GraphError.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace engine::nrbf {

namespace {

template <class T> std::string Shortest(T number) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

std::string PrimitiveText(Value v) {
    switch (v.Type()) {
    case PrimitiveType::Boolean:
        return v.AsBoolean() ? "true" : "false";
    case PrimitiveType::SByte:
        return std::to_string(v.AsSByte());
    case PrimitiveType::Int16:
        return std::to_string(v.AsInt16());
    case PrimitiveType::Int32:
        return std::to_string(v.AsInt32());
    case PrimitiveType::Int64:
    case PrimitiveType::TimeSpan:
        return std::to_string(static_cast<std::int64_t>(v.Bits()));
    case PrimitiveType::Single:
        return Shortest(v.AsSingle());
    case PrimitiveType::Double:
        return Shortest(v.AsDouble());
    case PrimitiveType::Decimal:
        return v.AsDecimal().ToString();
    default:
        return std::to_string(v.Bits());
    }
}

} // namespace

ValueList::ValueList(const std::vector<Value>& values) : ValueList(values.size()) {
    std::copy(values.begin(), values.end(), data());
}

ValueList::ValueList(const ValueList& other) : ValueList(other._size) {
    std::copy(other.begin(), other.end(), data());
}

ValueList& ValueList::operator=(const ValueList& other) {
    // The copy is finished in a temporary first, so a failed allocation leaves this list as it
    // was.
    if (this != &other) *this = ValueList(other);
    return *this;
}

ValueList& ValueList::operator=(ValueList&& other) noexcept {
    if (this == &other) return *this;
    // The heap pointer shares its storage with the in-place values, so the old block must be freed
    // before Take overwrites it.
    Release();
    Take(other);
    return *this;
}

ArrayObject ArrayObject::Single(MemberType elementType, std::vector<Value> elements) {
    ArrayObject array;
    array.elementType = std::move(elementType);
    // The length is read before the move below empties the vector.
    array.lengths = {static_cast<std::int32_t>(elements.size())};
    array.elements = std::move(elements);
    return array;
}

bool ArrayObject::HasOffsets() const {
    return shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
           shape == ArrayShape::RectangularOffset;
}

// Equal classes are not merged: adding the same info twice gives two ids, so a caller that wants
// one class keeps its id.
ClassId Graph::AddClass(ClassInfo info) {
    if (info.name.empty()) throw GraphError("a class needs a type name");
    _classes.push_back(std::move(info));
    return static_cast<ClassId>(_classes.size() - 1);
}

Value Graph::AddString(std::string_view text) {
    // Offsets are 32 bits wide. Subtracting instead of adding keeps the test from overflowing:
    // with 4294967290 bytes stored, 5 more fit and 6 throw.
    if (text.size() > std::numeric_limits<std::uint32_t>::max() - _text.size())
        throw GraphError("the graph's strings are longer than 4 GB in all");
    const auto offset = static_cast<std::uint32_t>(_text.size());
    // The text may be one of this graph's own strings: append copies it before the buffer moves.
    _text.append(text);
    // Only the length of text is used here, as the append may have moved the characters it pointed
    // to.
    _objects.emplace_back(StringSlot{offset, static_cast<std::uint32_t>(text.size())});
    return Value::Object(static_cast<ObjectId>(_objects.size() - 1));
}

Value Graph::AddInstance(ClassId classId, ValueList values, bool valueType) {
    const ClassInfo& info = ClassAt(classId);
    // TryGetMember uses one index for both members and values, so the two must have the same
    // length.
    if (values.size() != info.members.size()) {
        throw GraphError("class " + info.name + " has " + std::to_string(info.members.size()) +
                         " members, got " + std::to_string(values.size()) + " values");
    }
    auto& object = std::get<ClassObject>(_objects.emplace_back(std::in_place_type<ClassObject>));
    object.classId = classId;
    object.valueType = valueType;
    object.values = std::move(values);
    return Value::Object(static_cast<ObjectId>(_objects.size() - 1));
}

Value Graph::AddArray(ArrayObject array) {
    if (array.lengths.empty()) throw GraphError("an array needs at least one dimension");
    // The first half rejects bounds on a shape without offsets and an offset shape without bounds;
    // the second rejects a wrong number of them.
    if (array.HasOffsets() != !array.lowerBounds.empty() ||
        (array.HasOffsets() && array.lowerBounds.size() != array.lengths.size())) {
        throw GraphError("lower bounds must be given for the offset array shapes only, one per dimension");
    }
    std::uint64_t count = 1;
    for (std::int32_t length : array.lengths) {
        if (length < 0) throw GraphError("array lengths cannot be negative");
        // Both factors are below 2^31, so the product fits in 64 bits before the limit is tested.
        // Lengths 3 and 4 need 12 elements, 3 and 0 need none.
        count *= static_cast<std::uint64_t>(length);
        if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            throw GraphError("array has more elements than the format allows");
        }
    }
    if (count != array.elements.size()) {
        throw GraphError("array declares " + std::to_string(count) + " elements but holds " +
                         std::to_string(array.elements.size()));
    }
    _arrays.push_back(std::move(array));
    _objects.emplace_back(ArraySlot{static_cast<std::uint32_t>(_arrays.size() - 1)});
    return Value::Object(static_cast<ObjectId>(_objects.size() - 1));
}

// The root is not counted as a slot. With a valueCost of 16, a 3-byte string and an instance whose
// two members both refer to it give 32 for the objects, 3 for the text and 32 for the slots, 67 in
// all, with counts of 2 and 0.
std::size_t Graph::CountReferences(std::vector<std::uint8_t>& counts, std::size_t valueCost) const {
    counts.assign(_objects.size(), 0);
    std::size_t size = valueCost * _objects.size();
    auto count = [&](const Value* values, std::size_t n) {
        size += n * valueCost;
        for (std::size_t i = 0; i < n; ++i) {
            const Value v = values[i];
            // Dangling ids are skipped, and stopping at 2 still tells shared from single use
            // without the byte wrapping.
            if (v.IsObject() && v.Id() < counts.size() && counts[v.Id()] < 2) ++counts[v.Id()];
        }
    };
    for (const auto& object : _objects) {
        if (const auto* s = std::get_if<StringSlot>(&object)) {
            size += s->length;
        } else if (const auto* c = std::get_if<ClassObject>(&object)) {
            count(c->values.data(), c->values.size());
        } else {
            const std::vector<Value>& elements = _arrays[std::get<ArraySlot>(object).index].elements;
            count(elements.data(), elements.size());
        }
    }
    return size;
}

void Graph::NoObject(ObjectId id) const {
    throw GraphError("object " + std::to_string(id) + " is not in the graph");
}

void Graph::NotA(ObjectId id, const char* what) const {
    throw GraphError("object " + std::to_string(id) + " is not " + what);
}

void Graph::NoClass(ClassId id) const {
    throw GraphError("class " + std::to_string(id) + " is not in the graph");
}

void Graph::Expected(const char* what, Value found) const {
    throw GraphError(std::string("expected ") + what + ", found " + Describe(found));
}

const ClassInfo& Graph::ClassOf(Value v) const {
    return ClassAt(AsInstance(v).classId);
}

// Throws when the value is no instance; a missing name returns false and leaves out untouched.
bool Graph::TryGetMember(Value instance, std::string_view name, Value& out) const {
    const ClassObject& object = AsInstance(instance);
    const int index = ClassAt(object.classId).MemberIndex(name);
    if (index < 0) return false;
    out = object.values[static_cast<std::size_t>(index)];
    return true;
}

Value Graph::Member(Value instance, std::string_view name) const {
    Value out;
    if (!TryGetMember(instance, name, out)) {
        throw GraphError("class " + ClassOf(instance).name + " has no member " + std::string(name));
    }
    return out;
}

std::string Graph::Describe(Value v) const {
    switch (v.GetKind()) {
    case Value::Kind::Null:
        return "null";
    case Value::Kind::Primitive:
        return std::string(PrimitiveTypeName(v.Type())) + " " + PrimitiveText(v);
    case Value::Kind::Object:
        break;
    }
    // Tested before KindOf, which would throw its own GraphError for a bad id while Expected is
    // still composing its message.
    if (v.Id() >= _objects.size()) return "a dangling reference";
    switch (KindOf(v.Id())) {
    case ObjectKind::String:
        return "a string";
    case ObjectKind::Instance:
        return "an instance of " + ClassAt(InstanceAt(v.Id()).classId).name;
    case ObjectKind::Array:
        return "an array of " + ArrayAt(v.Id()).elementType.Describe();
    }
    return "an object";
}

} // namespace engine::nrbf
