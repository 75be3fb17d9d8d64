/*
 * Turns a Graph into readable JSON text and back. DumpJson walks the graph from its root, counts
 * references, numbers the objects and writes them as a flat list. ParseJson first creates each
 * listed object empty and fills the slots in a second pass, so references may point forward or
 * form cycles. The two directions mirror each other: TypeJson and ParseType, PrimitiveJson and
 * ParsePrimitive, and the two Slot methods have to change in pairs. Content that does not fit ends
 * in a GraphError, with the JSON path in front when it comes from Fail.
 */
#include "tools/savetool/GraphJson.h"

#include "engine/nrbf/GraphError.h"
#include "engine/nrbf/Utf8.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

using engine::nrbf::ArrayObject;
using engine::nrbf::ArrayShape;
using engine::nrbf::BinaryType;
using engine::nrbf::ClassId;
using engine::nrbf::ClassInfo;
using engine::nrbf::DecimalNumber;
using engine::nrbf::Graph;
using engine::nrbf::GraphError;
using engine::nrbf::MemberInfo;
using engine::nrbf::MemberType;
using engine::nrbf::ObjectId;
using engine::nrbf::PrimitiveType;
using engine::nrbf::Value;
using Json = nlohmann::ordered_json;

namespace savetool {

namespace {

// Indexed by the numeric value of ArrayShape when writing and cast back from the index when
// reading, so the order must match that enum.
constexpr const char* SHAPES[] = {"Single",       "Jagged",       "Rectangular",
                                  "SingleOffset", "JaggedOffset", "RectangularOffset"};
// Indexed by the top two bits of a DateTime value; the position of a name is its stored kind.
constexpr const char* DATETIME_KINDS[] = {"Unspecified", "Utc", "Local", "LocalAmbiguous"};

// Never returns, so the parse functions can end with a call to it instead of a return.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw GraphError(path + ": " + what);
}

// ---- types ------------------------------------------------------------------------------

Json TypeJson(const MemberType& type) {
    // Plain types become a string, class types an object, because a class needs a name and perhaps
    // a library. ParseType tells the two forms apart by that.
    switch (type.kind) {
    case BinaryType::Primitive:
        return std::string(PrimitiveTypeName(type.primitive));
    case BinaryType::PrimitiveArray:
        return std::string(PrimitiveTypeName(type.primitive)) + "[]";
    case BinaryType::String:
        return "String";
    case BinaryType::Object:
        return "Object";
    case BinaryType::ObjectArray:
        return "Object[]";
    case BinaryType::StringArray:
        return "String[]";
    case BinaryType::SystemClass:
        return Json{{"systemClass", type.className}};
    case BinaryType::Class:
        return Json{{"class", type.className}, {"library", type.library}};
    }
    return nullptr;
}

// Reads the forms TypeJson writes. The two object forms are told apart by their key, and a class
// without a library is rejected.
MemberType ParseType(const Json& j, const std::string& path) {
    if (j.is_string()) {
        std::string name = j.get<std::string>();
        // These names are matched before the general \"[]\" rule, since String and Object are not
        // looked up as primitives here. After that, \"Int32[]\" is cut to \"Int32\" and gives a
        // primitive array.
        if (name == "String") return MemberType::String();
        if (name == "Object") return MemberType::Object();
        if (name == "Object[]") return MemberType::ObjectArray();
        if (name == "String[]") return MemberType::StringArray();
        const bool array = name.size() > 2 && name.ends_with("[]");
        if (array) name.resize(name.size() - 2);
        PrimitiveType primitive;
        if (engine::nrbf::TryParsePrimitiveType(name, primitive)) {
            return array ? MemberType::PrimitiveArray(primitive) : MemberType::Primitive(primitive);
        }
        // Reads the text again because `name` may have lost its brackets.
        Fail(path, "unknown type \"" + j.get<std::string>() + "\"");
    }
    if (j.is_object() && j.contains("systemClass") && j["systemClass"].is_string()) {
        return MemberType::SystemClass(j["systemClass"].get<std::string>());
    }
    if (j.is_object() && j.contains("class") && j["class"].is_string() && j.contains("library") &&
        j["library"].is_string()) {
        return MemberType::Class(j["class"].get<std::string>(), j["library"].get<std::string>());
    }
    Fail(path,
         "a type is a name like \"Int32\" or {\"class\": ..., \"library\": ...} or {\"systemClass\": ...}");
}

// ---- primitives ---------------------------------------------------------------------------

template <class F> Json FloatJson(F value, std::uint64_t bits, std::uint64_t canonicalNaN) {
    if (std::isfinite(value)) {
        if constexpr (std::is_same_v<F, float>) {
            // Print the float's shortest form when it reads back as the same float through a double.
            char buffer[32];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
            // Widening 0.1f directly would print 0.10000000149011612. Its shortest text, 0.1, read
            // as a double and narrowed again gives the same float, so that is written instead. The
            // sign is compared separately because -0 == 0.
            const double shortest = std::strtod(std::string(buffer, end).c_str(), nullptr);
            if (static_cast<float>(shortest) == value && std::signbit(shortest) == std::signbit(value))
                return shortest;
            // Each float has an exact double, so this longer form also reads back unchanged.
            return static_cast<double>(value);
        } else {
            return value;
        }
    }
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The usual NaN gets a plain name. Another pattern keeps its exact bits in hex: a float with
    // 0x7FC00001 becomes \"bits:7fc00001\".
    if (bits == canonicalNaN) return "NaN";
    char hex[32];
    const auto end = std::to_chars(hex, hex + sizeof hex, bits, 16).ptr;
    return "bits:" + std::string(hex, end);
}

// Bits must be as wide as F, since the pattern is copied into it with bit_cast; the type of the
// canonicalNaN argument decides this.
template <class F, class Bits> F ParseFloat(const Json& j, const std::string& path, Bits canonicalNaN) {
    if (j.is_number()) return static_cast<F>(j.get<double>());
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "Infinity") return std::numeric_limits<F>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<F>::infinity();
        if (s == "NaN") return std::bit_cast<F>(canonicalNaN);
        if (s.starts_with("bits:")) {
            Bits bits = 0;
            const auto result = std::from_chars(s.data() + 5, s.data() + s.size(), bits, 16);
            // The whole rest of the text must be hex digits. Empty digits, trailing characters and
            // a pattern too wide for Bits fall through to the error.
            if (result.ec == std::errc() && result.ptr == s.data() + s.size()) return std::bit_cast<F>(bits);
        }
    }
    Fail(path, "expected a number, \"Infinity\", \"-Infinity\", \"NaN\" or \"bits:HEX\"");
}

// Writes the bare value without its type. The reader must know the type from the declaration or
// from the tag that Dumper::Slot adds.
Json PrimitiveJson(Value v) {
    switch (v.Type()) {
    case PrimitiveType::Boolean:
        return v.AsBoolean();
    case PrimitiveType::Byte:
        return v.AsByte();
    case PrimitiveType::SByte:
        return v.AsSByte();
    case PrimitiveType::Int16:
        return v.AsInt16();
    case PrimitiveType::UInt16:
        return v.AsUInt16();
    case PrimitiveType::Int32:
        return v.AsInt32();
    case PrimitiveType::UInt32:
        return v.AsUInt32();
    case PrimitiveType::Int64:
        return v.AsInt64();
    case PrimitiveType::UInt64:
        return v.AsUInt64();
    case PrimitiveType::TimeSpan:
        return v.AsTimeSpan();
    case PrimitiveType::Single:
        return FloatJson(v.AsSingle(), v.Bits(), 0x7FC00000u);
    case PrimitiveType::Double:
        return FloatJson(v.AsDouble(), v.Bits(), 0x7FF8000000000000ull);
    case PrimitiveType::Decimal:
        // Text rather than a number, so that the digits do not pass through a double.
        return v.AsDecimal().ToString();
    case PrimitiveType::Char: {
        const char16_t unit = v.AsChar();
        // Half of a surrogate pair has no valid UTF-8 form on its own, so it is written as its
        // number; ParsePrimitive takes a number for a Char as well.
        if (unit >= 0xD800 && unit <= 0xDFFF) return static_cast<int>(unit);
        std::string text;
        engine::nrbf::utf8::Append(text, unit);
        return text;
    }
    case PrimitiveType::DateTime:
        // One 64-bit word holds both: ticks in the low bits, kind in the top two. The shift leaves
        // 0 to 3, which stays within DATETIME_KINDS.
        return Json{{"ticks", v.Bits() & Value::DATETIME_TICKS_MASK},
                    {"kind", DATETIME_KINDS[v.Bits() >> 62]}};
    }
    return nullptr;
}

// Accepts only JSON integers that fit T; 1.0 is a float to the JSON library and is refused.
template <class T> T Integer(const Json& j, const std::string& path) {
    if (j.is_number_integer()) {
        if constexpr (std::is_signed_v<T>) {
            // The JSON library stores non-negative literals as unsigned, so the upper limit is
            // tested there before any conversion to signed. For an Int16, 40000 fails here against
            // 32767, while -40000 is caught by the signed range test below.
            if (j.is_number_unsigned() &&
                j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                Fail(path, "expected an integer in range");
            }
            const std::int64_t n = j.get<std::int64_t>();
            if (j.is_number_unsigned() ||
                (n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max())) {
                return static_cast<T>(
                    j.is_number_unsigned() ? static_cast<std::int64_t>(j.get<std::uint64_t>()) : n);
            }
        } else if (j.is_number_unsigned() && j.get<std::uint64_t>() <= std::numeric_limits<T>::max()) {
            return static_cast<T>(j.get<std::uint64_t>());
        }
    }
    Fail(path, "expected an integer in range");
}

// The counterpart of PrimitiveJson. The type comes from the caller and is not guessed from the
// JSON, so a null fails for each type.
Value ParsePrimitive(PrimitiveType type, const Json& j, const std::string& path) {
    switch (type) {
    case PrimitiveType::Boolean:
        if (!j.is_boolean()) Fail(path, "expected true or false");
        return Value::Boolean(j.get<bool>());
    case PrimitiveType::Byte:
        return Value::Byte(Integer<std::uint8_t>(j, path));
    case PrimitiveType::SByte:
        return Value::SByte(Integer<std::int8_t>(j, path));
    case PrimitiveType::Int16:
        return Value::Int16(Integer<std::int16_t>(j, path));
    case PrimitiveType::UInt16:
        return Value::UInt16(Integer<std::uint16_t>(j, path));
    case PrimitiveType::Int32:
        return Value::Int32(Integer<std::int32_t>(j, path));
    case PrimitiveType::UInt32:
        return Value::UInt32(Integer<std::uint32_t>(j, path));
    case PrimitiveType::Int64:
        return Value::Int64(Integer<std::int64_t>(j, path));
    case PrimitiveType::UInt64:
        return Value::UInt64(Integer<std::uint64_t>(j, path));
    case PrimitiveType::TimeSpan:
        return Value::TimeSpan(Integer<std::int64_t>(j, path));
    case PrimitiveType::Single:
        return Value::Single(ParseFloat<float>(j, path, 0x7FC00000u));
    case PrimitiveType::Double:
        return Value::Double(ParseFloat<double>(j, path, std::uint64_t{0x7FF8000000000000ull}));
    case PrimitiveType::Decimal: {
        DecimalNumber d;
        // A JSON number is refused here, because its exact digits would already be lost.
        if (!j.is_string() || !DecimalNumber::TryParse(j.get<std::string>(), d)) {
            Fail(path, "expected a decimal as text, like \"2.50\"");
        }
        return Value::Decimal(d);
    }
    case PrimitiveType::Char: {
        if (j.is_number_integer()) return Value::Char(static_cast<char16_t>(Integer<std::uint16_t>(j, path)));
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            char32_t cp = 0;
            const std::size_t length =
                engine::nrbf::utf8::Decode(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), cp);
            // The text must be exactly one code point: the length test rejects empty text, failed
            // decoding and further characters. Code points above U+FFFF need two UTF-16 units and
            // do not fit a Char.
            if (length != 0 && length == s.size() && cp <= 0xFFFF)
                return Value::Char(static_cast<char16_t>(cp));
        }
        Fail(path, "expected one character up to U+FFFF, or a UTF-16 code unit as a number");
    }
    case PrimitiveType::DateTime: {
        if (!j.is_object() || !j.contains("ticks") || !j.contains("kind") || !j["kind"].is_string()) {
            Fail(path, "expected {\"ticks\": N, \"kind\": \"Utc\"}");
        }
        const std::uint64_t ticks = Integer<std::uint64_t>(j["ticks"], path + ".ticks");
        // Checked before the kind is merged in, so the ticks cannot reach into the two top bits.
        if (ticks > Value::DATETIME_MAX_TICKS) Fail(path + ".ticks", "past the end of year 9999");
        for (std::uint64_t kind = 0; kind < 4; ++kind) {
            // The index is the kind itself: Local is 2, so 2 << 62 sets just the highest bit.
            if (j["kind"] == DATETIME_KINDS[kind]) return Value::DateTime(ticks | (kind << 62));
        }
        Fail(path + ".kind", "expected Unspecified, Utc, Local or LocalAmbiguous");
    }
    }
    Fail(path, "unknown primitive type");
}

// ---- dump ---------------------------------------------------------------------------------

class Dumper {
public:
    // Both tables are indexed by ObjectId. An id of -1 means the object has no number in the file.
    // The graph is held by reference and must outlive the Dumper.
    explicit Dumper(const Graph& g) : _g(g), _uses(g.ObjectCount(), 0), _ids(g.ObjectCount(), -1) {}

    std::string Run() {
        // Find what is reachable, and how often each string is referred to.
        std::vector<ObjectId> order;
        std::vector<bool> seen(_g.ObjectCount(), false);
        std::vector<ObjectId> stack;
        // Counts each reference but queues an object only the first time, so cycles end.
        auto visit = [&](Value v) {
            if (!v.IsObject()) return;
            ++_uses[v.Id()];
            if (!seen[v.Id()]) {
                seen[v.Id()] = true;
                stack.push_back(v.Id());
            }
        };
        if (!_g.Root().IsObject()) throw GraphError("the graph has no root object");
        visit(_g.Root());
        // The extra count keeps a root string from being written inline, since doc.root needs a
        // number to refer to.
        ++_uses[_g.Root().Id()]; // the root is always listed, even a string
        // An explicit stack instead of recursion, so a long chain of objects cannot exhaust the
        // call stack.
        while (!stack.empty()) {
            const ObjectId id = stack.back();
            stack.pop_back();
            order.push_back(id);
            if (_g.KindOf(id) == Graph::ObjectKind::Instance) {
                for (Value v : _g.InstanceAt(id).values)
                    visit(v);
            } else if (_g.KindOf(id) == Graph::ObjectKind::Array) {
                for (Value v : _g.ArrayAt(id).elements)
                    visit(v);
            }
        }
        // Sorting makes the numbering follow the ids in the graph, not the order of the walk.
        std::sort(order.begin(), order.end());
        // Numbers run without gaps over the listed objects: if 2, 5 and 7 are reachable and 2 is
        // an inline string, 5 becomes 0 and 7 becomes 1. All numbers are given before anything is
        // written, because an object may refer to a later one.
        int next = 0;
        for (ObjectId id : order) {
            if (!Inline(id)) _ids[id] = next++;
        }

        Json doc;
        doc["format"] = "nrbf-graph";
        doc["version"] = 1;
        if (_g.HeaderId() != -1) doc["headerId"] = _g.HeaderId();
        doc["root"] = Ref(_g.Root());
        Json objects = Json::array();
        for (ObjectId id : order) {
            if (!Inline(id)) objects.push_back(Object(id));
        }
        doc["objects"] = std::move(objects);
        return doc.dump(2) + "\n";
    }

private:
    // A string used once is written where it is used. A shared one is listed with an id, so the
    // file still shows that its users refer to the same object. Valid only once Run has finished
    // counting.
    bool Inline(ObjectId id) const { return _g.KindOf(id) == Graph::ObjectKind::String && _uses[id] == 1; }

    Json Ref(Value v) const {
        // The target needs a number by now; inline strings have none, so Slot handles them before
        // calling this.
        if (!v.IsObject()) return nullptr;
        return Json{{"$ref", _ids[v.Id()]}};
    }

    // Writes one member or element. `declared` is null when the class carries no member types.
    Json Slot(Value v, const MemberType* declared) const {
        if (v.IsNull()) return nullptr;
        if (v.IsPrimitive()) {
            // The bare value is enough only if the declaration gives exactly this type. Otherwise
            // the type is added as the key: 5 in an Object slot becomes {\"Int32\": 5}, because a
            // plain 5 would not tell which integer type it was.
            if (declared != nullptr && declared->kind == BinaryType::Primitive &&
                declared->primitive == v.Type()) {
                return PrimitiveJson(v);
            }
            return Json{{std::string(PrimitiveTypeName(v.Type())), PrimitiveJson(v)}};
        }
        if (Inline(v.Id())) return _g.StringAt(v.Id());
        return Ref(v);
    }

    // Optional keys are written only when they differ from what the Parser assumes in their
    // absence, so the defaults on both sides must agree.
    Json Object(ObjectId id) const {
        Json j;
        j["id"] = _ids[id];
        switch (_g.KindOf(id)) {
        case Graph::ObjectKind::String:
            j["string"] = _g.StringAt(id);
            break;
        case Graph::ObjectKind::Instance: {
            const auto& object = _g.InstanceAt(id);
            const ClassInfo& info = _g.ClassAt(object.classId);
            j["class"] = info.name;
            // A missing library is what marks a system class in the file.
            if (!info.IsSystem()) j["library"] = info.library;
            if (object.valueType) j["valueType"] = true;
            if (!info.hasMemberTypes) j["memberTypes"] = false;
            Json members = Json::array();
            for (std::size_t i = 0; i < info.members.size(); ++i) {
                Json m;
                m["name"] = info.members[i].name;
                // Without member types the slots have no declaration, so Slot tags each primitive
                // with its type.
                const MemberType* declared = info.hasMemberTypes ? &info.members[i].type : nullptr;
                if (declared != nullptr) m["type"] = TypeJson(*declared);
                // Values and members are matched by position.
                m["value"] = Slot(object.values[i], declared);
                members.push_back(std::move(m));
            }
            j["members"] = std::move(members);
            break;
        }
        case Graph::ObjectKind::Array: {
            const ArrayObject& array = _g.ArrayAt(id);
            j["array"] = TypeJson(array.elementType);
            // For a Single array the Parser assumes the shape and takes the length from the
            // element count, so neither is written.
            if (array.shape != ArrayShape::Single) {
                j["shape"] = SHAPES[static_cast<int>(array.shape)];
                j["lengths"] = array.lengths;
            }
            if (array.HasOffsets()) j["lowerBounds"] = array.lowerBounds;
            Json elements = Json::array();
            // Elements form one flat list for each shape; the lengths say how it is divided.
            for (Value v : array.elements)
                elements.push_back(Slot(v, &array.elementType));
            j["elements"] = std::move(elements);
            break;
        }
        }
        return j;
    }

    // Shared by the steps of Run: _uses is filled by the walk, then _ids is derived from it, and
    // Ref, Slot and Object only read them.
    const Graph& _g;
    std::vector<int> _uses;
    std::vector<int> _ids;
};

// ---- parse --------------------------------------------------------------------------------

class Parser {
public:
    // Keeps a reference, so the document must live until Run is done.
    explicit Parser(const Json& doc) : _doc(doc) {}

    Graph Run() {
        if (!_doc.is_object() || _doc.value("format", "") != "nrbf-graph" || _doc.value("version", 0) != 1) {
            Fail("$", "not an nrbf-graph document of version 1");
        }
        if (_doc.contains("headerId"))
            _graph.SetHeaderId(Integer<std::int32_t>(_doc["headerId"], "$.headerId"));
        // A missing key gives a null value, which the array test then reports.
        const Json& objects = _doc.contains("objects") ? _doc["objects"] : Json();
        if (!objects.is_array()) Fail("$.objects", "expected an array");
        // The first pass must finish before the second starts, since Fill looks up ids from
        // anywhere in the list.
        for (std::size_t i = 0; i < objects.size(); ++i)
            Declare(objects[i], "$.objects[" + std::to_string(i) + "]");
        for (std::size_t i = 0; i < objects.size(); ++i)
            Fill(objects[i], "$.objects[" + std::to_string(i) + "]");
        // Ref also accepts null, so a missing or null root is caught by the test that follows.
        const Value root = Ref(_doc.contains("root") ? _doc["root"] : Json(), "$.root");
        if (!root.IsObject()) Fail("$.root", "expected {\"$ref\": N}");
        _graph.SetRoot(root);
        // The graph is moved out, so a Parser can run only once.
        return std::move(_graph);
    }

private:
    // Looks before it reads, because operator[] on a constant JSON object requires the key to
    // exist.
    static const Json& Field(const Json& j, const char* name, const std::string& path) {
        if (!j.contains(name)) Fail(path, std::string("missing \"") + name + "\"");
        return j[name];
    }

    // Creates one object with empty slots and records its id. The first key found among string,
    // class and array decides the kind. Ids can be any distinct Int32 values in any order, as they
    // serve only for lookup.
    void Declare(const Json& j, const std::string& path) {
        if (!j.is_object()) Fail(path, "expected an object");
        const int id = Integer<std::int32_t>(Field(j, "id", path), path + ".id");
        Value node;
        if (j.contains("string")) {
            if (!j["string"].is_string()) Fail(path + ".string", "expected text");
            node = _graph.AddString(j["string"].get<std::string>());
        } else if (j.contains("class")) {
            ClassInfo info;
            if (!j["class"].is_string()) Fail(path + ".class", "expected a type name");
            info.name = j["class"].get<std::string>();
            if (j.contains("library")) {
                if (!j["library"].is_string()) Fail(path + ".library", "expected a library name");
                info.library = j["library"].get<std::string>();
            }
            // Read before the members, because it decides whether each of them must have a type.
            info.hasMemberTypes = j.value("memberTypes", true);
            const Json& members = Field(j, "members", path);
            if (!members.is_array()) Fail(path + ".members", "expected an array");
            for (std::size_t i = 0; i < members.size(); ++i) {
                const std::string at = path + ".members[" + std::to_string(i) + "]";
                MemberInfo member;
                const Json& name = Field(members[i], "name", at);
                if (!name.is_string()) Fail(at + ".name", "expected text");
                member.name = name.get<std::string>();
                if (info.hasMemberTypes) member.type = ParseType(Field(members[i], "type", at), at + ".type");
                info.members.push_back(std::move(member));
            }
            const ClassId classId = _graph.AddClass(std::move(info));
            // One empty value for each member, so Fill can assign by position.
            node = _graph.AddInstance(classId, engine::nrbf::ValueList(members.size()),
                                      j.value("valueType", false));
        } else if (j.contains("array")) {
            ArrayObject array;
            array.elementType = ParseType(j["array"], path + ".array");
            const std::string shape = j.value("shape", "Single");
            bool known = false;
            for (int s = 0; s < 6; ++s) {
                if (shape == SHAPES[s]) {
                    // Must be set before HasOffsets is asked below.
                    array.shape = static_cast<ArrayShape>(s);
                    known = true;
                }
            }
            if (!known) Fail(path + ".shape", "unknown array shape " + shape);
            const Json& elements = Field(j, "elements", path);
            if (!elements.is_array()) Fail(path + ".elements", "expected an array");
            // Without lengths the array has one dimension as long as the element list: three
            // elements give [3].
            array.lengths = Ints(j.contains("lengths") ? j["lengths"] : Json::array({elements.size()}),
                                 path + ".lengths");
            if (array.HasOffsets())
                array.lowerBounds = Ints(Field(j, "lowerBounds", path), path + ".lowerBounds");
            // Empty elements go in now so the element count is right when the array is added; Fill
            // replaces them.
            array.elements.resize(elements.size());
            try {
                node = _graph.AddArray(std::move(array));
            } catch (const GraphError& e) {
                // The graph's own message knows nothing of the file, so the path is put in front.
                Fail(path, e.what());
            }
        } else {
            Fail(path, "an object has \"string\", \"class\" or \"array\"");
        }
        // emplace leaves an existing entry alone and reports it, which reveals a repeated id.
        if (!_ids.emplace(id, node.Id()).second)
            Fail(path + ".id", "id " + std::to_string(id) + " is used twice");
    }

    static std::vector<std::int32_t> Ints(const Json& j, const std::string& path) {
        if (!j.is_array()) Fail(path, "expected an array of integers");
        std::vector<std::int32_t> out;
        for (std::size_t i = 0; i < j.size(); ++i)
            out.push_back(Integer<std::int32_t>(j[i], path + "[" + std::to_string(i) + "]"));
        return out;
    }

    // Relies on Declare having checked the same object: id, members and elements are read again
    // without tests. A string is complete after Declare and has nothing to fill.
    void Fill(const Json& j, const std::string& path) {
        const ObjectId node = _ids.at(j["id"].get<std::int32_t>());
        if (j.contains("class")) {
            // A copy, because Slot may add strings to the graph while the member types are still
            // in use.
            const ClassInfo info = _graph.ClassOf(Value::Object(node));
            const Json& members = j["members"];
            for (std::size_t i = 0; i < members.size(); ++i) {
                const std::string at = path + ".members[" + std::to_string(i) + "].value";
                // A missing value counts as null: an empty slot, or an error if the member is
                // declared as a primitive.
                const Value v = Slot(members[i].contains("value") ? members[i]["value"] : Json(),
                                     info.hasMemberTypes ? &info.members[i].type : nullptr, at);
                // The instance is looked up again after Slot has returned, so no reference into
                // the graph is held while it may grow. The array branch does the same.
                _graph.InstanceAt(node).values[i] = v;
            }
        } else if (j.contains("array")) {
            const MemberType element = _graph.ArrayAt(node).elementType;
            const Json& elements = j["elements"];
            for (std::size_t i = 0; i < elements.size(); ++i) {
                const Value v = Slot(elements[i], &element, path + ".elements[" + std::to_string(i) + "]");
                _graph.ArrayAt(node).elements[i] = v;
            }
        }
    }

    // Translates an id of the file into the graph's own ObjectId. Null gives an empty value, and
    // an id that was not declared is an error.
    Value Ref(const Json& j, const std::string& path) const {
        if (j.is_null()) return Value();
        if (!j.is_object() || !j.contains("$ref")) Fail(path, "expected {\"$ref\": N}");
        const auto found = _ids.find(Integer<std::int32_t>(j["$ref"], path + ".$ref"));
        if (found == _ids.end()) Fail(path, "no object has id " + j["$ref"].dump());
        return Value::Object(found->second);
    }

    Value Slot(const Json& j, const MemberType* declared, const std::string& path) {
        // Comes first: with a declared primitive the JSON is the bare value, so text here may be a
        // Char or a Decimal and not a String.
        if (declared != nullptr && declared->kind == BinaryType::Primitive)
            return ParsePrimitive(declared->primitive, j, path);
        if (j.is_null()) return Value();
        // Text without a primitive declaration is a String, so a Char in an Object slot has to be
        // written as {\"Char\": \"a\"}.
        if (j.is_string()) return _graph.AddString(j.get<std::string>());
        // A single key other than $ref names the type of a primitive, as in {\"Int32\": 5}.
        // Anything left over must be a reference.
        if (j.is_object() && j.size() == 1 && !j.contains("$ref")) {
            PrimitiveType type;
            if (!engine::nrbf::TryParsePrimitiveType(j.begin().key(), type)) {
                Fail(path, "unknown primitive type " + j.begin().key());
            }
            return ParsePrimitive(type, j.begin().value(), path + "." + j.begin().key());
        }
        return Ref(j, path);
    }

    const Json& _doc;
    Graph _graph;
    // From the ids in the file to the ids in the graph; filled by Declare, read by Fill and Ref.
    std::unordered_map<std::int32_t, ObjectId> _ids;
};

} // namespace

std::string DumpJson(const Graph& graph) {
    return Dumper(graph).Run();
}

Graph ParseJson(std::string_view json) {
    Json doc;
    // Callers get a GraphError for bad syntax too and need not know the JSON library.
    try {
        doc = Json::parse(json);
    } catch (const Json::parse_error& e) {
        throw GraphError(std::string("not JSON: ") + e.what());
    }
    try {
        return Parser(doc).Run();
    } catch (const Json::exception& e) {
        throw GraphError(std::string("unexpected JSON: ") + e.what());
    }
}

} // namespace savetool
