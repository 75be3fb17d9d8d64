// The order of scenes as data: scene handles as nodes, connections from a passage of one scene
// to a passage of another, and an entry connection naming where the graph starts. The start
// scenes and the levels are two such graphs; wrap-around after the last level is a connection
// back to an earlier one, not code.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Reflection.h"
#include "scenes/SceneHandle.h"
#include "scenes/SceneHandlePassage.h"

#include <span>
#include <unordered_map>
#include <vector>

namespace quorvel::Runtime::SceneManagement {

class WorldGraphObject : public engine::Asset {
public:
    struct NodeBase {};

    class Connection {
    public:
        SceneHandlePassage* From() const { return _from.Get(); }
        SceneHandlePassage* To() const { return _to.Get(); }

    private:
        QUORVEL_REFLECTED
        engine::Ref<SceneHandlePassage> _from; // a passage of the node's own scene
        engine::Ref<SceneHandlePassage> _to;   // a passage of the scene it leads to
    };

    class Node : public NodeBase {
    public:
        SceneHandle* Handle() const { return _sceneHandle.Get(); }
        std::span<const Connection> Connections() const { return _connections; }
        size_t ConnectionsCount() const { return _connections.size(); }
        const Connection& operator[](size_t index) const { return _connections.at(index); }

    private:
        QUORVEL_REFLECTED
        engine::Ref<SceneHandle> _sceneHandle;
        std::vector<Connection> _connections;
    };

    class EntryNode : public NodeBase {
    public:
        SceneHandlePassage* Connection() const { return _connection.Get(); }

    private:
        QUORVEL_REFLECTED
        engine::Ref<SceneHandlePassage> _connection; // its owner is the first scene
    };

    bool ForceIncludeScenesToBuild() const { return _forceIncludeScenesToBuild; }
    const EntryNode& Entry() const { return _entryNode; }
    const std::vector<Node>& Nodes() const { return _nodes; }

    bool ContainsNode(const SceneHandle* handle) const;
    // The node of a handle (the first node naming it), or null.
    const Node* FindNode(const SceneHandle* handle) const;
    // The handle's connections in editor order; empty when the handle has no node.
    std::span<const Connection> GetConnections(const SceneHandle* handle) const;
    bool TryGetEntryPoint(SceneHandlePassage*& passage) const;
    // Node handles in node order, without duplicates and unset handles.
    std::vector<SceneHandle*> GetAllSceneHandles() const;

    // Rebuilds the handle-to-node map; a handle named by a second node is ignored with a line.
    void OnAfterDeserialize() override;

private:
    QUORVEL_REFLECTED
    bool _forceIncludeScenesToBuild = false;
    EntryNode _entryNode;
    std::vector<Node> _nodes;
    // Node index per handle, and the handles in node order for enumeration.
    std::unordered_map<const SceneHandle*, size_t> _connectionsDictonary;
    std::vector<const SceneHandle*> _nodeOrder;
};

} // namespace quorvel::Runtime::SceneManagement
