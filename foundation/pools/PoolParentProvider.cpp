/*
 * Builds the node tree for pooled copies: one lazily made root, with the pools' parents below it.
 */
#include "foundation/pools/PoolParentProvider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace quorvel::Runtime {
namespace {
engine::Ref<engine::Transform> g_base;
}

engine::Transform& PoolParentProvider::baseParent() {
    if (!g_base) {
        auto& go = engine::GameObject::Create("pool_base_parent");
        engine::Object::DontDestroyOnLoad(&go);
        g_base = &go.transform();
    }
    return *g_base;
}

engine::Transform& PoolParentProvider::GetParent(const std::string& name) {
    // Names are not looked up first: asking twice for "Spark" gives two separate "Spark_pool"
    // nodes.
    auto& go = engine::GameObject::Create(name + "_pool");
    go.transform().SetParent(&baseParent());
    return go.transform();
}

void PoolParentProvider::RegisterParent(engine::Transform& node) {
    node.SetParent(&baseParent());
}

} // namespace quorvel::Runtime
