// A behaviour that writes down every contact callback it receives, as "TriggerEnter Other".
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

#include <functional>
#include <string>
#include <vector>

// Each callback is turned into one line of text in arrival order. Collision callbacks go through
// Hit(), which also keeps the collision itself; trigger callbacks go straight to Note().
class ContactRecorder : public engine::Behaviour {
public:
    std::vector<std::string> events;
    std::vector<engine::Collision> collisions; // copies (their contact spans are not kept)
    std::function<void(const std::string&)> onEvent;

    // Matches the whole text, so "TriggerEnter Box" does not count "TriggerEnter Box2". Each
    // comparison adds 0 or 1.
    size_t Count(const std::string& e) const {
        size_t n = 0;
        for (auto& x : events)
            n += x == e;
        return n;
    }

    void OnTriggerEnter(engine::Collider& other) override {
        Note("TriggerEnter " + other.gameObject().Name());
    }
    void OnTriggerStay(engine::Collider& other) override { Note("TriggerStay " + other.gameObject().Name()); }
    void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit " + other.gameObject().Name()); }
    void OnCollisionEnter(const engine::Collision& c) override { Hit("CollisionEnter", c); }
    void OnCollisionStay(const engine::Collision& c) override { Hit("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Hit("CollisionExit", c); }

private:
    void Hit(const std::string& kind, const engine::Collision& c) {
        engine::Collision copy = c;
        // Read from the original, as the copy loses its contacts on the next line. A collision
        // without contacts adds nothing, so indices here need not match those in collisions.
        if (!c.contacts.empty()) firstNormals.push_back(c.contacts[0].normal);
        copy.contacts = {};
        collisions.push_back(copy);
        Note(kind + " " + c.collider->gameObject().Name());
    }
    void Note(const std::string& e) {
        events.push_back(e);
        // Called after the event is stored, so the hook already finds it in events. An empty
        // std::function would throw if called.
        if (onEvent) onEvent(e);
    }

public:
    std::vector<engine::Vector3> firstNormals;
};
