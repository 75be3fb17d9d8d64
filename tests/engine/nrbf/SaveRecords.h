// C++ stand-ins for the save records the interop fixtures hold, registered the way the save
// system will register its own.
#pragma once

#include "engine/nrbf/Surrogates.h"
#include "engine/nrbf/TypeRegistry.h"

#include <any>
#include <string>
#include <vector>

namespace nrbf_test {

using namespace engine::nrbf;

// Has the same fields as MonoSaveEntry but is registered as a value type, so it is stored in
// place.
struct Entry {
    std::string key;
    std::any value;
};
struct ItemSave {
    bool opened = false;
};
// The initial value matters: the reader callback hands this field to TryGet, so level stays 1 if
// nothing is delivered.
struct StatSave {
    std::int32_t level = 1;
};
struct ContentSave {
    std::int32_t progress = 0;
};
struct MonoSaveEntry {
    std::string key;
    std::any value;
};
struct Vec3 {
    float x = 0, y = 0, z = 0;
};
struct Quat {
    float x = 0, y = 0, z = 0, w = 0;
};
struct TransformSave {
    Vec3 position;
    Quat rotation;
    std::vector<Vec3> path;
    std::string label;
};

inline void RegisterSaveRecords(TypeRegistry& r) {
    const std::string framework = r.FrameworkLibrary();
    const std::string game = r.GameLibrary();
    // Generic in the record, so one pair of callbacks serves both Entry and MonoSaveEntry; any
    // type used with it needs the members key and value.
    auto keyValue = [](auto& record, ClassWriter& w) {
        w.Set("key", record.key);
        w.Set("value", record.value);
    };
    auto readKeyValue = [](const ClassReader& reader, auto& record) {
        record.key = reader.Get<std::string>("key");
        record.value = reader.GetAny("value");
    };
    // The type name has to match the one in the stream exactly; the + separates a nested class
    // from the class around it. TypeKind::ValueType is what sets this registration apart from the
    // next one, which leaves the kind at its default.
    r.Register<Entry>({framework, "quorvel.Runtime.Saving.AdaptableSave+Entry"},
                      {{"key", MemberType::String()}, {"value", MemberType::Object()}}, keyValue,
                      readKeyValue, TypeKind::ValueType);
    r.Register<MonoSaveEntry>({framework, "quorvel.Runtime.Saving.GenericSave+MonoSaveEntry"},
                              {{"key", MemberType::String()}, {"value", MemberType::Object()}}, keyValue,
                              readKeyValue);
    r.Register<ItemSave>(
        {game, "Game.Scripts.Runtime.Saving.ItemsSave+ItemSave"},
        {{"opened", MemberType::Primitive(PrimitiveType::Boolean)}},
        [](const ItemSave& s, ClassWriter& w) { w.Set("opened", s.opened); },
        [](const ClassReader& reader, ItemSave& s) { reader.TryGet("opened", s.opened); });
    r.Register<StatSave>(
        {game, "Game.Scripts.Runtime.Characters.Stats.StatsSave+StatSave"},
        {{"level", MemberType::Primitive(PrimitiveType::Int32)}},
        [](const StatSave& s, ClassWriter& w) { w.Set("level", s.level); },
        [](const ClassReader& reader, StatSave& s) { reader.TryGet("level", s.level); });
    r.Register<ContentSave>(
        {game, "Game.Scripts.Runtime.Saving.RoomsSave+OpenableContentSave"},
        {{"progress", MemberType::Primitive(PrimitiveType::Int32)}},
        [](const ContentSave& s, ClassWriter& w) { w.Set("progress", s.progress); },
        [](const ClassReader& reader, ContentSave& s) { reader.TryGet("progress", s.progress); });
    // Has to come before TransformSave, whose member list asks the registry for the types of Vec3
    // and Quat while it is being built.
    RegisterMathSurrogates<Vec3, Quat>(r);
    r.Register<TransformSave>(
        {game, "Game.Scripts.Runtime.Saving.TransformSave"},
        {{"position", r.TypeOf<Vec3>()},
         {"rotation", r.TypeOf<Quat>()},
         {"path", r.TypeOf<std::vector<Vec3>>()},
         {"label", MemberType::String()}},
        [](const TransformSave& s, ClassWriter& w) {
            // The member names are the only link between the declared list, this writer and the
            // reader below, so renaming one means changing it in all three.
            w.Set("position", s.position);
            w.Set("rotation", s.rotation);
            w.Set("path", s.path);
            w.Set("label", s.label);
        },
        [](const ClassReader& reader, TransformSave& s) {
            // Get returns a value that replaces the field outright, unlike the TryGet calls above,
            // which leave room for a default.
            s.position = reader.Get<Vec3>("position");
            s.rotation = reader.Get<Quat>("rotation");
            s.path = reader.Get<std::vector<Vec3>>("path");
            s.label = reader.Get<std::string>("label");
        });
}

inline const TypeRegistry& SaveRegistry() {
    // Built once, on first use, and shared by all callers from then on; C++ makes this
    // initialisation thread-safe. The lambda allows registration on a mutable object while what
    // callers see is const, so no test can change the registry for another.
    static const TypeRegistry registry = [] {
        TypeRegistry r;
        RegisterSaveRecords(r);
        return r;
    }();
    return registry;
}

} // namespace nrbf_test
