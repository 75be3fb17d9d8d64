/*
 * Decodes a binary object stream into a Graph in one forward pass. Run reads the header and then
 * loops: with no record open it takes a top-level record, otherwise FillSlot fills the next slot
 * of the innermost open one. Class and array records join the graph before their nested contents,
 * so that contents can refer back to them, and references to later objects wait as fixups until
 * the message end. Counts from the stream are checked against the bytes left or the reader's
 * limits before they lead to large allocations. Malformed input throws FormatError with the offset
 * of the problem.
 */
#include "engine/nrbf/Reader.h"

#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/RecordType.h"
#include "engine/nrbf/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine::nrbf {

namespace {

// Bounds the loop in ArrayRecord that reads one length per dimension.
constexpr std::int32_t MAX_RANK = 32;
// Also keeps the running product in ArrayRecord within 64 bits: a product of at most 2^31-1 times
// a length of at most 2^31-1 stays below 2^62.
constexpr std::uint64_t MAX_ELEMENTS = std::numeric_limits<std::int32_t>::max();

// Takes the raw byte rather than the enumeration, because codes that name no known record are
// reported through here too.
std::string RecordName(std::uint8_t code) {
    switch (static_cast<RecordType>(code)) {
    case RecordType::SerializedStreamHeader:
        return "stream header";
    case RecordType::ClassWithId:
        return "class-with-id record";
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
        return "class record";
    case RecordType::BinaryObjectString:
        return "string record";
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
        return "array record";
    case RecordType::MemberPrimitiveTyped:
        return "primitive record";
    case RecordType::MemberReference:
        return "reference record";
    case RecordType::ObjectNull:
    case RecordType::ObjectNullMultiple256:
    case RecordType::ObjectNullMultiple:
        return "null record";
    case RecordType::MessageEnd:
        return "message end";
    case RecordType::BinaryLibrary:
        return "library record";
    default:
        return "record type " + std::to_string(code);
    }
}

// Stream ids are small in practice (the formatter counts up from 1, and down for structs), so ids
// no larger than the stream is long live in flat tables; any others in a map.
class IdTable {
public:
    // dense is the largest magnitude that goes into the flat tables; the decoder passes the
    // stream's length. A 1,600-byte stream starts with 101 positive entries and no negative ones.
    explicit IdTable(std::size_t dense) : _dense(dense) {
        // Ids count up about one per record; the table grows past this when a file needs it.
        _positive.resize(std::min(dense / 16, dense) + 1); // all NONE
    }

    // Returns false and keeps the earlier node when the id is already taken.
    bool Insert(std::int32_t id, ObjectId node) {
        // Widened to 64 bits before it is negated: the lowest 32-bit id has a magnitude of
        // 2147483648, which does not fit an int32.
        const std::uint64_t magnitude =
            id > 0 ? static_cast<std::uint64_t>(id) : 0 - static_cast<std::uint64_t>(std::int64_t{id});
        if (magnitude > _dense) return _sparse.emplace(id, node).second;
        std::vector<ObjectId>& table = id > 0 ? _positive : _negative;
        // Grows at least twofold, so that ids counting up do not resize the table each time, but
        // never past _dense + 1 entries. With 101 entries and _dense 1,600, id 150 gives max(151,
        // 202) = 202 entries.
        if (table.size() <= magnitude) {
            table.resize(static_cast<std::size_t>(std::min<std::uint64_t>(
                std::max<std::uint64_t>(magnitude + 1, table.size() * 2), _dense + 1))); // new ones NONE
        }
        if (table[magnitude] != NONE) return false;
        table[magnitude] = node + 1;
        return true;
    }

    // Leaves out unchanged when the id is unknown. Id 0 is never found, because RegisterObject
    // refuses to insert it.
    bool Find(std::int32_t id, ObjectId& out) const {
        const std::uint64_t magnitude =
            id > 0 ? static_cast<std::uint64_t>(id) : 0 - static_cast<std::uint64_t>(std::int64_t{id});
        if (magnitude > _dense) {
            const auto found = _sparse.find(id);
            if (found == _sparse.end()) return false;
            out = found->second;
            return true;
        }
        const std::vector<ObjectId>& table = id > 0 ? _positive : _negative;
        if (magnitude >= table.size() || table[magnitude] == NONE) return false;
        out = table[magnitude] - 1;
        return true;
    }

private:
    // The flat tables hold node + 1, so that a fresh table is all zeros (a plain memset); a graph's
    // ids stay below ~0.
    static constexpr ObjectId NONE = 0;
    std::size_t _dense;
    std::vector<ObjectId> _positive;
    std::vector<ObjectId> _negative;
    std::unordered_map<std::int32_t, ObjectId> _sparse;
};

// Holds the state of decoding one stream and is good for a single Run, which moves the graph out.
// It keeps a pointer to the caller's bytes without copying them, so they must stay alive until Run
// returns.
class Decoder {
public:
    Decoder(std::span<const std::uint8_t> bytes, const ReaderLimits& limits, SlotCounts* counts)
        : _data(bytes.data()), _size(bytes.size()), _limits(limits), _objects(bytes.size()), _counts(counts) {
        // Records take nine bytes or more, mostly; growing past this is fine.
        _graph.ReserveObjects(std::min(_size / 16, _limits.maxRecords));
        if (_counts != nullptr) _counts->references.assign(std::min(_size / 16, _limits.maxRecords), 0);
        // Forward references take five bytes each; most files hold a few per hundred bytes.
        _fixups.reserve(std::min<std::size_t>(_size / 64, 4096));
    }

    Graph Run();

private:
    // An open record and what its slots are declared: its class's members (null when untyped
    // or an array), or its element type.
    struct Frame {
        ObjectId object;
        bool isArray;
        // The index of the slot to fill next. Store moves it on by one and a run of nulls by
        // several; when it reaches count, Run closes the record.
        std::size_t next;
        std::size_t count;
        const MemberInfo* members;
        BinaryType elementKind;
        PrimitiveType elementPrimitive;
    };

    // A reference met before its target was defined: where to put the object later, and the offset
    // of the reference record for the error if the target never appears.
    struct Fixup {
        ObjectId holder;
        bool holderIsArray;
        std::size_t slot;
        std::int32_t target;
        std::size_t offset;
    };

    [[noreturn]] void Fail(std::size_t offset, std::string reason) const {
        throw FormatError(offset, std::move(reason));
    }
    // Builds the message only when failing, out of the way of the paths every record takes.
    template <class Message>
    [[noreturn, gnu::cold, gnu::noinline]] void FailWith(std::size_t offset, Message message) const {
        throw FormatError(offset, std::string(message()));
    }

    // Relies on _pos never passing _size; otherwise the subtraction would wrap to a huge number
    // and the length checks would pass.
    std::size_t Remaining() const { return _size - _pos; }

    void Need(std::size_t bytes, const char* what) const {
        // Compared with what remains rather than as _pos + bytes, a sum that could overflow for a
        // huge length.
        if (bytes > Remaining()) Truncated(bytes, what);
    }

    [[noreturn]] void Truncated(std::size_t bytes, const char* what) const {
        FailWith(_pos, [&] {
            return std::string(what) + " needs " + std::to_string(bytes) + " bytes, " +
                   std::to_string(Remaining()) + " remain";
        });
    }

    // bytes may be at most 8. The bytes not read stay zero and no sign is extended, so the result
    // is the raw bit pattern: the two bytes 34 12 (hex) give 0x1234.
    std::uint64_t ReadLittleEndian(std::size_t bytes, const char* what) {
        Need(bytes, what);
        std::uint64_t value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, _data + _pos, bytes);
        } else {
            for (std::size_t i = 0; i < bytes; ++i)
                value |= static_cast<std::uint64_t>(_data[_pos + i]) << (8 * i);
        }
        _pos += bytes;
        return value;
    }

    std::uint8_t U8(const char* what) {
        Need(1, what);
        return _data[_pos++];
    }
    std::int32_t I32(const char* what) {
        Need(4, what);
        std::uint32_t value;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, _data + _pos, 4);
        } else {
            // Each byte is widened to unsigned before the shift, since moving a high byte into the
            // top of a signed int could overflow.
            value = static_cast<std::uint32_t>(_data[_pos]) |
                    static_cast<std::uint32_t>(_data[_pos + 1]) << 8 |
                    static_cast<std::uint32_t>(_data[_pos + 2]) << 16 |
                    static_cast<std::uint32_t>(_data[_pos + 3]) << 24;
        }
        _pos += 4;
        return static_cast<std::int32_t>(value);
    }

    // Reads a length or count that must not be negative, so that callers can cast it to an
    // unsigned type. The error points at the start of the number, not past it.
    std::int32_t Count(const char* what) {
        const std::size_t at = _pos;
        const std::int32_t value = I32(what);
        if (value < 0)
            FailWith(at, [&] { return std::string(what) + " is negative (" + std::to_string(value) + ")"; });
        return value;
    }

    std::string Text(const char* what);
    // The text in place in the stream.
    std::string_view TextView(const char* what);
    Value Primitive(PrimitiveType type);
    PrimitiveType PrimitiveCode(const char* what);
    void PrimitiveElements(ArrayObject& array, PrimitiveType type, std::size_t count);
    MemberType ExtraTypeInfo(BinaryType kind, const char* what);
    BinaryType BinaryTypeCode(const char* what);
    const std::string& LibraryById(std::int32_t id, std::size_t at) const;

    std::uint8_t NextRecord(std::size_t& at);
    void Library();
    void RegisterObject(std::int32_t id, ObjectId node, std::size_t at);
    Value ClassRecord(RecordType type, std::size_t at, bool nested);
    [[gnu::noinline]] ClassId ClassMetadata(RecordType type, std::size_t at, std::int32_t id);
    Value ArrayRecord(RecordType type, std::size_t at);
    Value StringRecord(std::size_t at);
    void Push(const Frame& frame, std::size_t at);
    [[noreturn]] void TooDeep(std::size_t at) const;

    void Store(Frame& frame, Value value);
    // One more slot refers to this object.
    void Referred(ObjectId id) {
        if (_counts == nullptr) return;
        std::vector<std::uint8_t>& references = _counts->references;
        // Objects can outnumber the first estimate, so the table grows to reach this id and at
        // least doubles to keep growth rare.
        if (id >= references.size())
            references.resize(std::max<std::size_t>(id + 1, 2 * references.size()), 0);
        // Stops at 2, because the extractor asks no more than whether an object has more than one
        // referring slot; this also keeps the byte from wrapping to 0.
        if (references[id] < 2) ++references[id];
    }
    [[noreturn]] void Refuse(const Frame& frame, std::uint8_t code, std::size_t at) const;
    void FillSlot();
    void Resolve();

    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _pos = 0;
    const ReaderLimits _limits; // a copy: its fields stay at hand in the loops

    Graph _graph;
    // Counts nested records as well as top-level ones, but not primitive values that stand in
    // typed slots without a record of their own.
    std::size_t _records = 0;
    // Summed over the arrays of the stream. A null run of five bytes can fill a very large array,
    // so the bytes left do not bound element memory and this total is limited separately.
    std::size_t _totalElements = 0;
    // Member slots of open class records still to be filled; each takes a byte at least, so new
    // instances are checked against the bytes left after these (nesting cannot amplify memory).
    std::size_t _owedSlots = 0;
    std::vector<Frame> _stack;
    std::vector<Fixup> _fixups;
    IdTable _objects;
    SlotCounts* _counts; // null unless the caller wants them
    // Maps the object id of a record that carried class metadata to its class, which is how later
    // ClassWithId records name it.
    std::unordered_map<std::int32_t, ClassId> _metadata;
    bool _reservedText = false;
    // What each instance of a class needs, known once per class (the graph's classes are all
    // this decoder's).
    struct ClassShape {
        std::size_t members = 0;
        // Its members' declared types, null when the stream leaves them out.
        const MemberInfo* typed = nullptr;
        // Every member a typed primitive: nothing can nest inside its instances.
        bool onlyPrimitives = false;
    };
    std::vector<ClassShape> _shapes;
    // These three fields are a one-entry cache in front of _metadata. A flag marks it empty,
    // rather than a special id value, so no id read from the stream can be mistaken for an empty
    // cache.
    bool _haveLastMetadata = false;
    std::int32_t _lastMetadataId = 0;
    ClassId _lastMetadataClass = 0;
    std::unordered_map<std::int32_t, std::string> _libraries;
};

std::string Decoder::Text(const char* what) {
    return std::string(TextView(what));
}

// The result points into the caller's bytes and is valid as long as they are. Nothing is returned
// unless the whole text is present and valid UTF-8.
std::string_view Decoder::TextView(const char* what) {
    const std::size_t at = _pos;
    std::uint32_t length = 0;
    // At the end of the data this test fails too, and the general loop below reports the
    // truncation through U8.
    if (_pos < _size && _data[_pos] < 0x80) {
        // Most texts are shorter than 128 bytes: their length is one byte.
        length = _data[_pos++];
    } else {
        for (int i = 0;; ++i) {
            const std::uint8_t byte = U8(what);
            // The fifth byte supplies bits 28 and up. At most 0x07 keeps the length within 2^31-1,
            // and it also rules out a continuation bit, so the loop ends after five bytes at the
            // latest.
            if (i == 4 && byte > 0x07)
                FailWith(at, [&] { return std::string(what) + " has a length past 2^31-1"; });
            // Seven bits per byte, lowest group first: AC 02 (hex) gives 0x2C + (2 << 7) = 44 +
            // 256 = 300.
            length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) break;
        }
    }
    Need(length, what);
    const std::string_view text(reinterpret_cast<const char*>(_data + _pos), length);
    if (!utf8::IsValid(text)) FailWith(at, [&] { return std::string(what) + " is not valid UTF-8"; });
    _pos += length;
    return text;
}

PrimitiveType Decoder::PrimitiveCode(const char* what) {
    const std::size_t at = _pos;
    const std::uint8_t code = U8(what);
    if (!IsPrimitiveTypeCode(code))
        FailWith(at,
                 [&] { return std::string(what) + " " + std::to_string(code) + " is not a primitive type"; });
    return static_cast<PrimitiveType>(code);
}

// Reads one value without a type code in front; the type comes from the slot, the array or a typed
// record, and has passed PrimitiveCode by then.
Value Decoder::Primitive(PrimitiveType type) {
    const std::size_t at = _pos;
    switch (type) {
    case PrimitiveType::Boolean: {
        const std::uint8_t b = U8("Boolean value");
        if (b > 1) FailWith(at, [&] { return "Boolean value " + std::to_string(b) + " is neither 0 nor 1"; });
        return Value::Boolean(b != 0);
    }
    case PrimitiveType::Char: {
        // Checked first so that the end of the data is reported as truncation and not as invalid
        // UTF-8.
        Need(1, "Char value");
        char32_t cp = 0;
        const std::size_t length = utf8::Decode(_data + _pos, Remaining(), cp);
        if (length == 0) Fail(at, "Char value is not valid UTF-8");
        // A Char is one UTF-16 unit. In an array such a character can become two elements, but a
        // single value has no room for the second.
        if (cp > 0xFFFF) FailWith(at, [&] { return "a Char cannot hold a character past U+FFFF"; });
        _pos += length;
        return Value::Char(static_cast<char16_t>(cp));
    }
    case PrimitiveType::Decimal: {
        const std::string text = Text("Decimal value");
        DecimalNumber number;
        if (!DecimalNumber::TryParse(text, number))
            FailWith(at, [&] { return "Decimal value \"" + text + "\" is not a decimal"; });
        return Value::Decimal(number);
    }
    case PrimitiveType::DateTime: {
        const std::uint64_t raw = ReadLittleEndian(8, "DateTime value");
        // The range test covers the tick bits alone; the bits outside the mask are passed on in
        // the raw value.
        if ((raw & Value::DATETIME_TICKS_MASK) > Value::DATETIME_MAX_TICKS)
            Fail(at, "DateTime ticks out of range");
        return Value::DateTime(raw);
    }
    default:
        // The remaining types have a fixed size of 1 to 8 bytes, which fits ReadLittleEndian.
        return Value::FromBits(type, ReadLittleEndian(PrimitiveFixedSize(type), "primitive value"));
    }
}

void Decoder::PrimitiveElements(ArrayObject& array, PrimitiveType type, std::size_t count) {
    const std::size_t fixed = PrimitiveFixedSize(type);
    // Char takes at least one byte and Decimal two (length and a digit): check before allocating.
    const std::size_t least = fixed != 0 ? fixed : (type == PrimitiveType::Decimal ? 2 : 1);
    // Dividing avoids the overflow that count * least could bring. Ten Int32 elements with 39
    // bytes left are refused, as 39 / 4 = 9.
    if (count > Remaining() / least) {
        FailWith(_pos, [&] {
            return std::to_string(count) + " " + std::string(PrimitiveTypeName(type)) +
                   " elements need at least " + std::to_string(count * least) + " bytes, " +
                   std::to_string(Remaining()) + " remain";
        });
    }
    array.elements.reserve(count);
    if (type != PrimitiveType::Char) {
        for (std::size_t i = 0; i < count; ++i)
            array.elements.push_back(Primitive(type));
        return;
    }
    // Char arrays are one UTF-8 text: a character past U+FFFF fills two elements.
    while (array.elements.size() < count) {
        const std::size_t at = _pos;
        Need(1, "Char element");
        char32_t cp = 0;
        const std::size_t length = utf8::Decode(_data + _pos, Remaining(), cp);
        if (length == 0) Fail(at, "Char element is not valid UTF-8");
        _pos += length;
        if (cp <= 0xFFFF) {
            array.elements.push_back(Value::Char(static_cast<char16_t>(cp)));
            continue;
        }
        // Both halves must go into this array; writing one alone would leave the array a broken
        // character and the other half without a place.
        if (count - array.elements.size() < 2) Fail(at, "a surrogate pair does not fit the Char array");
        // Splits the character into a surrogate pair. U+1F600 becomes 0xF600, whose upper ten bits
        // 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
        cp -= 0x10000;
        array.elements.push_back(Value::Char(static_cast<char16_t>(0xD800 + (cp >> 10))));
        array.elements.push_back(Value::Char(static_cast<char16_t>(0xDC00 + (cp & 0x3FF))));
    }
}

BinaryType Decoder::BinaryTypeCode(const char* what) {
    const std::size_t at = _pos;
    const std::uint8_t code = U8(what);
    // The member type codes run from 0 to 7 without a gap, so one upper bound is enough before the
    // cast.
    if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
        FailWith(at,
                 [&] { return std::string(what) + " " + std::to_string(code) + " is not a member type"; });
    }
    return static_cast<BinaryType>(code);
}

// A library record has to come before the first class or type that uses it; there is no deferred
// lookup as there is for objects.
const std::string& Decoder::LibraryById(std::int32_t id, std::size_t at) const {
    const auto found = _libraries.find(id);
    if (found == _libraries.end())
        FailWith(at, [&] { return "library id " + std::to_string(id) + " was not defined before its use"; });
    return found->second;
}

// Reads what follows a type code: a primitive code, a class name, or a class name and library id.
// The string, object, object array and string array kinds have nothing extra, so no bytes are
// consumed for them.
MemberType Decoder::ExtraTypeInfo(BinaryType kind, const char* what) {
    MemberType type;
    type.kind = kind;
    switch (kind) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
        type.primitive = PrimitiveCode(what);
        break;
    case BinaryType::SystemClass:
        type.className = Text("system class name");
        if (type.className.empty()) Fail(_pos, "empty system class name");
        break;
    case BinaryType::Class: {
        type.className = Text("class name");
        if (type.className.empty()) Fail(_pos, "empty class name");
        const std::size_t at = _pos;
        type.library = LibraryById(I32("library id"), at);
        break;
    }
    default:
        break;
    }
    return type;
}

[[gnu::always_inline]] inline std::uint8_t Decoder::NextRecord(std::size_t& at) {
    // Set before the code is consumed, so at is the start of the record and errors about it point
    // there.
    at = _pos;
    const std::uint8_t code = U8("record type");
    if (++_records > _limits.maxRecords)
        FailWith(at, [&] { return "more than " + std::to_string(_limits.maxRecords) + " records"; });
    if (code == static_cast<std::uint8_t>(RecordType::MethodCall) ||
        code == static_cast<std::uint8_t>(RecordType::MethodReturn)) {
        Fail(at, "method call and return records are remoting messages, not object graphs");
    }
    return code;
}

void Decoder::Library() {
    const std::size_t at = _pos;
    const std::int32_t id = I32("library id");
    std::string name = Text("library name");
    if (name.empty()) Fail(at, "empty library name");
    // emplace leaves an existing entry alone, so a second definition is detected instead of
    // replacing the name earlier classes were given.
    if (!_libraries.emplace(id, std::move(name)).second)
        FailWith(at, [&] { return "library id " + std::to_string(id) + " defined twice"; });
}

[[gnu::always_inline]] inline void Decoder::RegisterObject(std::int32_t id, ObjectId node, std::size_t at) {
    // Keeping 0 out of the table also means that a reference to id 0 is never resolved and ends as
    // an error in Resolve.
    if (id == 0) Fail(at, "object id 0 is reserved for null");
    if (!_objects.Insert(id, node))
        FailWith(at, [&] { return "object id " + std::to_string(id) + " defined twice"; });
}

void Decoder::TooDeep(std::size_t at) const {
    FailWith(at, [&] { return "objects nested deeper than " + std::to_string(_limits.maxDepth); });
}

[[gnu::always_inline]] inline void Decoder::Push(const Frame& frame, std::size_t at) {
    // A record without slots has nothing more to read, so it opens no frame and does not count
    // towards the depth limit.
    if (frame.count == 0) return;
    if (_stack.size() >= _limits.maxDepth) TooDeep(at);
    _stack.push_back(frame);
    // Array elements are left out of the debt because one short null run can stand for many of
    // them.
    if (!frame.isArray) _owedSlots += frame.count;
}

Value Decoder::StringRecord(std::size_t at) {
    const std::int32_t id = I32("string id");
    // The strings cannot take more than what remains of the stream.
    if (!_reservedText) {
        _graph.ReserveText(Remaining());
        _reservedText = true;
    }
    const Value value = _graph.AddString(TextView("string"));
    RegisterObject(id, value.Id(), at);
    return value;
}

// A class record's metadata (name, members, their types, library): the class of its instance.
ClassId Decoder::ClassMetadata(RecordType type, std::size_t at, std::int32_t id) {
    ClassInfo info;
    info.hasMemberTypes =
        type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
    info.name = Text("class name");
    if (info.name.empty()) Fail(at, "empty class name");
    const std::size_t countAt = _pos;
    const std::int32_t count = Count("member count");
    // A member takes a name byte, and a type byte when types are listed.
    const std::size_t least = static_cast<std::size_t>(count) * (info.hasMemberTypes ? 2 : 1);
    if (least > Remaining() || _owedSlots > Remaining() - least) {
        FailWith(countAt, [&] {
            return std::to_string(count) + " members cannot fit in the " + std::to_string(Remaining()) +
                   " bytes that remain";
        });
    }
    if (static_cast<std::size_t>(count) > _limits.maxClassMembers) {
        FailWith(countAt, [&] {
            return std::to_string(count) + " members are more than the limit of " +
                   std::to_string(_limits.maxClassMembers);
        });
    }
    info.members.resize(static_cast<std::size_t>(count));
    std::unordered_set<std::string> seen;
    for (MemberInfo& member : info.members) {
        const std::size_t nameAt = _pos;
        member.name = Text("member name");
        // Members are looked up by name when values are read back, so a repeated name would hide
        // one of them.
        if (!seen.insert(member.name).second)
            FailWith(nameAt, [&] { return "member " + member.name + " appears twice"; });
    }
    if (info.hasMemberTypes) {
        // The stream lists the type codes of the whole member list first and the extra information
        // after them. Merging the two loops would read the next member's code as this one's extra
        // data.
        for (MemberInfo& member : info.members)
            member.type.kind = BinaryTypeCode("member type");
        for (MemberInfo& member : info.members)
            member.type = ExtraTypeInfo(member.type.kind, "member primitive type");
    }
    if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
        const std::size_t libAt = _pos;
        info.library = LibraryById(I32("library id"), libAt);
    }
    ClassShape shape;
    shape.members = info.members.size();
    shape.onlyPrimitives =
        info.hasMemberTypes && std::all_of(info.members.begin(), info.members.end(), [](const MemberInfo& m) {
            return m.type.kind == BinaryType::Primitive;
        });
    const ClassId classId = _graph.AddClass(std::move(info));
    // Taken from the graph's own class and not from info, whose member list was moved away on the
    // line before.
    shape.typed = _graph.ClassAt(classId).hasMemberTypes ? _graph.ClassAt(classId).members.data() : nullptr;
    // Must follow each AddClass directly: _shapes is indexed by class id, so the two lists have to
    // grow in step.
    _shapes.push_back(shape);
    // The id is that of the instance this record also defines; ClassRecord registers it as an
    // object afterwards and refuses it if it was already used.
    _metadata[id] = classId;
    _haveLastMetadata = false;
    return classId;
}

// Reads the record up to its members and adds the instance to the graph. Members that may nest are
// left to the main loop through Push. nested is true when the record fills a slot and false at the
// top level, and is handed on to the graph.
Value Decoder::ClassRecord(RecordType type, std::size_t at, bool nested) {
    const std::int32_t id = I32("object id");
    ClassId classId = 0;
    if (type == RecordType::ClassWithId) {
        const std::size_t metaAt = _pos;
        const std::int32_t metadataId = I32("metadata id");
        // Instances of one class tend to follow each other.
        if (_haveLastMetadata && metadataId == _lastMetadataId) {
            classId = _lastMetadataClass;
        } else {
            const auto found = _metadata.find(metadataId);
            if (found == _metadata.end())
                FailWith(metaAt, [&] {
                    return "metadata id " + std::to_string(metadataId) + " names no earlier class";
                });
            classId = found->second;
            _haveLastMetadata = true;
            _lastMetadataId = metadataId;
            _lastMetadataClass = classId;
        }
    } else {
        classId = ClassMetadata(type, at, id);
    }
    // Looked up after ClassMetadata, which may have grown _shapes and moved its contents; nothing
    // below adds a class, so the reference holds to the end of the call.
    const ClassShape& shape = _shapes[classId];
    const std::size_t members = shape.members;
    // Each member takes at least one byte, on top of one for each slot still owed to open records.
    // With 50 bytes left and 30 owed, an instance of 25 members is refused, since 30 is more than
    // 50 - 25.
    if (members > Remaining() || _owedSlots > Remaining() - members) {
        FailWith(_pos, [&] {
            return "an instance of " + _graph.ClassAt(classId).name + " needs " + std::to_string(members) +
                   " member values; only " + std::to_string(Remaining()) + " bytes remain for them and " +
                   std::to_string(_owedSlots) + " open members";
        });
    }
    const ObjectId object = _graph.AddNullInstanceOf(classId, members, nested);
    const Value value = Value::Object(object);
    if (_counts != nullptr) _counts->slots += members;
    // Registered before the members are read, so a member can refer back to its own object.
    RegisterObject(id, object, at);
    if (shape.onlyPrimitives) {
        // Nothing can nest inside: the values are read here, without opening the record.
        if (members != 0 && _stack.size() >= _limits.maxDepth) TooDeep(at);
        // The pointer holds through the loop because Primitive adds nothing to the graph.
        Value* values = _graph.InstanceAt(object).values.data();
        for (std::size_t i = 0; i < members; ++i)
            values[i] = Primitive(shape.typed[i].type.primitive);
        return value;
    }
    // The member list stays put while classes are added: a class moves with its list.
    static_assert(std::is_nothrow_move_constructible_v<ClassInfo>);
    // The last two fields are fillers: FillSlot looks at the element kind only for array frames.
    Push({object, false, 0, members, shape.typed, BinaryType::Object, PrimitiveType::Int32}, at);
    return value;
}

// Reads the array's header and adds the array to the graph. Primitive elements are read on the
// spot; others are left to the main loop, which fills them one at a time or by runs of nulls.
Value Decoder::ArrayRecord(RecordType type, std::size_t at) {
    const std::int32_t id = I32("array id");
    ArrayObject array;
    std::uint64_t count = 0;
    if (type == RecordType::BinaryArray) {
        const std::size_t shapeAt = _pos;
        const std::uint8_t shape = U8("array shape");
        if (shape > static_cast<std::uint8_t>(ArrayShape::RectangularOffset)) {
            FailWith(shapeAt, [&] { return "array shape " + std::to_string(shape) + " is unknown"; });
        }
        array.shape = static_cast<ArrayShape>(shape);
        const std::size_t rankAt = _pos;
        const std::int32_t rank = I32("array rank");
        const bool rectangular =
            array.shape == ArrayShape::Rectangular || array.shape == ArrayShape::RectangularOffset;
        // Shapes other than the two rectangular ones have exactly one dimension.
        if (rank < 1 || rank > MAX_RANK || (!rectangular && rank != 1)) {
            FailWith(rankAt,
                     [&] { return "array rank " + std::to_string(rank) + " does not suit its shape"; });
        }
        // The element count is the product of the lengths, so 3 by 4 gives 12. The loop stops as
        // soon as the product passes a limit, before the next multiplication could overflow.
        count = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            const std::int32_t length = Count("array length");
            array.lengths.push_back(length);
            count *= static_cast<std::uint64_t>(length);
            if (count > _limits.maxArrayLength || count > MAX_ELEMENTS) break;
        }
        // When the product is too large, lengths may still be unread, so neither bounds nor
        // element type can be read from here; the checks below then throw.
        const bool fits = count <= _limits.maxArrayLength && count <= MAX_ELEMENTS;
        if (fits && array.HasOffsets()) {
            // The lower bounds form a list of their own after the complete list of lengths, one
            // per dimension.
            for (std::int32_t i = 0; i < rank; ++i)
                array.lowerBounds.push_back(I32("array lower bound"));
        }
        if (fits) array.elementType = ExtraTypeInfo(BinaryTypeCode("element type"), "element primitive type");
    } else {
        const std::int32_t length = Count("array length");
        array.lengths.push_back(length);
        count = static_cast<std::uint64_t>(length);
        if (type == RecordType::ArraySinglePrimitive) {
            array.elementType = MemberType::Primitive(PrimitiveCode("element primitive type"));
        } else {
            array.elementType =
                type == RecordType::ArraySingleString ? MemberType::String() : MemberType::Object();
        }
    }
    if (count > MAX_ELEMENTS) Fail(at, "array has more elements than the format allows");
    // Checked before any element storage is reserved.
    if (count > _limits.maxArrayLength) {
        FailWith(at, [&] {
            return "array of " + std::to_string(count) + " elements is longer than the limit of " +
                   std::to_string(_limits.maxArrayLength);
        });
    }
    _totalElements += static_cast<std::size_t>(count);
    if (_counts != nullptr) _counts->slots += static_cast<std::size_t>(count);
    if (_totalElements > _limits.maxTotalElements) {
        FailWith(at, [&] {
            return "arrays hold more than " + std::to_string(_limits.maxTotalElements) + " elements in all";
        });
    }
    const std::size_t elements = static_cast<std::size_t>(count);
    const bool primitive = array.elementType.kind == BinaryType::Primitive;
    if (primitive) {
        PrimitiveElements(array, array.elementType.primitive, elements);
    } else {
        // Each element takes a byte at least, unless null runs fill them.
        array.elements.reserve(std::min(elements, Remaining() - std::min(_owedSlots, Remaining())));
    }
    // The array joins the graph before its elements so that they can refer back to it.
    const Value value = _graph.AddArray(ArrayObject::Single(MemberType::Object(), {}));
    // Replaces the empty placeholder that was added to obtain the id; primitive elements, if there
    // are some, are already inside.
    _graph.ArrayAt(value.Id()) = std::move(array);
    RegisterObject(id, value.Id(), at);
    if (!primitive) {
        const MemberType& element = _graph.ArrayAt(value.Id()).elementType;
        // Array frames have no member list; the element kind and primitive type are copied into
        // the frame, so that filling a slot needs no lookup of the array's type.
        Push({value.Id(), true, 0, elements, nullptr, element.kind, element.primitive}, at);
    }
    return value;
}

[[gnu::always_inline]] inline void Decoder::Store(Frame& frame, Value value) {
    // Counts references to objects already known. A forward reference is stored as null first and
    // is counted in Resolve once its target is found.
    if (value.IsObject()) Referred(value.Id());
    if (frame.isArray) {
        // Elements are appended in order, so the array's size equals frame.next before each store.
        // Instances differ: their slots exist from the start as nulls and are overwritten.
        _graph.ArrayAt(frame.object).elements.push_back(value);
    } else {
        _graph.InstanceAt(frame.object).values[frame.next] = value;
    }
    ++frame.next;
}

// Has to be called before the slot is stored, because the declared type in the message is looked
// up through frame.next.
void Decoder::Refuse(const Frame& frame, std::uint8_t code, std::size_t at) const {
    const MemberType* slot = frame.isArray              ? &_graph.ArrayAt(frame.object).elementType
                             : frame.members != nullptr ? &frame.members[frame.next].type
                                                        : nullptr;
    FailWith(at, [&] {
        return "a " + RecordName(code) + " cannot fill a slot declared " +
               (slot != nullptr ? slot->Describe() : std::string("untyped"));
    });
}

// Reads what the next slot of the innermost open record holds. Slots declared primitive carry a
// bare value; others carry a record, which may open a frame of its own that is then filled before
// this one continues.
void Decoder::FillSlot() {
    Frame& frame = _stack.back();
    // This slot is being filled now: what it reads is no longer owed to its parent.
    if (!frame.isArray) --_owedSlots;
    // Members without declared types are treated like Object slots and therefore always carry a
    // record.
    BinaryType slotKind = BinaryType::Object;
    if (frame.isArray) {
        slotKind = frame.elementKind;
        if (slotKind == BinaryType::Primitive) {
            Store(frame, Primitive(frame.elementPrimitive));
            return;
        }
    } else if (frame.members != nullptr) {
        const MemberType& type = frame.members[frame.next].type;
        slotKind = type.kind;
        if (slotKind == BinaryType::Primitive) {
            Store(frame, Primitive(type.primitive));
            return;
        }
    }
    // Whether the slot takes any record (object or class), or arrays too; asked only where it matters.
    const auto holdsAnythingIn = [](BinaryType kind) {
        return kind == BinaryType::Object || kind == BinaryType::SystemClass || kind == BinaryType::Class;
    };

    std::size_t at = 0;
    const std::uint8_t code = NextRecord(at);
    switch (static_cast<RecordType>(code)) {
    case RecordType::BinaryLibrary:
        // A library record may stand before the record that fills the slot. It stores nothing, so
        // frame.next stays put and Run comes back for the same slot.
        Library();
        if (!frame.isArray) ++_owedSlots; // the slot is still open
        return;
    case RecordType::ObjectNull:
        Store(frame, Value());
        return;
    case RecordType::ObjectNullMultiple256:
    case RecordType::ObjectNullMultiple: {
        // A run covers several consecutive elements, which has no meaning for the separately
        // declared members of a class.
        if (!frame.isArray) Fail(at, "a run of nulls outside an array");
        const std::size_t runs = code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)
                                     ? U8("null count")
                                     : static_cast<std::size_t>(Count("null count"));
        // An empty run is refused as well. The subtraction cannot wrap, because Run calls here
        // only while frame.next is below frame.count.
        if (runs == 0 || runs > frame.count - frame.next) {
            FailWith(at, [&] {
                return "a run of " + std::to_string(runs) + " nulls does not fit the " +
                       std::to_string(frame.count - frame.next) + " elements left";
            });
        }
        // The array holds exactly frame.next elements here, so resizing appends the run as default
        // values, which are null.
        _graph.ArrayAt(frame.object).elements.resize(frame.next + runs);
        frame.next += runs;
        return;
    }
    case RecordType::MemberPrimitiveTyped: {
        // Slots declared as strings or arrays refuse a typed primitive; object and class slots
        // accept one.
        if (!holdsAnythingIn(slotKind)) Refuse(frame, code, at);
        const PrimitiveType type = PrimitiveCode("primitive type");
        const Value value = Primitive(type);
        Store(frame, value);
        return;
    }
    case RecordType::MemberReference: {
        const std::int32_t target = I32("reference id");
        ObjectId found = 0;
        if (_objects.Find(target, found)) {
            Store(frame, Value::Object(found));
        } else {
            // The slot number is saved before Store moves frame.next on. The null stored meanwhile
            // keeps the later slots in place until Resolve overwrites it.
            _fixups.push_back({frame.object, frame.isArray, frame.next, target, at});
            Store(frame, Value());
        }
        return;
    }
    case RecordType::BinaryObjectString: {
        if (slotKind != BinaryType::String && !holdsAnythingIn(slotKind)) Refuse(frame, code, at);
        const Value value = StringRecord(at);
        // StringRecord opens no frame, so the top of the stack is still the record being filled.
        Store(_stack.back(), value);
        return;
    }
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes: {
        if (!holdsAnythingIn(slotKind)) Refuse(frame, code, at);
        // Store before the new frame goes on the stack; the record's members follow it.
        const std::size_t depth = _stack.size();
        // ClassRecord may push a frame, which can move the stack's storage and leave the frame
        // reference dangling. The parent is therefore found again by position, depth - 1, and its
        // slot is stored before the new record's members are read.
        const Value value = ClassRecord(static_cast<RecordType>(code), at, true);
        Store(_stack[depth - 1], value);
        return;
    }
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString: {
        if (!holdsAnythingIn(slotKind) && slotKind != BinaryType::ObjectArray &&
            slotKind != BinaryType::StringArray && slotKind != BinaryType::PrimitiveArray) {
            Refuse(frame, code, at);
        }
        const std::size_t depth = _stack.size();
        // The same care as for classes: an array with elements still to come pushes its own frame
        // above the parent's.
        const Value value = ArrayRecord(static_cast<RecordType>(code), at);
        Store(_stack[depth - 1], value);
        return;
    }
    default:
        Refuse(frame, code, at);
    }
}

// Runs at the message end, when the whole stream has been read and an id that is still unknown can
// no longer appear.
void Decoder::Resolve() {
    for (const Fixup& fixup : _fixups) {
        ObjectId found = 0;
        if (!_objects.Find(fixup.target, found)) {
            FailWith(fixup.offset, [&] {
                return "reference to object id " + std::to_string(fixup.target) +
                       " that the stream never defines";
            });
        }
        const Value value = Value::Object(found);
        Referred(found);
        if (fixup.holderIsArray) {
            _graph.ArrayAt(fixup.holder).elements[fixup.slot] = value;
        } else {
            // Overwrites the null that FillSlot left in this slot; the holder's size has not
            // changed since, so the slot number still fits.
            _graph.InstanceAt(fixup.holder).values[fixup.slot] = value;
        }
    }
}

// Open records live on an explicit stack instead of in recursive calls, so nesting in the data
// uses no call stack and is bounded by maxDepth. The innermost record is completed before its
// parent's next slot is read.
Graph Decoder::Run() {
    std::size_t at = 0;
    if (NextRecord(at) != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
        Fail(at, "the stream does not open with a stream header");
    }
    // Kept as a number until the message end, since the object it names comes later in the stream.
    const std::int32_t rootId = I32("root id");
    _graph.SetHeaderId(I32("header id"));
    const std::size_t versionAt = _pos;
    const std::int32_t major = I32("major version");
    const std::int32_t minor = I32("minor version");
    if (major != 1 || minor != 0) {
        FailWith(versionAt, [&] {
            return "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0";
        });
    }

    for (;;) {
        if (!_stack.empty()) {
            Frame& frame = _stack.back();
            if (frame.next == frame.count) {
                // The parent needs no update: its slot was stored and its position moved on when
                // this record was read.
                _stack.pop_back();
            } else {
                FillSlot();
            }
            continue;
        }
        const std::uint8_t code = NextRecord(at);
        switch (static_cast<RecordType>(code)) {
        case RecordType::MessageEnd:
            // The message end must be the last byte, so data after it is an error and is not
            // ignored.
            if (_pos != _size)
                FailWith(_pos, [&] { return std::to_string(Remaining()) + " bytes follow the message end"; });
            Resolve();
            {
                ObjectId root = 0;
                if (!_objects.Find(rootId, root))
                    FailWith(
                        1, [&] { return "root object id " + std::to_string(rootId) + " is never defined"; });
                _graph.SetRoot(Value::Object(root));
            }
            // Gives each object of the graph an entry and drops spare ones from the estimate;
            // objects no slot refers to keep 0, and being the root does not count as a reference.
            if (_counts != nullptr) _counts->references.resize(_graph.ObjectCount(), 0);
            // A member is not moved implicitly on return; without std::move the whole graph would
            // be copied.
            return std::move(_graph);
        case RecordType::BinaryLibrary:
            Library();
            break;
        case RecordType::BinaryObjectString:
            StringRecord(at);
            break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            ClassRecord(static_cast<RecordType>(code), at, false);
            break;
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            ArrayRecord(static_cast<RecordType>(code), at);
            break;
        default:
            // Nulls, references and bare primitive records land here: they have a meaning only
            // inside a slot.
            FailWith(at, [&] { return "a " + RecordName(code) + " cannot stand between objects"; });
        }
    }
}

} // namespace

Graph Reader::Read(std::span<const std::uint8_t> bytes) const {
    return Decoder(bytes, _limits, nullptr).Run();
}

Graph Reader::Read(std::span<const std::uint8_t> bytes, SlotCounts& counts) const {
    // Starts from fresh counts, because the decoder adds to the slot total and would otherwise
    // build on an earlier call's numbers.
    counts = SlotCounts();
    return Decoder(bytes, _limits, &counts).Run();
}

} // namespace engine::nrbf
