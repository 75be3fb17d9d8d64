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

    ValueList() : inPlace_{} {}
    explicit ValueList(std::size_t count) : inPlace_{} {
        if (count > IN_PLACE) heap_ = new Value[count]();
        size_ = count;
    }
    ValueList(const std::vector<Value>& values);
    ValueList(std::initializer_list<Value> values) : ValueList(std::vector<Value>(values)) {}
    ValueList(const ValueList& other);
    ValueList(ValueList&& other) noexcept : inPlace_{} { Take(other); }
    ValueList& operator=(const ValueList& other);
    ValueList& operator=(ValueList&& other) noexcept;
    ~ValueList() {
        if (size_ > IN_PLACE) delete[] heap_;
    }

    // Makes the list `count` nulls.
    void AssignNulls(std::size_t count) {
        Release();
        if (count > IN_PLACE) {
            heap_ = new Value[count]();
        } else {
            for (std::size_t i = 0; i < IN_PLACE; ++i)
                inPlace_[i] = Value();
        }
        size_ = count;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Value* data() { return size_ > IN_PLACE ? heap_ : inPlace_; }
    const Value* data() const { return size_ > IN_PLACE ? heap_ : inPlace_; }
    Value& operator[](std::size_t i) { return data()[i]; }
    const Value& operator[](std::size_t i) const { return data()[i]; }
    Value* begin() { return data(); }
    Value* end() { return data() + size_; }
    const Value* begin() const { return data(); }
    const Value* end() const { return data() + size_; }

private:
    void Release() {
        if (size_ > IN_PLACE) delete[] heap_;
        size_ = 0;
    }
    void Take(ValueList& other) noexcept {
        size_ = other.size_;
        if (size_ > IN_PLACE) {
            heap_ = other.heap_;
        } else {
            for (std::size_t i = 0; i < size_; ++i)
                inPlace_[i] = other.inPlace_[i];
        }
        other.size_ = 0;
    }

    std::size_t size_ = 0;
    union {
        Value inPlace_[IN_PLACE];
        Value* heap_;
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

class Graph {
public:
    enum class ObjectKind : std::uint8_t { String, Instance, Array };

    ClassId AddClass(ClassInfo info);
    Value AddString(std::string_view text);
    Value AddInstance(ClassId classId, ValueList values, bool valueType = false);
    // An instance whose members are all null yet, built in place for a decoder to fill.
    Value AddNullInstance(ClassId classId, bool valueType = false);
    Value AddArray(ArrayObject array);

    std::size_t ObjectCount() const { return objects_.size(); }
    void ReserveObjects(std::size_t count) { objects_.reserve(count); }
    // Room for this many bytes of string text more.
    void ReserveText(std::size_t bytes) { text_.reserve(text_.size() + bytes); }
    // Room for `count` objects more, growing geometrically so that repeated calls stay cheap.
    void ReserveMoreObjects(std::size_t count) {
        if (objects_.capacity() - objects_.size() < count)
            objects_.reserve(std::max(objects_.size() + count, 2 * objects_.capacity()));
    }
    std::size_t ClassCount() const { return classes_.size(); }
    ObjectKind KindOf(ObjectId id) const {
        CheckId(id);
        return static_cast<ObjectKind>(objects_[id].index());
    }
    // Valid until the next string is added.
    std::string_view StringAt(ObjectId id) const {
        CheckId(id);
        if (const auto* s = std::get_if<StringSlot>(&objects_[id]))
            return std::string_view(text_.data() + s->offset, s->length);
        NotA(id, "a string");
    }
    const ClassObject& InstanceAt(ObjectId id) const {
        CheckId(id);
        if (const auto* c = std::get_if<ClassObject>(&objects_[id])) return *c;
        NotA(id, "a class instance");
    }
    ClassObject& InstanceAt(ObjectId id) {
        return const_cast<ClassObject&>(static_cast<const Graph&>(*this).InstanceAt(id));
    }
    const ArrayObject& ArrayAt(ObjectId id) const {
        CheckId(id);
        if (const auto* a = std::get_if<ArraySlot>(&objects_[id])) return arrays_[a->index];
        NotA(id, "an array");
    }
    ArrayObject& ArrayAt(ObjectId id) {
        return const_cast<ArrayObject&>(static_cast<const Graph&>(*this).ArrayAt(id));
    }
    const ClassInfo& ClassAt(ClassId id) const {
        if (id >= classes_.size()) NoClass(id);
        return classes_[id];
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
    bool TryGetMember(Value instance, std::string_view name, Value& out) const;
    Value Member(Value instance, std::string_view name) const;

    // Counts the slots referring to each object, up to 2, into counts (one per object), and gives
    // the graph's size: valueCost per object and per slot, plus the strings' bytes.
    std::size_t CountReferences(std::vector<std::uint8_t>& counts, std::size_t valueCost) const;

    Value Root() const { return root_; }
    void SetRoot(Value root) { root_ = root; }
    // The stream header's header id: -1 unless remoting headers were sent.
    std::int32_t HeaderId() const { return headerId_; }
    void SetHeaderId(std::int32_t id) { headerId_ = id; }

    // Describes a value for messages: "null", "Int32 5", "string \"abc\"", "Foo instance".
    std::string Describe(Value v) const;

private:
    bool IsKind(Value v, ObjectKind kind) const {
        return v.IsObject() && v.Id() < objects_.size() &&
               static_cast<ObjectKind>(objects_[v.Id()].index()) == kind;
    }
    void CheckId(ObjectId id) const {
        if (id >= objects_.size()) NoObject(id);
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
    // Arrays are large next to strings and instances; they live apart so that objects_ stays small.
    struct ArraySlot {
        std::uint32_t index;
    };
    std::vector<std::variant<StringSlot, ClassObject, ArraySlot>> objects_;
    std::vector<ArrayObject> arrays_;
    std::string text_;
    std::vector<ClassInfo> classes_;
    Value root_;
    std::int32_t headerId_ = -1;
};

} // namespace engine::nrbf
