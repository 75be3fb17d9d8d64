/*
 * Converts graph values to C++ values on request, choosing the C++ type from the graph when the
 * caller asks for std::any and from the registry when the caller names a record type. Registered
 * conversions get a ClassReader and call back into the extractor for their members, so the
 * conversion recurses through the graph. One extractor keeps a byte budget, a nesting depth, the
 * class bindings and the already converted shared objects for its whole pass. The budget bounds
 * repeated copies of shared parts, and the depth limit ends cycles.
 */
#include "engine/nrbf/GraphExtractor.h"

#include "engine/nrbf/TypeRegistry.h"

namespace engine::nrbf {

namespace {

std::any PrimitiveAny(Value v) {
    switch (v.Type()) {
    case PrimitiveType::Boolean:
        return v.AsBoolean();
    case PrimitiveType::Byte:
        return v.AsByte();
    case PrimitiveType::SByte:
        return v.AsSByte();
    case PrimitiveType::Char:
        return v.AsChar();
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
    case PrimitiveType::Single:
        return v.AsSingle();
    case PrimitiveType::Double:
        return v.AsDouble();
    case PrimitiveType::Decimal:
        return v.AsDecimal();
    default:
        // DateTime and TimeSpan have no C++ counterpart here; they stay graph values.
        return v;
    }
}

// Goes through the typed Get, so the elements are charged, depth-checked and converted just as for
// a caller who names the vector type.
template <class T> std::any VectorOf(GraphExtractor& extractor, Value v) {
    return extractor.Get<std::vector<T>>(v);
}

} // namespace

// Find also moves the reader's search position past this member, so a raw read counts as a step in
// the declared order.
Value ClassReader::Raw(std::string_view member) const {
    const int index = Find(member);
    if (index < 0) NoMember(member);
    return _object.values[static_cast<std::size_t>(index)];
}

// An error from a nested record gains one prefix per level on its way out, giving a path such as
// "Outer.inner: Inner.x: reason".
void ClassReader::InMember(std::string_view member, const GraphError& e) const {
    throw GraphError(_info.name + "." + std::string(member) + ": " + e.what());
}

void ClassReader::NoMember(std::string_view member) const {
    throw GraphError("class " + _info.name + " has no member " + std::string(member));
}

GraphExtractor::GraphExtractor(const TypeRegistry& registry, const Graph& graph)
    : _registry(registry), _graph(graph), _bound(graph.ClassCount(), nullptr) {
    // Fills _references and returns the graph's size, from which the budget follows: a size of
    // 1,000 bytes allows 1,048,576 + 8 * 1,000 = 1,056,576 bytes of output.
    const std::size_t size = graph.CountReferences(_references, VALUE_COST);
    _limit = OUTPUT_FLOOR + OUTPUT_PER_GRAPH_BYTE * size;
    _budget = _limit;
}

GraphExtractor::GraphExtractor(const TypeRegistry& registry, const Graph& graph, SlotCounts counts)
    : _registry(registry), _graph(graph), _bound(graph.ClassCount(), nullptr) {
    const std::size_t size = graph.SizeWith(counts, VALUE_COST);
    // Moved out only after SizeWith has read the counts. Objects past the end of the given counts
    // get 0, which GetAny treats as not shared.
    _references = std::move(counts.references);
    _references.resize(graph.ObjectCount(), 0);
    _limit = OUTPUT_FLOOR + OUTPUT_PER_GRAPH_BYTE * size;
    _budget = _limit;
}

void GraphExtractor::OverBudget() const {
    throw GraphError("the graph's values would take more than " + std::to_string(_limit) +
                     " bytes (shared parts reached over and over)");
}

void GraphExtractor::TooDeep() const {
    throw GraphError("values nested deeper than " + std::to_string(MAX_DEPTH) +
                     " (does the graph hold a cycle?)");
}

std::any GraphExtractor::GetAny(Value value) {
    Charge(VALUE_COST);
    if (value.IsNull()) return {};
    if (value.IsPrimitive()) return PrimitiveAny(value);
    std::string_view text;
    if (_graph.FindString(value, text)) {
        Charge(text.size());
        return std::string(text);
    }
    // Only objects reached from more than one slot are kept; the rest are reached once.
    const bool shared = value.Id() < _references.size() && _references[value.Id()] > 1;
    if (!shared) return GetAnyObject(value);
    const auto found = _extracted.find(value.Id());
    if (found != _extracted.end()) {
        // A copy costs as much as the first conversion did, and it is charged before it is made,
        // so a graph that fans out is refused before the memory is taken.
        Charge(found->second.cost);
        return found->second.value;
    }
    // The difference in budget around the conversion is the full cost of the value, nested parts
    // included. The slot's own VALUE_COST was charged earlier and is not part of it, since each
    // later visit pays that again on entry.
    const std::size_t before = _budget;
    std::any out = GetAnyObject(value);
    // Stored only once complete: a cycle back to this object finds no entry and keeps descending
    // until MAX_DEPTH stops it.
    _extracted.emplace(value.Id(), Extracted{out, before - _budget});
    return out;
}

std::any GraphExtractor::GetAnyObject(Value value) {
    if (const ClassObject* found = _graph.FindInstance(value)) {
        const ClassObject& object = *found;
        const ClassInfo& info = _graph.ClassAt(object.classId);
        const TypeRegistration& r = Bound(object.classId);
        Enter();
        std::any out = r.ReadAny(ClassReader(*this, info, object));
        Leave();
        return out;
    }
    const ArrayObject& array = _graph.AsArray(value);
    const MemberType& element = array.elementType;
    switch (element.kind) {
    case BinaryType::Object:
        return VectorOf<std::any>(*this, value);
    case BinaryType::String:
        return VectorOf<std::string>(*this, value);
    case BinaryType::Primitive:
        switch (element.primitive) {
        case PrimitiveType::Boolean:
            return VectorOf<bool>(*this, value);
        case PrimitiveType::Byte:
            return VectorOf<std::uint8_t>(*this, value);
        case PrimitiveType::SByte:
            return VectorOf<std::int8_t>(*this, value);
        case PrimitiveType::Char:
            return VectorOf<char16_t>(*this, value);
        case PrimitiveType::Int16:
            return VectorOf<std::int16_t>(*this, value);
        case PrimitiveType::UInt16:
            return VectorOf<std::uint16_t>(*this, value);
        case PrimitiveType::Int32:
            return VectorOf<std::int32_t>(*this, value);
        case PrimitiveType::UInt32:
            return VectorOf<std::uint32_t>(*this, value);
        case PrimitiveType::Int64:
            return VectorOf<std::int64_t>(*this, value);
        case PrimitiveType::UInt64:
            return VectorOf<std::uint64_t>(*this, value);
        case PrimitiveType::Single:
            return VectorOf<float>(*this, value);
        case PrimitiveType::Double:
            return VectorOf<double>(*this, value);
        case PrimitiveType::Decimal:
            return VectorOf<DecimalNumber>(*this, value);
        default:
            return VectorOf<Value>(*this, value);
        }
    case BinaryType::Class:
    case BinaryType::SystemClass: {
        // Library() is empty for a system class, so both class kinds go through the binder in the
        // same way.
        const TypeKey key = _registry.Bind(element.Library(), element.className);
        const TypeRegistration* r = _registry.FindByKey(key);
        if (r == nullptr)
            throw GraphError("no type is registered for " + key.typeName + " in " + key.library);
        return r->readAnyVector(*this, value);
    }
    // Elements that are themselves declared as object, string or primitive arrays end here.
    default:
        throw GraphError("arrays of " + element.Describe() + " have no C++ form");
    }
}

// Every class of a file passes through the binder once per pass.
const TypeRegistration& GraphExtractor::Bind(ClassId classId) {
    const ClassInfo& info = _graph.ClassAt(classId);
    const TypeKey key = _registry.Bind(info.library, info.name);
    const TypeRegistration* r = _registry.FindByKey(key);
    if (r == nullptr) throw GraphError("no type is registered for " + key.typeName + " in " + key.library);
    // The raw pointer is reused for the rest of the pass, so the registration has to stay where it
    // is while the extractor lives.
    _bound[classId] = r;
    return *r;
}

const TypeRegistration& GraphExtractor::Registration(std::type_index type) {
    // Records of one type come in runs: the last type's registration is kept.
    if (type.name() != _lastType) {
        _lastRegistration = _registry.FindByType(type);
        if (_lastRegistration == nullptr)
            throw GraphError(std::string("the C++ type ") + type.name() + " is not registered");
        _lastType = type.name();
    }
    return *_lastRegistration;
}

// out must point to an existing object of the registration's C++ type; the callers
// default-construct it first and the conversion fills it in.
void GraphExtractor::ReadRecord(const TypeRegistration& registration, Value value, void* out) {
    const TypeRegistration* r = &registration;
    const ClassObject* found = _graph.FindInstance(value);
    // AsInstance is called just for its error when the value is not an instance.
    const ClassObject& object = found != nullptr ? *found : _graph.AsInstance(value); // throws
    const ClassInfo& info = _graph.ClassAt(object.classId);
    // A class of the file is bound once per pass, however many instances it has.
    if (_bound[object.classId] != r) {
        const TypeKey key = _registry.Bind(info.library, info.name);
        // The file's class name goes through the binder before it is compared, so a renamed class
        // still matches the type the caller asked for.
        if (key != r->key)
            throw GraphError("expected " + r->key.typeName + ", found " + key.typeName + " in " +
                             key.library);
        _bound[object.classId] = r;
    }
    Enter();
    r->Read(ClassReader(*this, info, object), out);
    Leave();
}

} // namespace engine::nrbf
