// An object graph as one MS-NRBF stream holds it: the objects (strings, class instances, arrays),
// the class metadata they share, and the root. Objects refer to each other through Value, so the
// same object can be reached twice and cycles are plain data; the graph owns everything.
#pragma once

#include "engine/nrbf/MemberType.h"
#include "engine/nrbf/Value.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::nrbf {

using ClassId = std::uint32_t;

namespace detail {
inline bool SameName(const std::string& name, std::string_view other) {
    return name.size() == other.size() && std::memcmp(name.data(), other.data(), name.size()) == 0;
}
} // namespace detail

struct MemberInfo {
    std::string name;
    MemberType type;
    friend bool operator==(const MemberInfo&, const MemberInfo&) = default;
};

struct ClassInfo {
    std::string library; // display name, e.g. "Lib, Version=0.0.0.0, ..."; empty for system classes
    std::string name;    // full type name, nested types as "Outer+Inner"
    std::vector<MemberInfo> members;
    // Streams may omit member types; then every member value carries its own type.
    bool hasMemberTypes = true;

    bool IsSystem() const { return library.empty(); }
    // Index of the member with this name, or -1; member `from` is tried first (records are mostly
    // read in member order).
    int MemberIndex(std::string_view memberName, std::size_t from = 0) const {
        const std::size_t count = members.size();
        if (from < count && detail::SameName(members[from].name, memberName)) return static_cast<int>(from);
        for (std::size_t i = 0; i < count; ++i) {
            if (detail::SameName(members[i].name, memberName)) return static_cast<int>(i);
        }
        return -1;
    }
    friend bool operator==(const ClassInfo&, const ClassInfo&) = default;
};

// The member values of one instance. Most save records have one or two members, so those live
// in place and a file of thousands of small records costs no allocation per record.
class ValueList {
public:
    static constexpr std::size_t IN_PLACE = 2;

    ValueList() : _inPlace{} {}
    explicit ValueList(std::size_t count) : _inPlace{} { GrowFromEmpty(count); }
    ValueList(const std::vector<Value>& values);
    ValueList(std::initializer_list<Value> values) : ValueList(std::vector<Value>(values)) {}
    ValueList(const ValueList& other);
    ValueList(ValueList&& other) noexcept : _inPlace{} { Take(other); }
    ValueList& operator=(const ValueList& other);
    ValueList& operator=(ValueList&& other) noexcept;
    ~ValueList() {
        if (_size > IN_PLACE) delete[] _heap;
    }

    // Makes an empty list `count` nulls (the values in place are null already).
    void GrowFromEmpty(std::size_t count) {
        if (count > IN_PLACE) _heap = new Value[count]();
        _size = count;
    }
    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    Value* data() { return _size > IN_PLACE ? _heap : _inPlace; }
    const Value* data() const { return _size > IN_PLACE ? _heap : _inPlace; }
    Value& operator[](std::size_t i) { return data()[i]; }
    const Value& operator[](std::size_t i) const { return data()[i]; }
    Value* begin() { return data(); }
    Value* end() { return data() + _size; }
    const Value* begin() const { return data(); }
    const Value* end() const { return data() + _size; }

private:
    void Release() {
        if (_size > IN_PLACE) delete[] _heap;
        _size = 0;
    }
    void Take(ValueList& other) noexcept {
        _size = other._size;
        if (_size > IN_PLACE) {
            _heap = other._heap;
        } else {
            for (std::size_t i = 0; i < _size; ++i)
                _inPlace[i] = other._inPlace[i];
        }
        other._size = 0;
    }

    std::size_t _size = 0;
    union {
        Value _inPlace[IN_PLACE];
        Value* _heap;
    };
};

struct ClassObject {
    ClassId classId = 0;
    // A .NET value type held in a typed slot is written inline, without identity, as the
    // formatter does for structs; reference types and boxed structs are written by reference.
    bool valueType = false;
    ValueList values; // one per member of the class, in member order
};

enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

struct ArrayObject {
    ArrayShape shape = ArrayShape::Single;
    MemberType elementType;
    std::vector<std::int32_t> lengths;     // one per dimension
    std::vector<std::int32_t> lowerBounds; // offset shapes only, one per dimension
    std::vector<Value> elements;           // row-major

    static ArrayObject Single(MemberType elementType, std::vector<Value> elements);
    bool HasOffsets() const;
};

// What one pass over every slot of a graph finds: how many slots refer to each object (counted up
// to 2) and how many slots there are. The decoder works it out while it fills them.
struct SlotCounts {
    std::vector<std::uint8_t> references;
    std::size_t slots = 0;
};

class Graph {
public:
    enum class ObjectKind : std::uint8_t { String, Instance, Array };

    ClassId AddClass(ClassInfo info);
    Value AddString(std::string_view text);
    Value AddInstance(ClassId classId, ValueList values, bool valueType = false);
    // An instance whose `members` members are all null yet, built in place for a decoder that
    // knows the class exists.
    ObjectId AddNullInstanceOf(ClassId classId, std::size_t members, bool valueType) {
        const auto id = static_cast<ObjectId>(_objects.size());
        auto& object = *std::get_if<ClassObject>(&_objects.emplace_back(std::in_place_type<ClassObject>));
        object.classId = classId;
        object.valueType = valueType;
        object.values.GrowFromEmpty(members);
        return id;
    }
    Value AddArray(ArrayObject array);

    std::size_t ObjectCount() const { return _objects.size(); }
    void ReserveObjects(std::size_t count) { _objects.reserve(count); }
    // Room for this many bytes of string text more.
    void ReserveText(std::size_t bytes) { _text.reserve(_text.size() + bytes); }
    // Room for `count` objects more, growing geometrically so that repeated calls stay cheap.
    void ReserveMoreObjects(std::size_t count) {
        if (_objects.capacity() - _objects.size() < count)
            _objects.reserve(std::max(_objects.size() + count, 2 * _objects.capacity()));
    }
    std::size_t ClassCount() const { return _classes.size(); }
    ObjectKind KindOf(ObjectId id) const {
        CheckId(id);
        return static_cast<ObjectKind>(_objects[id].index());
    }
    // Valid until the next string is added.
    std::string_view StringAt(ObjectId id) const {
        CheckId(id);
        if (const auto* s = std::get_if<StringSlot>(&_objects[id]))
            return std::string_view(_text.data() + s->offset, s->length);
        NotA(id, "a string");
    }
    const ClassObject& InstanceAt(ObjectId id) const {
        CheckId(id);
        if (const auto* c = std::get_if<ClassObject>(&_objects[id])) return *c;
        NotA(id, "a class instance");
    }
    ClassObject& InstanceAt(ObjectId id) {
        return const_cast<ClassObject&>(static_cast<const Graph&>(*this).InstanceAt(id));
    }
    const ArrayObject& ArrayAt(ObjectId id) const {
        CheckId(id);
        if (const auto* a = std::get_if<ArraySlot>(&_objects[id])) return _arrays[a->index];
        NotA(id, "an array");
    }
    ArrayObject& ArrayAt(ObjectId id) {
        return const_cast<ArrayObject&>(static_cast<const Graph&>(*this).ArrayAt(id));
    }
    const ClassInfo& ClassAt(ClassId id) const {
        if (id >= _classes.size()) NoClass(id);
        return _classes[id];
    }

    // Reading helpers for typed conversions; each throws GraphError naming what it found instead.
    bool IsString(Value v) const { return IsKind(v, ObjectKind::String); }
    bool IsInstance(Value v) const { return IsKind(v, ObjectKind::Instance); }
    bool IsArray(Value v) const { return IsKind(v, ObjectKind::Array); }
    std::string_view AsString(Value v) const {
        if (!IsString(v)) Expected("a string", v);
        return StringAt(v.Id());
    }
    const ClassObject& AsInstance(Value v) const {
        if (!IsInstance(v)) Expected("a class instance", v);
        return InstanceAt(v.Id());
    }
    const ClassInfo& ClassOf(Value v) const;
    const ArrayObject& AsArray(Value v) const {
        if (!IsArray(v)) Expected("an array", v);
        return ArrayAt(v.Id());
    }
    // The instance or string a value refers to, or null / false when it refers to something else:
    // one check where the As* helpers above take two.
    const ClassObject* FindInstance(Value v) const {
        if (!v.IsObject() || v.Id() >= _objects.size()) return nullptr;
        return std::get_if<ClassObject>(&_objects[v.Id()]);
    }
    bool FindString(Value v, std::string_view& out) const {
        if (!v.IsObject() || v.Id() >= _objects.size()) return false;
        const auto* s = std::get_if<StringSlot>(&_objects[v.Id()]);
        if (s == nullptr) return false;
        out = std::string_view(_text.data() + s->offset, s->length);
        return true;
    }
    bool TryGetMember(Value instance, std::string_view name, Value& out) const;
    Value Member(Value instance, std::string_view name) const;

    // Counts the slots referring to each object, up to 2, into counts (one per object), and gives
    // the graph's size: valueCost per object and per slot, plus the strings' bytes.
    std::size_t CountReferences(std::vector<std::uint8_t>& counts, std::size_t valueCost) const;
    // The same size from counts already known.
    std::size_t SizeWith(const SlotCounts& counts, std::size_t valueCost) const {
        return valueCost * (_objects.size() + counts.slots) + _text.size();
    }

    Value Root() const { return _root; }
    void SetRoot(Value root) { _root = root; }
    // The stream header's header id: -1 unless remoting headers were sent.
    std::int32_t HeaderId() const { return _headerId; }
    void SetHeaderId(std::int32_t id) { _headerId = id; }

    // Describes a value for messages: "null", "Int32 5", "string \"abc\"", "Foo instance".
    std::string Describe(Value v) const;

private:
    bool IsKind(Value v, ObjectKind kind) const {
        return v.IsObject() && v.Id() < _objects.size() &&
               static_cast<ObjectKind>(_objects[v.Id()].index()) == kind;
    }
    void CheckId(ObjectId id) const {
        if (id >= _objects.size()) NoObject(id);
    }
    [[noreturn]] void NoObject(ObjectId id) const;
    [[noreturn]] void NotA(ObjectId id, const char* what) const;
    [[noreturn]] void NoClass(ClassId id) const;
    [[noreturn]] void Expected(const char* what, Value found) const;

    // All text lives in one buffer, so a file of thousands of strings costs no allocation per string.
    struct StringSlot {
        std::uint32_t offset;
        std::uint32_t length;
    };
    // Arrays are large next to strings and instances; they live apart so that _objects stays small.
    struct ArraySlot {
        std::uint32_t index;
    };
    std::vector<std::variant<StringSlot, ClassObject, ArraySlot>> _objects;
    std::vector<ArrayObject> _arrays;
    std::string _text;
    std::vector<ClassInfo> _classes;
    Value _root;
    std::int32_t _headerId = -1;
};

} // namespace engine::nrbf
