/*
 * Writes values straight to NRBF bytes without building a graph. Run queues the root and works
 * through the queue in order; WriteRecord lets a type's conversion describe its members into
 * slots, then writes the class header and the slots, and Slot either writes a value in place or
 * queues it under a new id and writes a reference. Libraries and class metadata are written at
 * first use and referred to by id afterwards, so the order of calls decides the bytes. Whatever
 * this path does not take throws GiveUp, on which Run returns false and Serialize goes through a
 * graph instead.
 */
#include "engine/nrbf/TypedWriter.h"

#include "engine/nrbf/RecordLayout.h"
#include "engine/nrbf/RecordType.h"
#include "engine/nrbf/TypeRegistry.h"
#include "engine/nrbf/TypeTable.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace engine::nrbf {

namespace {

// As deep as GraphBuilder converts records, and as deep as Writer nests structs in place.
constexpr int MAX_DEPTH = 256;
// Counts the structs being written in place right now, each a level of recursion. MAX_DEPTH
// instead counts the records on the way from the root, including those reached through the queue.
constexpr int MAX_NESTING = 256;

using AnyDescriber = void (*)(TypedWriter&, const std::any&, PendingValue&);

// The pointer form of any_cast gives the address of the value inside the any, so strings and
// vectors are described where they lie and the any must live until they are written.
template <class U> struct DescribeAs {
    static void Call(TypedWriter& writer, const std::any& value, PendingValue& out) {
        writer.Describe(*std::any_cast<U>(&value), out);
    }
};

// What a boxed value may hold without registration, as GraphBuilder::AddAny takes it.
const TypeTable<AnyDescriber>& BuiltIns() {
    static const auto table = detail::BoxableBuiltIns<AnyDescriber, DescribeAs>();
    return table;
}

} // namespace

// Caught in Run. What was written so far is dropped with the writer, so this may be called in the
// middle of a record.
void detail::GiveUpTyped() {
    throw GiveUp{};
}

// Unlike Set, this needs no check of where the value lives: Describe copies a primitive Value into
// the slot and gives up on one that refers to a graph object.
void ClassWriter::SetValue(std::string_view member, Value value) {
    const std::size_t index = Index(member);
    if (_typed == nullptr) {
        (*_values)[index] = value;
        return;
    }
    _typed->Describe(value, _typed->SlotAt(_base + index));
}

// A conversion that asks for the builder wants to add to a graph, which the typed path does not
// have, so the write is left to the graph path.
GraphBuilder& ClassWriter::Builder() {
    if (_builder == nullptr) detail::GiveUpTyped();
    return *_builder;
}

// One entry per registration, addressed by its index, so types must not be registered while a
// writer is in use.
TypedWriter::TypedWriter(const TypeRegistry& registry)
    : _registry(registry), _known(registry.RegistrationCount()) {}

const TypeRegistration* TypedWriter::Registered(std::type_index type) {
    return _recent.Find(_registry, type);
}

void TypedWriter::DescribeAny(const std::any& value, PendingValue& out) {
    if (!value.has_value()) {
        out = PendingValue();
        return;
    }
    // A registered record is written from the object the any holds.
    const auto asRecord = [&](const TypeRegistration& r) {
        // The caller may reuse out from one element to the next, as WriteVector does, so it is
        // reset before it is filled.
        out = PendingValue();
        out.kind = PendingValue::Kind::Record;
        out.object = r.anyObject(value);
        out.registration = &r;
    };
    // Recent types are matched by the address of their name, without hashing. A type whose name
    // has a second address merely misses here and takes the full lookup below.
    const char* name = value.type().name();
    for (const RecentAny& recent : _recentAny) {
        if (recent.type != name) continue;
        if (recent.registration != nullptr) return asRecord(*recent.registration);
        return recent.describe(*this, value, out);
    }
    AnyDescriber describe = nullptr;
    const TypeRegistration* registered = nullptr;
    // Built-in types win over registered ones, and vectors of registered types come last. Exactly
    // one of describe and registered is set, which is how a cached entry is told apart above.
    if (const AnyDescriber* builtIn = BuiltIns().Find(value.type())) {
        describe = *builtIn;
    } else if (const TypeRegistration* r = _registry.FindByType(value.type())) {
        registered = r;
    } else if (const TypeRegistration* v = _registry.FindByVectorType(value.type())) {
        describe = v->describeAnyVector;
    } else {
        detail::GiveUpTyped(); // the graph path names the type
    }
    _recentAny[_nextRecentAny++ % std::size(_recentAny)] = {name, describe, registered};
    if (registered != nullptr) return asRecord(*registered);
    describe(*this, value, out);
}

TypedWriter::~TypedWriter() {
    std::free(_out);
}

// Makes room for at least the given number of further bytes, doubling so that repeated growth
// stays cheap: at capacity 4096 and size 4000, a request for 200 gives 8192 and a room of 4192.
// The buffer may move, so pointers into it do not survive a call. If realloc fails, the old buffer
// stays owned and the destructor frees it; bad_alloc passes through Run to the caller.
void TypedWriter::Grow(std::size_t bytes) {
    const std::size_t capacity = std::max<std::size_t>({2 * _capacity, _size + bytes, 4096});
    void* grown = std::realloc(_out, capacity);
    if (grown == nullptr) throw std::bad_alloc();
    _out = static_cast<std::uint8_t*>(grown);
    _capacity = capacity;
    _room = _capacity - _size;
}

// What the record layouts write through.
struct TypedWriter::Sink {
    TypedWriter& writer;
    void Byte(std::uint8_t b) { writer.Byte(b); }
    void Bytes(const void* data, std::size_t size) { writer.Bytes(data, size); }
    void I32(std::int32_t value) { writer.I32(value); }
    void Text(std::string_view text) { writer.Text(text); }
};

void TypedWriter::Text(std::string_view text) {
    if (text.size() > 0x7FFFFFFF) detail::GiveUpTyped();
    Sink sink{*this};
    layout::LengthPrefixed(sink, text);
}

// Looks for the same string object first, then for equal text, and remembers the new address for
// next time. Entries hold addresses, so the names must outlive the writer's use of them. An
// unknown library is written out on the spot, so the first call for one must come where a record
// may begin, never inside a header.
std::int32_t TypedWriter::FindLibrary(const std::string& library) {
    for (const Library& known : _libraries) {
        if (known.name == &library) {
            _lastLibrary = known;
            return known.id;
        }
    }
    for (const Library& known : _libraries) {
        if (*known.name == library) {
            const std::int32_t id = known.id; // push_back may move the entries
            _libraries.push_back({&library, id});
            return id;
        }
    }
    const std::int32_t id = Next();
    _libraries.push_back({&library, id});
    _lastLibrary = {&library, id};
    Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    I32(id);
    Text(library);
    return id;
}

inline std::int32_t TypedWriter::LibraryOf(const TypeRegistration& r) {
    // Negative means not looked up yet; after the first call the type's library costs one array
    // access.
    std::int32_t& id = _known[r.index].libraryId;
    if (id < 0) id = LibraryId(r.key.library);
    return id;
}

const std::string& TypedWriter::LibraryOf(const PendingValue& value) {
    static const std::string SYSTEM;
    switch (value.kind) {
    case PendingValue::Kind::Record:
        return value.registration->key.library;
    case PendingValue::Kind::Array:
        return value.array->element.Library();
    default:
        return SYSTEM;
    }
}

// Writes the bare value with no record byte. The value must have exactly the given type, as
// nothing is converted.
void TypedWriter::Raw(Value value, PrimitiveType type) {
    if (!value.Is(type)) detail::GiveUpTyped();
    switch (type) {
    case PrimitiveType::Char:
        if (value.AsChar() >= 0x80) detail::GiveUpTyped(); // longer in UTF-8, or half a pair
        Byte(static_cast<std::uint8_t>(value.AsChar()));
        return;
    case PrimitiveType::Decimal:
        Text(value.AsDecimal().ToString());
        return;
    case PrimitiveType::DateTime:
        // Only the tick bits are held against the maximum; the value is then written whole, with
        // the bits outside the mask.
        if ((value.Bits() & Value::DATETIME_TICKS_MASK) > Value::DATETIME_MAX_TICKS) detail::GiveUpTyped();
        break;
    default:
        break;
    }
    const std::uint64_t bits = value.Bits();
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        Byte(static_cast<std::uint8_t>(bits));
        return;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        I32(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
        return;
    default:
        break;
    }
    // The remaining types go out low byte first: a two-byte 0x0102 becomes 02 01.
    const std::size_t size = PrimitiveFixedSize(type);
    std::uint8_t* at = Room(size);
    for (std::size_t i = 0; i < size; ++i)
        at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// A count of zero writes nothing, so WriteVector can call this before each element that is not
// null. A run of 200 takes two bytes, one of 300 takes five.
void TypedWriter::Nulls(std::size_t count) {
    Sink sink{*this};
    layout::Nulls(sink, count);
}

void TypedWriter::Slot(const PendingValue& value, const MemberType& declared, int depth) {
    // A primitive slot holds just the value, because the class metadata or array header already
    // gives its type.
    if (declared.kind == BinaryType::Primitive) {
        if (value.kind != PendingValue::Kind::Primitive) detail::GiveUpTyped();
        Raw(value.primitive, declared.primitive);
        return;
    }
    if (declared.kind == BinaryType::String && value.kind != PendingValue::Kind::Null &&
        value.kind != PendingValue::Kind::String) {
        detail::GiveUpTyped();
    }
    switch (value.kind) {
    case PendingValue::Kind::Null:
        Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
        return;
    case PendingValue::Kind::Primitive:
        Byte(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
        Byte(static_cast<std::uint8_t>(value.primitive.Type()));
        Raw(value.primitive, value.primitive.Type());
        return;
    case PendingValue::Kind::String: {
        // Each string gets a record and an id of its own, even when an equal one was written
        // before.
        const std::int32_t id = Next();
        Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
        I32(id);
        Text(*static_cast<const std::string*>(value.object));
        return;
    }
    case PendingValue::Kind::Record:
        // A struct in a slot declared as object is not written here: it goes to the queue and is
        // referred to like a class.
        if (value.registration->kind == TypeKind::ValueType && declared.kind != BinaryType::Object) {
            // A struct in a slot of its own type: written in place, under a negative id.
            if (++_nesting > MAX_NESTING) detail::GiveUpTyped();
            LibraryOf(*value.registration);
            WriteRecord(*value.registration, value.object, -Next(), depth + 1);
            --_nesting;
            return;
        }
        break;
    case PendingValue::Kind::Array:
        break;
    }
    // The reference comes before its target, which is written when the queue reaches it. The queue
    // holds the object's address, not a copy, so the object must stay alive and in place until
    // then. Arrays keep the depth and records add one: an array in a record at depth 3 is queued
    // at 3, and its records at 4.
    const std::int32_t id = Next();
    _queue.push_back({value, id, value.kind == PendingValue::Kind::Record ? depth + 1 : depth});
    Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
    I32(id);
}

void TypedWriter::WriteRecord(const TypeRegistration& r, const void* object, std::int32_t id, int depth) {
    if (depth > MAX_DEPTH) detail::GiveUpTyped();
    const std::vector<MemberInfo>& members = r.members;
    const std::size_t count = members.size();
    // _slots serves as a stack: this record takes the range from base, structs written in place
    // take ranges above it, and the range is given back at the end.
    const std::size_t base = _usedSlots;
    if (_slots.size() < base + count) _slots.resize(std::max(base + count, 2 * _slots.size()));
    // Earlier records leave their values behind, and a member the conversion never sets must come
    // out as null.
    for (std::size_t i = 0; i < count; ++i)
        _slots[base + i] = PendingValue();
    _usedSlots = base + count;
    {
        ClassWriter writer(*this, r.key.typeName, members, base, object, r.size);
        r.Write(object, writer);
    }
    // The libraries of the members that are neither primitive nor string come first (of the
    // value's type, or the declared type when null), then those the declared types name.
    for (const std::size_t i : r.objectMembers) {
        // The ids returned here are not used; the calls matter for the library records they may
        // write.
        const MemberType& declared = members[i].type;
        const PendingValue& value = _slots[base + i];
        if (value.kind == PendingValue::Kind::Record) {
            LibraryOf(*value.registration);
        } else {
            LibraryId(value.kind == PendingValue::Kind::Null ? declared.Library() : LibraryOf(value));
        }
    }
    Known& known = _known[r.index];
    // This has to precede the header below, which asks for these ids while it is being written; a
    // library first met there would put its record inside the class record. Declared types do not
    // change, so once per type is enough.
    if (!known.declaredLibrariesDone) {
        for (const MemberInfo& member : members)
            LibraryId(member.type.Library());
        known.declaredLibrariesDone = true;
    }
    // The first instance carries the metadata and later ones name its id. That id is negative when
    // the first one was a struct written in place, hence the test against zero rather than for a
    // positive id.
    if (known.metadataId != 0) {
        Byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
        I32(id);
        I32(known.metadataId);
    } else {
        Sink sink{*this};
        layout::ClassWithMembers(sink, id, r.key.library, r.key.typeName, members, true,
                                 [this](const std::string& library) { return LibraryId(library); });
        known.metadataId = id;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // A copy: records written in place below add slots of their own.
        const PendingValue value = _slots[base + i];
        Slot(value, members[i].type, depth);
    }
    _usedSlots = base;
}

void TypedWriter::ArrayHeader(const MemberType& element, std::int32_t id, std::size_t length) {
    if (length > 0x7FFFFFFF) detail::GiveUpTyped();
    const std::int32_t lengths[] = {static_cast<std::int32_t>(length)};
    Sink sink{*this};
    layout::ArrayHeader(sink, id, ArrayShape::Single, lengths, {}, element,
                        [this](const std::string& library) { return LibraryId(library); });
}

// Leaves bytes untouched when it returns false. The output, queue and ids are not reset, so a
// writer serves one run; Serialize makes a new one each time.
bool TypedWriter::Run(const PendingValue& root, std::vector<std::uint8_t>& bytes) {
    if (root.kind == PendingValue::Kind::Null || root.kind == PendingValue::Kind::Primitive) return false;
    try {
        // Room for a file like the last one, but no more than a few MB ahead of need.
        const std::size_t hint = std::min<std::size_t>(_registry.WriteSizeHint(), std::size_t{1} << 22);
        // The extra eighth lets a slightly longer file fit without growing again: a hint of
        // 1000000 asks for 1125256 bytes.
        if (hint != 0) Grow(hint + hint / 8 + 256);
        const std::int32_t rootId = Next();
        Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
        I32(rootId);
        // The header id, then the format's major and minor version.
        I32(-1);
        I32(1);
        I32(0);
        _queue.push_back({root, rootId, root.kind == PendingValue::Kind::Record ? 1 : 0});
        while (_head < _queue.size()) {
            // A copy, because writing the item may add to the queue and move its entries.
            const Queued item = _queue[_head++];
            switch (item.value.kind) {
            case PendingValue::Kind::String:
                Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
                I32(item.id);
                Text(*static_cast<const std::string*>(item.value.object));
                break;
            case PendingValue::Kind::Record:
                LibraryOf(*item.value.registration);
                WriteRecord(*item.value.registration, item.value.object, item.id, item.depth);
                break;
            case PendingValue::Kind::Array:
                // Before the array's own header, which refers to the library by id.
                LibraryId(item.value.array->element.Library());
                item.value.array->write(*this, item.value.object, item.value.array->element, item.id,
                                        item.depth);
                break;
            default:
                break;
            }
        }
        Byte(static_cast<std::uint8_t>(RecordType::MessageEnd));
    } catch (const detail::GiveUp&) {
        return false;
    }
    bytes.assign(_out, _out + _size);
    _registry.NoteWriteSize(_size);
    return true;
}

} // namespace engine::nrbf
