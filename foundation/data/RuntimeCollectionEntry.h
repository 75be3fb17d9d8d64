// A component that is in its runtime collection while it is enabled. T is the component class
// itself: `class Enemy : public RuntimeCollectionEntry<Enemy>` fills a RuntimeCollection<Ref<Enemy>>.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "foundation/data/RuntimeCollection.h"

namespace quorvel::Runtime {

template <typename T> class RuntimeCollectionEntry : public engine::Behaviour {
public:
    using Collection = RuntimeCollection<engine::Ref<T>>;

    static void RegisterFields(engine::TypeInfo& type) {
        type.Field<&RuntimeCollectionEntry::_collection>("_collection");
    }

protected:
    RuntimeCollectionEntry() = default;

    void OnEnable() override {
        if (Collection* c = _collection.Get()) c->AddItem(engine::Ref<T>(static_cast<T*>(this)), true, false);
    }
    void OnDisable() override {
        if (Collection* c = _collection.Get()) c->RemoveItem(engine::Ref<T>(static_cast<T*>(this)), true);
    }

    engine::Ref<Collection> _collection;
};

} // namespace quorvel::Runtime
