/*
 * Gives each object an instance id and a table slot, through which Ref tells live objects from
 * dead ones. A slot is taken in the constructor and given back in the destructor, or earlier by
 * Retire. The table has no locking. Destroy goes through the engine's queue, while
 * DestroyImmediate acts at once.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneData.h"
#include "engine/core/Transform.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used, so an empty Ref never matches
    std::vector<uint32_t> free;
    size_t live = 0;
};

// Never destroyed: objects held by other statics may die after this file's statics would.
Table& TheTable() {
    static Table* table = new Table();
    return *table;
}

// Ids start at 1 and are not reused, unlike slots.
int32_t NextInstanceId() {
    static int32_t next = 0;
    return ++next;
}

} // namespace

Object* ObjectTable::Find(uint32_t slot, uint32_t generation) {
    auto& t = TheTable();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

void ObjectTable::Register(Object* object, uint32_t& slot, uint32_t& generation) {
    auto& t = TheTable();
    if (t.free.empty()) {
        t.slots.push_back(Slot{});
        slot = static_cast<uint32_t>(t.slots.size() - 1);
    } else {
        // Takes the slot freed last and keeps its generation, which Release has already moved on.
        slot = t.free.back();
        t.free.pop_back();
    }
    t.slots[slot].object = object;
    generation = t.slots[slot].generation;
    ++t.live;
}

// If slot 5 is released at generation 1 it moves to 2, so an old Ref holding (5, 1) finds nothing
// even after the slot is reused.
void ObjectTable::Release(uint32_t slot) {
    auto& t = TheTable();
    Slot& s = t.slots[slot];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1; // 0 means "empty Ref"
    t.free.push_back(slot);
    --t.live;
}

size_t ObjectTable::LiveCount() {
    return TheTable().live;
}

Object::Object(std::string name) : _name(std::move(name)), _instanceId(NextInstanceId()) {
    ObjectTable::Register(this, _slot, _generation);
}

Object::~Object() {
    // Zero after Retire; a second release would put the slot on the free list twice and give it to
    // two objects.
    if (_slot) ObjectTable::Release(_slot);
}

void Object::Retire() {
    if (!_slot) return;
    ObjectTable::Release(_slot);
    _slot = 0; // slot 0 is never handed out: nothing finds this object any more
}

void Object::Destroy(Object* object, float delay) {
    if (!object) return;
    // Without an engine there is no queue, so the delay is ignored and the object goes now.
    if (!Engine::Exists()) {
        DestroyImmediate(object);
        return;
    }
    Engine::Current().QueueDestroy(*object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    object->_destroying = true;
    object->DestroyNow();
}

void Object::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = &c->gameObject();
    if (!go) return; // assets live for the run anyway
    // The root is moved, not the given object, so the tree stays whole.
    GameObject& root = go->transform().Root().gameObject();
    if (!Engine::Exists()) return;
    root.transform().MoveToScene(Engine::Current().PersistentScene().handle);
}

} // namespace engine
