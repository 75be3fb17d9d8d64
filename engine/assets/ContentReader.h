// Reads JSON content values into reflected fields, with errors that name the file and the JSON
// path. References are resolved through a ReferenceResolver that knows the assets and the objects
// of the file being read.
#pragma once

#include "engine/core/Reflection.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <string>

namespace engine {

class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // Each returns null when nothing has that address; the reader turns that into an error.
    virtual Object* ResolveAsset(const std::string& path) = 0;
    virtual Object* ResolveObject(const std::string& path) = 0; // "Root/Child", a game object
    virtual Object* ResolveId(int64_t id) = 0;                  // a local "id" in the file
};

class ContentReader {
public:
    using CustomReader = std::function<void(ContentReader&, const nlohmann::json& value, void* dst,
                                            const std::string& jsonPath)>;

    ContentReader(std::string file, ReferenceResolver& resolver)
        : _file(std::move(file)), _resolver(resolver) {}

    const std::string& File() const { return _file; }
    ReferenceResolver& Resolver() { return _resolver; }

    void ReadValue(const nlohmann::json& value, const FieldType& type, void* dst,
                   const std::string& jsonPath);
    // Every member of `fields` must name a field of `type` (or its bases).
    void ReadFields(const nlohmann::json& fields, const TypeInfo& type, void* self, bool isObject,
                    const std::string& jsonPath);
    Object* ReadReference(const nlohmann::json& value, const TypeInfo* target, const std::string& jsonPath);

    [[noreturn]] void Fail(const std::string& jsonPath, const std::string& reason) const;

    static void RegisterCustomReader(const std::string& name, CustomReader reader);

    // A record type that must hold together once read (lists that must match a size, say)
    // checks itself here after its fields are read, and calls Fail with what is wrong.
    using RecordCheck = std::function<void(ContentReader&, const void* record, const std::string& jsonPath)>;
    static void RegisterRecordCheck(const TypeInfo& type, RecordCheck check);

private:
    std::string _file;
    ReferenceResolver& _resolver;
    int _depth = 0; // values inside values (records holding lists of records)
};

// "a/b" + "c" -> "a/b/c", escaping as JSON pointers do.
std::string JsonPathAppend(const std::string& base, const std::string& key);
std::string JsonPathAppend(const std::string& base, size_t index);

} // namespace engine
