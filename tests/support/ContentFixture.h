// A content folder with its asset database, for tests of the framework's content-authored types:
// assets are written as JSON the way designers write them, scenes load through the engine.
#pragma once

#include "tests/support/TempContent.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

class ContentFixture : public ::testing::Test {
protected:
    ContentFixture() { UseContent({}); }

    // Replaces the content folder; scenes listed in `files` can then be loaded by name.
    void UseContent(std::map<std::string, std::string> files) {
        db.reset();
        std::string scenes;
        for (auto& [name, text] : files)
            if (name.size() > 11 && name.compare(name.size() - 11, 11, ".scene.json") == 0)
                scenes += (scenes.empty() ? "\"" : ", \"") + name + "\"";
        files["build.json"] = "{\"scenes\": [" + scenes + "]}";
        content = std::make_unique<TempContent>(files);
        db = std::make_unique<engine::AssetDatabase>(content->Dir());
        db->InstallSceneLoading();
    }
    // One more asset, read from JSON text and enabled.
    template <typename T> T& Make(const std::string& path, const std::string& json) {
        T* asset = dynamic_cast<T*>(&db->LoadAssetText(path, json));
        if (!asset) throw std::logic_error(path + " has another type");
        return *asset;
    }
    template <typename T> T& Find(const std::string& path) {
        T* asset = db->Find<T>(path);
        if (!asset) throw std::logic_error("no asset " + path);
        return *asset;
    }

    engine::Engine engine;
    engine::LogCapture log;
    std::unique_ptr<TempContent> content;
    std::unique_ptr<engine::AssetDatabase> db;
};
