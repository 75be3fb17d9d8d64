// Settings assets that register themselves, when loaded, as the one instance of their type:
// `WorldSettings::Get()` anywhere once the asset is in content. The last one loaded wins and
// nothing clears the slot (a destroyed asset reads as unset).
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"

#include <string>
#include <string_view>

namespace quorvel::Runtime {

template <typename... T> class ProjectSettingsAsset;

template <> class ProjectSettingsAsset<> : public engine::Asset {
public:
    // Registration chatter stays out of the shipped log.
    static constexpr bool LOG = false;
    static void Log(std::string_view message) {
        if constexpr (LOG) engine::Log::Info(message);
    }

protected:
    ProjectSettingsAsset() = default;
};

template <typename T> class ProjectSettingsAsset<T> : public ProjectSettingsAsset<> {
public:
    static T* Get() { return s_instance.Get(); }

    void OnEnable() override {
        Log("Assigning instance for " + Name());
        s_instance = engine::Ref<T>(static_cast<T*>(this));
    }

protected:
    ProjectSettingsAsset() = default;

private:
    static inline engine::Ref<T> s_instance;
};

} // namespace quorvel::Runtime
