// libFuzzer target for what the game does with a save file it finds: decode it with the shared
// serializer and read it into each kind of saveable and into the save records. Any input either
// fails with a SaveFileError (the file is set aside) or loads, and what loaded writes again.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/data/BoolObject.h"
#include "foundation/data/FloatObject.h"
#include "foundation/data/IntObject.h"
#include "foundation/data/StringObject.h"
#include "saving/AdaptableGenericSave.h"
#include "saving/AdaptableRecord.h"
#include "saving/GenericSave.h"
#include "saving/SaveCore.h"
#include "saving/SavePackage.h"

#include <cstdint>
#include <memory>
#include <vector>

using namespace quorvel::Runtime;
using namespace quorvel::Runtime::Saving;

namespace {

struct ItemSave : AdaptableClass {
    bool opened = false;
};
struct StatSave : AdaptableClass {
    int32_t level = 1;
};
struct ContentSave : AdaptableClass {
    int32_t progress = 0;
};

SaveID Id(const char* text) {
    SaveID id;
    id._GUID = text;
    return id;
}

struct World {
    engine::Engine engine;
    engine::LogCapture quiet;
    IntObject coins;
    FloatObject volume;
    StringObject level;
    BoolObject sound;
    AdaptableGenericSave values;
    AdaptableGenericSave settings;
    GenericSave scene;
    SavePackage package;

    World() {
        SaveCore::AddRecords([](engine::nrbf::TypeRegistry& r) {
            AdaptableRecord<ItemSave>({r.GameLibrary(), "Game.Scripts.Runtime.Saving.ItemsSave+ItemSave"})
                .Field<&ItemSave::opened>("opened", AdaptedValueAttribute(false))
                .Register(r);
            AdaptableRecord<StatSave>({r.GameLibrary(), "Game.Scripts.Runtime.Characters.Stats.StatsSave+StatSave"})
                .Field<&StatSave::level>("level", AdaptedValueAttribute(1))
                .Register(r);
            AdaptableRecord<ContentSave>({r.GameLibrary(), "Game.Scripts.Runtime.Saving.RoomsSave+OpenableContentSave"})
                .Field<&ContentSave::progress>("progress", AdaptedValueAttribute(0))
                .Register(r);
        });
        values.SetSaveID(Id("values"));
        values.Ints().push_back({Id("coins"), 10, &coins});
        values.Floats().push_back({Id("volume"), 0.5f, &volume});
        values.Strings().push_back({Id("next"), "level-1", &level});
        values.Bools().push_back({Id("sound"), true, &sound});
        settings.SetSaveID(Id("settings"));
        settings.Bools().push_back({Id("haptics"), true, &sound});
        scene.SetSaveID(Id("scene"));
        scene.Floats().resize(2);
        scene.Ints().resize(1);
        scene.Strings().resize(1);
        scene.Bools().resize(1);
        package.SetSaveID(Id("package"));
        package.SetSubSaves({&settings, &scene});
    }
};

World& TheWorld() {
    static World* world = new World(); // lives for the whole run
    return *world;
}

// Loads `file` into `save` as a load pass would; what loaded must write again.
void LoadAndWrite(SaveableBase& save, const std::any& file) {
    try {
        save.DeserializeWithoutType(file);
    } catch (const SaveFileError&) {
        save.ForgetFile();
        save.LoadDefault();
        return;
    }
    SaveCore::Serialize(SerializationType::Binary, save.SerializeWithoutType());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TheWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& world = TheWorld();
    world.quiet.Clear();
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::any file;
    try {
        file = SaveCore::Deserialize(SerializationType::Binary, bytes);
    } catch (const SaveFileError&) {
        return 0;
    }
    LoadAndWrite(world.values, file);
    LoadAndWrite(world.scene, file);
    LoadAndWrite(world.package, file);
    return 0;
}
