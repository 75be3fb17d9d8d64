// Writes C++ values straight to a stream, without building a graph first. The bytes are those
// Writer gives for the graph GraphBuilder would build from the same values (records in the same
// order, the same ids, libraries before their first use, metadata once per class), at a fraction
// of the cost. What it does not take (graph references, arrays of arrays, Char arrays, a member set
// from a value outside its record, anything the graph writer would refuse) makes it give up; the
// registry then writes through the graph, which gives the same bytes or the precise error.
#pragma once

#include "engine/nrbf/GraphBuilder.h"

#include <any>
#include <cstdint>
#include <cstring>
#include <string>
#include <typeindex>
#include <vector>

namespace engine::nrbf {

class TypeRegistry;
class TypedWriter;
struct TypeRegistration;

// How to write one kind of std::vector: its element type and the loop over its elements.
struct ArrayWriter {
    MemberType element;
    void (*write)(TypedWriter& writer, const void* vector, const MemberType& element, std::int32_t id,
                  int depth) = nullptr;
};

// One member's value as a conversion set it, kept by address until its record is written: every
// address lies inside the values being written, which outlive the pass.
struct PendingValue {
    enum class Kind : std::uint8_t { Null, Primitive, String, Record, Array };
    Kind kind = Kind::Null;
    Value primitive;
    const void* object = nullptr; // String: the std::string; Record: the value; Array: the vector
    const TypeRegistration* registration = nullptr;
    const ArrayWriter* array = nullptr;
};

namespace detail {
// Where the typed writer gives up; the registry writes through the graph instead.
struct GiveUp {};
[[noreturn]] void GiveUpTyped();
} // namespace detail

class TypedWriter {
public:
    explicit TypedWriter(const TypeRegistry& registry);
    ~TypedWriter();
    TypedWriter(const TypedWriter&) = delete;
    TypedWriter& operator=(const TypedWriter&) = delete;

    // False when the values need the graph path (bytes is then unspecified).
    template <class T> bool Write(const T& root, std::vector<std::uint8_t>& bytes) {
        PendingValue value;
        try {
            Describe(root, value);
        } catch (const detail::GiveUp&) {
            return false;
        }
        return Run(value, bytes);
    }

    template <class T> void Describe(const T& value, PendingValue& out);
    void DescribeAny(const std::any& value, PendingValue& out);
    PendingValue& SlotAt(std::size_t index) { return _slots[index]; }

    template <class E>
    static void WriteVector(TypedWriter& writer, const void* vector, const MemberType& element,
                            std::int32_t id, int depth);

private:
    struct Sink;
    struct Queued {
        PendingValue value;
        std::int32_t id;
        int depth;
    };
    struct Known {
        std::int32_t metadataId = 0; // 0 until the class's metadata is written
        bool declaredLibrariesDone = false;
        std::int32_t libraryId = -1; // -1 until looked up
    };
    struct Library {
        const std::string* name;
        std::int32_t id;
    };
    using AnyDescriber = void (*)(TypedWriter&, const std::any&, PendingValue&);

    bool Run(const PendingValue& root, std::vector<std::uint8_t>& bytes);
    const TypeRegistration* Registered(std::type_index type);
    template <class E> const ArrayWriter& ArrayOf();
    void WriteRecord(const TypeRegistration& r, const void* object, std::int32_t id, int depth);
    void Slot(const PendingValue& value, const MemberType& declared, int depth);
    void ArrayHeader(const MemberType& element, std::int32_t id, std::size_t length);
    void Raw(Value value, PrimitiveType type);
    void Nulls(std::size_t count);
    // The id of a library, writing its record first when it is new.
    std::int32_t LibraryId(const std::string& library) {
        if (library.empty()) return 0;
        if (_lastLibrary.name == &library) return _lastLibrary.id;
        return FindLibrary(library);
    }
    std::int32_t FindLibrary(const std::string& library);
    static const std::string& LibraryOf(const PendingValue& value);
    // The id of a registered type's library, looked up once per pass.
    std::int32_t LibraryOf(const TypeRegistration& r);
    std::int32_t Next() {
        if (_counter >= 0x7FFFFFFF) detail::GiveUpTyped();
        return _counter++;
    }

    std::uint8_t* Room(std::size_t bytes) {
        if (_room < bytes) Grow(bytes);
        std::uint8_t* at = _out + _size;
        _size += bytes;
        _room -= bytes;
        return at;
    }
    void Grow(std::size_t bytes);
    void Byte(std::uint8_t b) { *Room(1) = b; }
    void Bytes(const void* data, std::size_t size) {
        if (size != 0) std::memcpy(Room(size), data, size);
    }
    void I32(std::int32_t value) {
        const std::uint32_t bits = static_cast<std::uint32_t>(value);
        std::uint8_t* at = Room(4);
        at[0] = static_cast<std::uint8_t>(bits);
        at[1] = static_cast<std::uint8_t>(bits >> 8);
        at[2] = static_cast<std::uint8_t>(bits >> 16);
        at[3] = static_cast<std::uint8_t>(bits >> 24);
    }
    void Text(std::string_view text);

    const TypeRegistry& _registry;
    // Grown without being cleared first; the bytes are copied out once at the end.
    std::uint8_t* _out = nullptr;
    std::size_t _capacity = 0;
    std::size_t _size = 0;
    std::size_t _room = 0;
    std::int32_t _counter = 1;
    int _nesting = 0;
    std::vector<PendingValue> _slots; // the members of the records being written, innermost last
    std::size_t _usedSlots = 0;
    std::vector<Queued> _queue;
    std::size_t _head = 0;
    std::vector<Known> _known; // by registration
    std::vector<Library> _libraries;
    Library _lastLibrary{nullptr, 0};
    RecentRegistrations _recent;
    struct RecentAny {
        const char* type = nullptr;
        AnyDescriber describe = nullptr;
        const TypeRegistration* registration = nullptr; // for a registered type, held directly
    };
    RecentAny _recentAny[4];
    std::size_t _nextRecentAny = 0;
};

} // namespace engine::nrbf
