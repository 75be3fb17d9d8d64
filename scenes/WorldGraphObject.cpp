/*
 * Looks up a graph's nodes by scene handle. OnAfterDeserialize indexes the loaded nodes, FindNode
 * reads that index, and ContainsNode, GetConnections and GetAllSceneHandles go through FindNode.
 * The index stores positions in _nodes, so it has to be rebuilt whenever that vector changes.
 */
#include "scenes/WorldGraphObject.h"

#include "engine/core/Log.h"

namespace quorvel::Runtime::SceneManagement {

bool WorldGraphObject::ContainsNode(const SceneHandle* handle) const {
    return FindNode(handle) != nullptr;
}

// The map is keyed by address and the given pointer is never dereferenced, which lets
// GetAllSceneHandles pass in stored raw pointers whose handles may have been destroyed.
const WorldGraphObject::Node* WorldGraphObject::FindNode(const SceneHandle* handle) const {
    if (!handle) return nullptr;
    auto it = _connectionsDictonary.find(handle);
    if (it == _connectionsDictonary.end()) return nullptr;
    const Node& node = _nodes[it->second];
    // A handle destroyed since the map was built no longer names its node.
    return node.Handle() == handle ? &node : nullptr;
}

std::span<const WorldGraphObject::Connection>
WorldGraphObject::GetConnections(const SceneHandle* handle) const {
    const Node* node = FindNode(handle);
    return node ? node->Connections() : std::span<const Connection>();
}

bool WorldGraphObject::TryGetEntryPoint(SceneHandlePassage*& passage) const {
    passage = _entryNode.Connection();
    return passage != nullptr;
}

std::vector<SceneHandle*> WorldGraphObject::GetAllSceneHandles() const {
    std::vector<SceneHandle*> out;
    out.reserve(_nodeOrder.size());
    for (const SceneHandle* handle : _nodeOrder)
        if (const Node* node = FindNode(handle)) out.push_back(node->Handle());
    return out;
}

// For nodes A, unset, B, A the map becomes A to 0 and B to 2, and the order is A, B. Connections
// held by the second A are then out of reach of GetConnections.
void WorldGraphObject::OnAfterDeserialize() {
    _connectionsDictonary.clear();
    _nodeOrder.clear();
    for (size_t i = 0; i < _nodes.size(); ++i) {
        const SceneHandle* handle = _nodes[i].Handle();
        if (!handle) continue;
        if (_connectionsDictonary.count(handle)) {
            engine::Log::Info(
                "There is duplicate entries of SceneHandle's in nodes list, they will be ignored", this);
            continue;
        }
        _connectionsDictonary.emplace(handle, i);
        _nodeOrder.push_back(handle);
    }
}

} // namespace quorvel::Runtime::SceneManagement

namespace SM = quorvel::Runtime::SceneManagement;
using Graph = SM::WorldGraphObject;

QUORVEL_TYPE_NAMED(Graph::Connection, "WorldGraphObject.Connection") {
    type.Field<&Graph::Connection::_from>("_from").Field<&Graph::Connection::_to>("_to");
}
QUORVEL_TYPE_NAMED(Graph::Node, "WorldGraphObject.Node") {
    type.Field<&Graph::Node::_sceneHandle>("_sceneHandle").Field<&Graph::Node::_connections>("_connections");
}
QUORVEL_TYPE_NAMED(Graph::EntryNode, "WorldGraphObject.EntryNode") {
    type.Field<&Graph::EntryNode::_connection>("_connection");
}
// The handle map and the node order are not registered, because OnAfterDeserialize derives them
// from _nodes.
QUORVEL_TYPE_NAMED(Graph, "WorldGraphObject") {
    type.Base<engine::Asset>()
        .Field<&Graph::_forceIncludeScenesToBuild>("_forceIncludeScenesToBuild")
        .Field<&Graph::_entryNode>("_entryNode")
        .Field<&Graph::_nodes>("_nodes");
}
