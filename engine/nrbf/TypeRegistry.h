// Maps C++ types to the classes of save files, keyed by (library, type name): each registered
// type brings its members' declared types, a to-graph and a from-graph conversion (a surrogate,
// in .NET's terms). A pluggable TypeBinder renames what a file says before the lookup.
#pragma once

#include "engine/nrbf/GraphBuilder.h"
#include "engine/nrbf/GraphExtractor.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/TypeBinder.h"
#include "engine/nrbf/TypeKey.h"
#include "engine/nrbf/TypeTable.h"
#include "engine/nrbf/TypedWriter.h"
#include "engine/nrbf/Writer.h"

#include <any>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

enum class TypeKind : std::uint8_t {
    ReferenceType, // a .NET class: written once, then referred to
    ValueType,     // a .NET struct: written in place wherever a slot declares its type
};

struct RegistrySettings {
    // The game's own code library, as its classes name it in save files.
    std::string gameLibrary = "Assembly-CSharp";
    // The framework's library (quorvel::Runtime).
    std::string frameworkLibrary = "quorvel.Runtime";
};

struct TypeRegistration {
    TypeKey key;
    TypeKind kind = TypeKind::ReferenceType;
    std::vector<MemberInfo> members;
    std::type_index type = typeid(void);
    std::size_t index = 0; // in its registry
    std::size_t size = 0;  // sizeof the C++ type
    // The members declared neither primitive nor string: their values' libraries come first.
    std::vector<std::size_t> objectMembers;
    // The conversions as Register was given them, called through plain functions that know their
    // type: every record of a file goes through them, so they are not wrapped a second time.
    std::shared_ptr<const void> writeConversion;
    std::shared_ptr<const void> readConversion;
    void (*writeThunk)(const void* conversion, const void* object, ClassWriter& w) = nullptr;
    void (*readThunk)(const void* conversion, const ClassReader& reader, void* out) = nullptr;
    std::any (*readAnyThunk)(const void* conversion, const ClassReader& reader) = nullptr;

    void Write(const void* object, ClassWriter& w) const { writeThunk(writeConversion.get(), object, w); }
    void Read(const ClassReader& reader, void* out) const { readThunk(readConversion.get(), reader, out); }
    std::any ReadAny(const ClassReader& reader) const { return readAnyThunk(readConversion.get(), reader); }
    std::function<Value(GraphBuilder&, const std::any&)> writeAny;       // an any holding a T
    std::function<Value(GraphBuilder&, const std::any&)> writeAnyVector; // an any holding a vector<T>
    std::function<std::any(GraphExtractor&, Value)> readAnyVector;       // a T[] array as vector<T>
    // Straight to a stream: the T an any holds, an any holding a vector<T>, and vector<T> itself.
    const void* (*anyObject)(const std::any&) = nullptr;
    void (*describeAnyVector)(TypedWriter&, const std::any&, PendingValue&) = nullptr;
    ArrayWriter vectorWriter;
};

class TypeRegistry {
public:
    explicit TypeRegistry(RegistrySettings settings = {});

    // Display names: "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
    const std::string& GameLibrary() const { return _gameLibrary; }
    const std::string& FrameworkLibrary() const { return _frameworkLibrary; }

    // Registers T (default-constructible) under key. write fills the members from a T, read
    // fills a T from a file's instance, whose members may be fewer or more than declared here.
    template <class T, class WriteConversion, class ReadConversion>
    void Register(TypeKey key, std::vector<MemberInfo> members, WriteConversion write, ReadConversion read,
                  TypeKind kind = TypeKind::ReferenceType) {
        static_assert(std::is_invocable_v<const WriteConversion&, const T&, ClassWriter&>,
                      "write takes (const T&, ClassWriter&)");
        static_assert(std::is_invocable_v<const ReadConversion&, const ClassReader&, T&>,
                      "read takes (const ClassReader&, T&)");
        TypeRegistration r;
        r.key = std::move(key);
        r.kind = kind;
        r.members = std::move(members);
        r.type = typeid(T);
        r.size = sizeof(T);
        // Kept as given (a lambda stays a lambda), so the thunks below call it directly.
        r.writeConversion = std::make_shared<const WriteConversion>(std::move(write));
        r.readConversion = std::make_shared<const ReadConversion>(std::move(read));
        r.writeThunk = [](const void* conversion, const void* object, ClassWriter& w) {
            (*static_cast<const WriteConversion*>(conversion))(*static_cast<const T*>(object), w);
        };
        r.readThunk = [](const void* conversion, const ClassReader& reader, void* out) {
            (*static_cast<const ReadConversion*>(conversion))(reader, *static_cast<T*>(out));
        };
        r.readAnyThunk = [](const void* conversion, const ClassReader& reader) {
            T value{};
            (*static_cast<const ReadConversion*>(conversion))(reader, value);
            return std::any(std::move(value));
        };
        r.writeAny = [](GraphBuilder& b, const std::any& a) { return b.Add(std::any_cast<const T&>(a)); };
        r.writeAnyVector = [](GraphBuilder& b, const std::any& a) {
            return b.Add(std::any_cast<const std::vector<T>&>(a));
        };
        r.readAnyVector = [](GraphExtractor& e, Value v) { return std::any(e.Get<std::vector<T>>(v)); };
        r.anyObject = [](const std::any& a) -> const void* { return std::any_cast<T>(&a); };
        r.describeAnyVector = [](TypedWriter& w, const std::any& a, PendingValue& out) {
            w.Describe(*std::any_cast<std::vector<T>>(&a), out);
        };
        r.vectorWriter.element = r.key.library.empty() ? MemberType::SystemClass(r.key.typeName)
                                                       : MemberType::Class(r.key.typeName, r.key.library);
        r.vectorWriter.write = &TypedWriter::WriteVector<T>;
        Add(std::move(r), typeid(std::vector<T>));
    }

    // The binder must outlive its use here; nullptr looks names up as the file has them.
    void SetBinder(const TypeBinder* binder) { _binder = binder; }
    TypeKey Bind(const std::string& library, const std::string& typeName) const;

    const TypeRegistration* FindByType(std::type_index type) const;
    const TypeRegistration* FindByVectorType(std::type_index vectorType) const;
    // Looks up a key exactly as given, without the binder.
    const TypeRegistration* FindByKey(const TypeKey& key) const;

    // The declared type of a member holding a T: primitive, string, object, array or class.
    template <class T> MemberType TypeOf() const {
        Graph scratch;
        return GraphBuilder(*this, scratch).ElementType<T>();
    }

    template <class T> Graph ToGraph(const T& root) const {
        Graph graph;
        GraphBuilder builder(*this, graph);
        graph.SetRoot(builder.Add(root));
        return graph;
    }
    template <class T> T FromGraph(const Graph& graph) const {
        GraphExtractor extractor(*this, graph);
        return extractor.Get<T>(graph.Root());
    }
    // Straight from the values to bytes where the typed writer takes them, else through a graph:
    // the bytes are the same either way.
    template <class T> std::vector<std::uint8_t> Serialize(const T& root) const {
        std::vector<std::uint8_t> bytes;
        if (TypedWriter(*this).Write(root, bytes)) return bytes;
        return Writer().Write(ToGraph(root));
    }
    std::size_t RegistrationCount() const { return _registrations.size(); }
    // How long the last file written through the typed writer was: where the next one starts.
    std::size_t WriteSizeHint() const { return _writeSizeHint.bytes.load(std::memory_order_relaxed); }
    void NoteWriteSize(std::size_t bytes) const {
        _writeSizeHint.bytes.store(bytes, std::memory_order_relaxed);
    }
    template <class T>
    T Deserialize(std::span<const std::uint8_t> bytes, const ReaderLimits& limits = {}) const {
        SlotCounts counts;
        const Graph graph = Reader(limits).Read(bytes, counts);
        GraphExtractor extractor(*this, graph, std::move(counts));
        return extractor.Get<T>(graph.Root());
    }

private:
    void Add(TypeRegistration registration, std::type_index vectorType);

    std::string _gameLibrary;
    std::string _frameworkLibrary;
    const TypeBinder* _binder = nullptr;
    std::vector<TypeRegistration> _registrations;
    TypeTable<std::size_t> _byType;
    TypeTable<std::size_t> _byVectorType;
    std::map<TypeKey, std::size_t> _byKey;
    struct SizeHint {
        std::atomic<std::size_t> bytes{0};
        SizeHint() = default;
        SizeHint(const SizeHint& other) : bytes(other.bytes.load()) {}
        SizeHint& operator=(const SizeHint& other) {
            bytes = other.bytes.load();
            return *this;
        }
    };
    mutable SizeHint _writeSizeHint;
};

template <class T> void ClassWriter::Set(std::string_view member, const T& value) {
    const std::size_t index = Index(member);
    if (_typed == nullptr) {
        (*_values)[index] = _builder->Add(value);
        return;
    }
    // Only copies may come from outside the record: anything else is read after Set returns.
    if constexpr (!detail::IS_PRIMITIVE<T> && !std::is_same_v<T, Value>) {
        if (!Inside(&value, sizeof(T))) detail::GiveUpTyped();
    }
    _typed->Describe(value, _typed->SlotAt(_base + index));
}

template <class E> const ArrayWriter& TypedWriter::ArrayOf() {
    if constexpr (detail::IS_PRIMITIVE<E> && !std::is_same_v<E, char16_t>) {
        static const ArrayWriter writer{MemberType::Primitive(detail::PrimitiveOf<E>()), &WriteVector<E>};
        return writer;
    } else if constexpr (std::is_same_v<E, std::string>) {
        static const ArrayWriter writer{MemberType::String(), &WriteVector<E>};
        return writer;
    } else if constexpr (std::is_same_v<E, std::any>) {
        static const ArrayWriter writer{MemberType::Object(), &WriteVector<E>};
        return writer;
    } else if constexpr (std::is_same_v<E, char16_t> || std::is_same_v<E, Value> ||
                         detail::IsVector<E>::value) {
        detail::GiveUpTyped();
    } else {
        const TypeRegistration* r = Registered(typeid(E));
        if (r == nullptr) detail::GiveUpTyped();
        return r->vectorWriter;
    }
}

template <class T> void TypedWriter::Describe(const T& value, PendingValue& out) {
    out = PendingValue();
    if constexpr (std::is_same_v<T, Value>) {
        if (value.IsObject()) detail::GiveUpTyped();
        if (value.IsPrimitive()) {
            out.kind = PendingValue::Kind::Primitive;
            out.primitive = value;
        }
    } else if constexpr (detail::IS_PRIMITIVE<T>) {
        out.kind = PendingValue::Kind::Primitive;
        out.primitive = detail::PrimitiveValue(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.kind = PendingValue::Kind::String;
        out.object = &value;
    } else if constexpr (std::is_same_v<T, std::any>) {
        DescribeAny(value, out);
    } else if constexpr (detail::IsVector<T>::value) {
        out.kind = PendingValue::Kind::Array;
        out.object = &value;
        out.array = &ArrayOf<typename detail::IsVector<T>::Element>();
    } else {
        out.kind = PendingValue::Kind::Record;
        out.object = &value;
        out.registration = Registered(typeid(T));
        if (out.registration == nullptr) detail::GiveUpTyped();
    }
}

template <class E>
void TypedWriter::WriteVector(TypedWriter& writer, const void* vector, const MemberType& element,
                              std::int32_t id, int depth) {
    const std::vector<E>& values = *static_cast<const std::vector<E>*>(vector);
    writer.ArrayHeader(element, id, values.size());
    if constexpr (detail::IS_PRIMITIVE<E>) {
        for (const E& value : values)
            writer.Raw(detail::PrimitiveValue(value), element.primitive);
    } else {
        std::size_t nulls = 0;
        PendingValue pending;
        for (const E& value : values) {
            writer.Describe(value, pending);
            if (pending.kind == PendingValue::Kind::Null) {
                ++nulls;
                continue;
            }
            writer.Nulls(nulls);
            nulls = 0;
            writer.Slot(pending, element, depth);
        }
        writer.Nulls(nulls);
    }
}

} // namespace engine::nrbf
