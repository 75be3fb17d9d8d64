// A save system made in code over a private data folder, with data objects and saveables that a
// test arranges; the folder is removed afterwards.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/data/BoolObject.h"
#include "foundation/data/FloatObject.h"
#include "foundation/data/IntObject.h"
#include "foundation/data/StringObject.h"
#include "saving/AdaptableGenericSave.h"
#include "saving/SaveSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace savetest {

using namespace quorvel::Runtime;
using namespace quorvel::Runtime::Saving;

// Writes the id text directly, so a test can use a short key such as "coins" as well as a full
// GUID.
inline SaveID Id(const std::string& guid) {
    SaveID id;
    id._GUID = guid;
    return id;
}

template <typename T> std::unique_ptr<T> Make(const std::string& name) {
    auto made = std::make_unique<T>();
    made->SetName(name);
    return made;
}

// Members are destroyed in reverse order, so values goes before the data objects its entries point
// to, and the engine goes last. Keep that order when adding members.
struct SaveFixture : ::testing::Test {
    engine::Engine engine;
    std::filesystem::path dataDir;
    std::unique_ptr<SaveSystem> system = Make<SaveSystem>("SaveSystem");
    std::unique_ptr<IntObject> coins = Make<IntObject>("Coins");
    std::unique_ptr<StringObject> nextLevel = Make<StringObject>("NextLevel");
    std::unique_ptr<FloatObject> volume = Make<FloatObject>("Volume");
    std::unique_ptr<BoolObject> sound = Make<BoolObject>("Sound");
    std::unique_ptr<AdaptableGenericSave> values = Make<AdaptableGenericSave>("Values");

    SaveFixture() {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, and the counter separates
        // fixtures within one process: the second fixture of process 4321 uses
        // quorvel-saves-4321-2.
        dataDir = std::filesystem::temp_directory_path() /
                  ("quorvel-saves-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Process ids are reused, so a folder left by an earlier run could have this name;
        // removing it means no old saves are found.
        std::filesystem::remove_all(dataDir);
        engine::Application::SetPersistentDataPath(dataDir.string());
        values->SetSaveID(Id("11111111-1111-4111-8111-111111111111"));
        // Each entry holds a raw pointer, while the fixture keeps ownership of the data object
        // through its unique_ptr. A test that replaces coins must also replace the pointer here.
        values->Ints().push_back({Id("coins"), 10, coins.get()});
        values->Strings().push_back({Id("next"), "level-1", nextLevel.get()});
        values->Floats().push_back({Id("volume"), 0.5f, volume.get()});
        values->Bools().push_back({Id("sound"), true, sound.get()});
    }
    ~SaveFixture() override { std::filesystem::remove_all(dataDir); }

    std::string SaveFolder() const { return (dataDir / "saves" / "save").string(); }
    std::string FileOf(const SaveableBase& s) const { return SaveFolder() + "/" + s.Id() + ".save"; }
};

} // namespace savetest
