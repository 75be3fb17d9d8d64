// A behaviour that writes every lifecycle call it gets into a shared journal, so tests can assert
// the order in which the real engine delivers them.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Behaviour {
public:
    Recorder(Journal* j, std::string l, bool frames = true)
        : journal(j), label(std::move(l)), recordFrames(frames) {}
    Journal* journal = nullptr;
    std::string label;
    // Optional actions run inside a hook, to test changes made from callbacks.
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    bool recordFrames = true;
    int updates = 0;

    void Note(const char* hook) {
        if (journal) journal->push_back(label + "." + hook);
    }

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override {
        Note("OnEnable");
        if (onEnable) onEnable(*this);
    }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override {
        if (recordFrames) Note("FixedUpdate");
    }
    void Update() override {
        ++updates;
        if (recordFrames) Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (recordFrames) Note("LateUpdate");
    }
    void OnDisable() override {
        Note("OnDisable");
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
};

inline Recorder& AddRecorder(engine::GameObject& go, Journal& journal, std::string label,
                             bool recordFrames = true) {
    return go.AddComponent<Recorder>(&journal, std::move(label), recordFrames);
}

} // namespace enginetest
