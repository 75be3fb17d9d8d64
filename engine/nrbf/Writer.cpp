/*
 * Turns an object graph into a binary stream, breadth first: the root is numbered and queued, and
 * each object taken from the queue writes its record, whose slots number further objects and queue
 * the new ones. Strings, and value types in slots not declared Object, go straight into the slot
 * instead. One counter numbers objects, in-place structs and libraries alike, so the order of
 * look-ups decides the ids in the bytes. Libraries and class metadata are remembered, so later
 * records refer to them by id. A graph that cannot be written throws GraphError and yields no
 * bytes.
 */
#include "engine/nrbf/Writer.h"

#include "engine/nrbf/GraphError.h"
#include "engine/nrbf/RecordLayout.h"
#include "engine/nrbf/RecordType.h"
#include "engine/nrbf/Utf8.h"

#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <unordered_map>

namespace engine::nrbf {

namespace {

// Bounds the recursion between Slot and Class, which only in-place value types cause; other
// instances and arrays wait in the queue, so a long chain of references costs no stack.
constexpr int MAX_NESTING = 256;
constexpr std::size_t NO_METADATA = ~std::size_t{0};

// One pass over one graph: Run uses up the counter, the id table and the output, so each write
// needs a fresh Encoder. The graph is held by reference and must stay alive and unchanged
// meanwhile, since library names are recognised by address.
class Encoder {
public:
    explicit Encoder(const Graph& graph)
        : _graph(graph), _ids(graph.ObjectCount(), 0), _metadataOfClass(graph.ClassCount(), NO_METADATA),
          _declaredLibrariesDone(graph.ClassCount(), false) {}

    std::vector<std::uint8_t> Run();

private:
    // The latest class record written in full under one library and class name. Its id is what
    // ClassWithId records point back to, and is negative when that record was an in-place struct.
    struct Metadata {
        std::int32_t id = 0;
        ClassId classId = 0;
        bool written = false;
    };

    // Where a value sits, spelled out only for an error message.
    struct Where {
        const ClassInfo* info;
        std::size_t member;
        const MemberType* element;
        std::string Describe() const {
            return info != nullptr ? info->name + "." + info->members[member].name
                                   : "an element of " + element->Describe() + "[]";
        }
    };

    // _out is kept sized ahead of what is written; _size is the written part, _room what is left.
    std::uint8_t* Room(std::size_t bytes) {
        if (_room < bytes) Grow(bytes);
        // Valid only until the next call, as growing can move the buffer.
        std::uint8_t* at = _out.data() + _size;
        _size += bytes;
        _room -= bytes;
        return at;
    }
    void Grow(std::size_t bytes) {
        // Doubling keeps growth rare, and the second term covers a single write larger than that:
        // with 100 bytes allocated, 90 used and 500 wanted, the size becomes 590.
        _out.resize(std::max(2 * _out.size(), _size + bytes));
        _room = _out.size() - _size;
    }

public:
    // What the record layouts write through.
    void Byte(std::uint8_t b) { *Room(1) = b; }
    void Bytes(const void* data, std::size_t size) {
        if (size != 0) std::memcpy(Room(size), data, size);
    }
    void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void LittleEndian(std::uint64_t value, std::size_t bytes) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(Room(bytes), &value, bytes);
            return;
        }
        std::uint8_t buffer[8];
        for (std::size_t i = 0; i < bytes; ++i)
            buffer[i] = static_cast<std::uint8_t>(value >> (8 * i));
        Bytes(buffer, bytes);
    }
    // Goes through unsigned, so a negative id keeps its two's complement pattern: -2 is written FE
    // FF FF FF.
    void I32(std::int32_t value) { LittleEndian(static_cast<std::uint32_t>(value), 4); }
    void Text(std::string_view text);

private:
    std::int32_t NextCounter();
    std::int32_t IdFor(ObjectId node, bool& isNew);
    // The id of a library, writing its record first when it is new.
    std::int32_t LibraryId(const std::string& library) {
        if (library.empty()) return 0;
        // The graph's names stay put while it is written: the same string is the same library.
        for (const KnownLibrary& known : _recentLibraries) {
            if (known.name == &library) return known.id;
        }
        return FindLibrary(library);
    }
    std::int32_t FindLibrary(const std::string& library);
    const std::string& LibraryOf(Value value) const;

    void Raw(Value value, PrimitiveType type, const Where& where);
    void CharArray(const ArrayObject& array, const Where& where);
    void Slot(Value value, const MemberType* declared, const Where& where);
    void Nulls(std::size_t count);
    void Class(ObjectId node, std::int32_t id);
    void Array(ObjectId node, std::int32_t id);

    const Graph& _graph;
    std::vector<std::uint8_t> _out;
    std::size_t _size = 0;
    std::size_t _room = 0;
    // By ObjectId; 0 means not numbered yet, which is why the counter starts at 1.
    std::vector<std::int32_t> _ids;
    std::int64_t _counter = 1;
    bool _havePrevious = false;
    ObjectId _previous = 0;
    std::unordered_map<std::string, std::int32_t> _libraries;
    struct KnownLibrary {
        const std::string* name = nullptr;
        std::int32_t id = 0;
    };
    std::array<KnownLibrary, 4> _recentLibraries{};
    std::size_t _nextRecent = 0;
    std::unordered_map<std::string, std::size_t> _metadataByName;
    std::vector<Metadata> _metadata;
    std::vector<std::size_t> _metadataOfClass; // by ClassId; NO_METADATA until looked up
    // By ClassId: the libraries its declared member types name have been looked up.
    std::vector<bool> _declaredLibrariesDone;
    // Numbered objects whose records are still to be written, oldest first.
    std::deque<ObjectId> _queue;
    int _nesting = 0;
};

[[gnu::always_inline]] inline void Encoder::Text(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw GraphError("a string is longer than the format allows");
    }
    layout::LengthPrefixed(*this, text);
}

[[gnu::always_inline]] inline std::int32_t Encoder::NextCounter() {
    if (_counter >= std::numeric_limits<std::int32_t>::max())
        throw GraphError("the graph has too many objects");
    return static_cast<std::int32_t>(_counter++);
}

// Mirrors the formatter's id generator: every look-up of an object other than the one looked up
// just before takes a number, new objects get it, so ids skip where objects repeat.
[[gnu::always_inline]] inline std::int32_t Encoder::IdFor(ObjectId node, bool& isNew) {
    isNew = false;
    // Starting at 1, look-ups of A, B, A, C return 1, 2, 1, 4, because the second A uses up 3.
    // Look-ups of A, A, B return 1, 1, 2.
    if (_havePrevious && _previous == node) return _ids[node];
    const std::int32_t current = NextCounter();
    if (_ids[node] == 0) {
        _ids[node] = current;
        isNew = true;
    }
    _havePrevious = true;
    _previous = node;
    return _ids[node];
}

std::int32_t Encoder::FindLibrary(const std::string& library) {
    const auto found = _libraries.find(library);
    if (found != _libraries.end()) {
        _recentLibraries[_nextRecent++ % _recentLibraries.size()] = {&library, found->second};
        return found->second;
    }
    const std::int32_t id = NextCounter();
    // The library took a number too, so the object looked up before it no longer counts as the
    // last one: asking for it again uses up another number, though its id stays the same.
    _havePrevious = false;
    _libraries.emplace(library, id);
    Record(RecordType::BinaryLibrary);
    I32(id);
    Text(library);
    return id;
}

[[gnu::always_inline]] inline const std::string& Encoder::LibraryOf(Value value) const {
    // The empty name, for which LibraryId writes nothing and returns 0. It is static because a
    // reference to it is returned.
    static const std::string SYSTEM;
    if (!value.IsObject()) return SYSTEM;
    switch (_graph.KindOf(value.Id())) {
    case Graph::ObjectKind::Instance:
        return _graph.ClassAt(_graph.InstanceAt(value.Id()).classId).library;
    case Graph::ObjectKind::Array:
        return _graph.ArrayAt(value.Id()).elementType.Library();
    default:
        return SYSTEM;
    }
}

void Encoder::Raw(Value value, PrimitiveType type, const Where& where) {
    // This also stops a null in a slot declared primitive: such a slot has no tag byte that could
    // say null.
    if (!value.Is(type)) {
        throw GraphError(where.Describe() + " is declared " + std::string(PrimitiveTypeName(type)) +
                         " but holds " + _graph.Describe(value));
    }
    switch (type) {
    case PrimitiveType::Char: {
        const char16_t unit = value.AsChar();
        // One unit is encoded by itself here, and a surrogate has no UTF-8 form of its own; in
        // CharArray the next unit can complete it.
        if (unit >= 0xD800 && unit <= 0xDFFF)
            throw GraphError(where.Describe() + " holds half a surrogate pair as a single Char");
        std::string encoded;
        utf8::Append(encoded, unit);
        Bytes(encoded.data(), encoded.size());
        return;
    }
    case PrimitiveType::Decimal:
        Text(value.AsDecimal().ToString());
        return;
    case PrimitiveType::DateTime:
        if ((value.Bits() & Value::DATETIME_TICKS_MASK) > Value::DATETIME_MAX_TICKS) {
            throw GraphError(where.Describe() + " holds DateTime ticks out of range");
        }
        break;
    default:
        break;
    }
    LittleEndian(value.Bits(), PrimitiveFixedSize(type));
}

// A Char array is one UTF-8 text, so a surrogate pair becomes one four-byte character and a
// lone half becomes U+FFFD, as the formatter's encoder does.
void Encoder::CharArray(const ArrayObject& array, const Where& where) {
    std::string encoded;
    const std::vector<Value>& units = array.elements;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (!units[i].Is(PrimitiveType::Char)) {
            throw GraphError(where.Describe() + " is declared Char but holds " + _graph.Describe(units[i]));
        }
        const char16_t unit = units[i].AsChar();
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() &&
            units[i + 1].Is(PrimitiveType::Char) && units[i + 1].AsChar() >= 0xDC00 &&
            units[i + 1].AsChar() <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes in UTF-8; the
            // extra ++i then skips the second half.
            const char32_t cp =
                0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1].AsChar() - 0xDC00);
            utf8::Append(encoded, cp);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            utf8::Append(encoded, 0xFFFD);
        } else {
            utf8::Append(encoded, unit);
        }
    }
    Bytes(encoded.data(), encoded.size());
}

void Encoder::Nulls(std::size_t count) {
    layout::Nulls(*this, count);
}

void Encoder::Slot(Value value, const MemberType* declared, const Where& where) {
    if (declared != nullptr && declared->kind == BinaryType::Primitive) {
        Raw(value, declared->primitive, where);
        return;
    }
    if (declared != nullptr && declared->kind == BinaryType::String && !value.IsNull() &&
        !_graph.IsString(value)) {
        throw GraphError(where.Describe() + " is declared String but holds " + _graph.Describe(value));
    }
    if (value.IsNull()) {
        Record(RecordType::ObjectNull);
        return;
    }
    if (value.IsPrimitive()) {
        // A declared primitive was written bare above. In any other slot the value needs this tag
        // and its type, so that a reader can tell what follows.
        Record(RecordType::MemberPrimitiveTyped);
        Byte(static_cast<std::uint8_t>(value.Type()));
        Raw(value, value.Type(), where);
        return;
    }
    const ObjectId node = value.Id();
    const Graph::ObjectKind kind = _graph.KindOf(node);
    bool isNew = false;
    if (kind == Graph::ObjectKind::String) {
        // A slot never queues a string: the first use holds the text itself, and later ones refer
        // to it by id.
        const std::int32_t id = IdFor(node, isNew);
        if (isNew) {
            Record(RecordType::BinaryObjectString);
            I32(id);
            Text(_graph.StringAt(node));
        } else {
            Record(RecordType::MemberReference);
            I32(id);
        }
        return;
    }
    if (kind == Graph::ObjectKind::Instance && _graph.InstanceAt(node).valueType &&
        (declared == nullptr || declared->kind != BinaryType::Object)) {
        // A struct in a slot of its own type: written in place, under a negative id.
        if (++_nesting > MAX_NESTING) {
            throw GraphError(where.Describe() + ": value types nested deeper than " +
                             std::to_string(MAX_NESTING) + "; a value type cannot contain itself");
        }
        LibraryId(LibraryOf(value));
        // IdFor is bypassed, so a struct shared by two slots is written out twice, each time under
        // its own number; taking number 7 gives it the id -7.
        Class(node, -NextCounter());
        --_nesting;
        return;
    }
    const std::int32_t id = IdFor(node, isNew);
    // Queued at its first look-up only, so the object gets one record however many slots refer to
    // it, and cycles come to an end.
    if (isNew) _queue.push_back(node);
    Record(RecordType::MemberReference);
    I32(id);
}

// The id is positive for a queued object and negative for an in-place struct. The caller has
// already looked up the instance's own library.
void Encoder::Class(ObjectId node, std::int32_t id) {
    const ClassObject& object = _graph.InstanceAt(node);
    const ClassInfo& info = _graph.ClassAt(object.classId);
    const std::size_t memberCount = info.members.size();
    if (object.values.size() != memberCount) {
        throw GraphError("an instance of " + info.name + " holds " + std::to_string(object.values.size()) +
                         " values for " + std::to_string(info.members.size()) + " members");
    }
    // The formatter looks up the library of every member that is neither primitive nor string
    // (of its value's type, or of the declared type when null) before the record, so their
    // library records come first.
    for (std::size_t i = 0; i < memberCount; ++i) {
        const MemberType* declared = info.hasMemberTypes ? &info.members[i].type : nullptr;
        if (declared != nullptr &&
            (declared->kind == BinaryType::Primitive || declared->kind == BinaryType::String)) {
            continue;
        }
        const Value value = object.values[i];
        LibraryId(value.IsNull() && declared != nullptr ? declared->Library() : LibraryOf(value));
    }
    // Those lookups only matter the first time: a library is written once.
    if (info.hasMemberTypes && !_declaredLibrariesDone[object.classId]) {
        for (const MemberInfo& member : info.members)
            LibraryId(member.type.Library());
        _declaredLibrariesDone[object.classId] = true;
    }

    // The formatter reuses metadata by type name while the members stay the same.
    std::size_t& slot = _metadataOfClass[object.classId];
    if (slot == NO_METADATA) {
        // Library and name form the key, so equal names from two libraries keep separate metadata,
        // while two ClassIds with the same library and name share a slot.
        const auto found = _metadataByName.emplace(info.library + '\n' + info.name, _metadata.size());
        if (found.second) _metadata.emplace_back();
        slot = found.first->second;
    }
    const Metadata known = _metadata[slot];
    // When two ClassIds share a slot and their classes are equal, the second reuses the first's
    // metadata. If they differ, the second is written in full and replaces the entry, so going
    // back to the first writes that in full again.
    if (known.written && (known.classId == object.classId || _graph.ClassAt(known.classId) == info)) {
        Record(RecordType::ClassWithId);
        I32(id);
        I32(known.id);
    } else {
        layout::ClassWithMembers(*this, id, info.library, info.name, info.members, info.hasMemberTypes,
                                 [this](const std::string& library) { return LibraryId(library); });
        // Stored before the values are written, since in-place structs among them call Class again
        // and use the same table.
        _metadata[slot] = {id, object.classId, true};
    }
    for (std::size_t i = 0; i < memberCount; ++i) {
        Slot(object.values[i], info.hasMemberTypes ? &info.members[i].type : nullptr,
             Where{&info, i, nullptr});
    }
}

void Encoder::Array(ObjectId node, std::int32_t id) {
    const ArrayObject& array = _graph.ArrayAt(node);
    const MemberType& element = array.elementType;
    std::uint64_t count = 1;
    for (std::int32_t length : array.lengths)
        count *= static_cast<std::uint64_t>(length < 0 ? 0 : length);
    // A 2 by 3 array must hold exactly 6 elements. No dimensions at all are refused separately,
    // because the empty product of 1 would match a single element.
    if (array.lengths.empty() || count != array.elements.size() ||
        (array.HasOffsets() && array.lowerBounds.size() != array.lengths.size())) {
        throw GraphError("an array's lengths and bounds do not match its elements");
    }
    layout::ArrayHeader(*this, id, array.shape, array.lengths,
                        array.HasOffsets() ? std::span<const std::int32_t>(array.lowerBounds)
                                           : std::span<const std::int32_t>(),
                        element, [this](const std::string& library) { return LibraryId(library); });
    const Where where{nullptr, 0, &element};
    if (element.kind == BinaryType::Primitive) {
        if (element.primitive == PrimitiveType::Char) {
            CharArray(array, where);
        } else {
            for (Value value : array.elements)
                Raw(value, element.primitive, where);
        }
        return;
    }
    // Nulls are counted and handed over as one run before the next value or at the end: null,
    // null, A, null gives runs of 2 and 1. Class members, by contrast, write one ObjectNull each.
    std::size_t nulls = 0;
    for (Value value : array.elements) {
        if (value.IsNull()) {
            ++nulls;
            continue;
        }
        Nulls(nulls);
        nulls = 0;
        Slot(value, &element, where);
    }
    Nulls(nulls);
}

std::vector<std::uint8_t> Encoder::Run() {
    // Records of small saves take about twenty bytes each.
    _out.resize(64 + 24 * _graph.ObjectCount());
    _room = _out.size();
    const Value root = _graph.Root();
    if (!root.IsObject()) throw GraphError("the root must be a class instance, an array or a string");
    bool isNew = false;
    // The root takes number 1 here, before any library can.
    const std::int32_t rootId = IdFor(root.Id(), isNew);
    Record(RecordType::SerializedStreamHeader);
    I32(rootId);
    I32(_graph.HeaderId());
    I32(1);
    I32(0);
    _queue.push_back(root.Id());
    while (!_queue.empty()) {
        const ObjectId node = _queue.front();
        _queue.pop_front();
        // Given when the object was queued, so the record matches the references already written
        // to it.
        const std::int32_t id = _ids[node];
        switch (_graph.KindOf(node)) {
        // Reached only when the root itself is a string; Slot writes the others in place.
        case Graph::ObjectKind::String:
            Record(RecordType::BinaryObjectString);
            I32(id);
            Text(_graph.StringAt(node));
            break;
        case Graph::ObjectKind::Instance:
            // Must come before the record: it may write a library record, and the number that
            // takes precedes those of the members.
            LibraryId(LibraryOf(Value::Object(node)));
            Class(node, id);
            break;
        case Graph::ObjectKind::Array:
            LibraryId(LibraryOf(Value::Object(node)));
            Array(node, id);
            break;
        }
    }
    Record(RecordType::MessageEnd);
    _out.resize(_size);
    return std::move(_out);
}

} // namespace

// Each call makes a new Encoder, so nothing carries over from one graph to the next.
std::vector<std::uint8_t> Writer::Write(const Graph& graph) const {
    return Encoder(graph).Run();
}

} // namespace engine::nrbf
