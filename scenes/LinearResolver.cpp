/*
 * Picks the next scene by reading connections of a world graph, and walks the chain this gives. A
 * missing graph, node or connection yields a failed result, while a connection without a target
 * throws in Follow. The chain's iterator resolves one step ahead of the scene it shows.
 */
#include "scenes/LinearResolver.h"

#include "foundation/assets/MissingReferenceError.h"

namespace quorvel::Runtime::SceneManagement {
namespace {

using Result = WorldGraphResolver::ResolveResult;

Result Follow(const WorldGraphObject& graph, const WorldGraphObject::Connection& c) {
    SceneHandlePassage* to = c.To();
    if (!to) throw MissingReferenceError("A connection of graph '" + graph.Name() + "' leads to no passage");
    return Result::Success(c.From(), to->Owner(), to);
}

} // namespace

Result LinearResolver::Resolve(const SceneHandle* startFrom) const {
    const WorldGraphObject* g = _graph.Get();
    const WorldGraphObject::Node* node = g ? g->FindNode(startFrom) : nullptr;
    if (!node || node->ConnectionsCount() == 0) return Result::Fail();
    return Follow(*g, (*node)[0]);
}

// Unlike the handle overload, this leaves by the given passage: it looks in the owner's node for
// the connection that starts there, which need not be the first.
Result LinearResolver::Resolve(const SceneHandlePassage* from) const {
    const WorldGraphObject* g = _graph.Get();
    if (!g || !from) return Result::Fail();
    const WorldGraphObject::Node* node = g->FindNode(from->Owner());
    if (!node) return Result::Fail();
    for (const auto& c : node->Connections())
        if (c.From() == from) return Follow(*g, c);
    return Result::Fail();
}

Result LinearResolver::ResolveEntryPoint() const {
    const WorldGraphObject* g = _graph.Get();
    SceneHandlePassage* entry = nullptr;
    if (!g || !g->TryGetEntryPoint(entry)) return Result::Fail();
    return Result::Success(nullptr, entry->Owner(), entry);
}

SceneChain LinearResolver::CollectScenes(WorldGraphObject& graph) {
    return SceneChain(std::make_unique<LinearResolver>(graph));
}

SceneChain::SceneChain(std::unique_ptr<LinearResolver> owned)
    : _owned(std::move(owned)), _resolver(_owned.get()) {}
// Defaulted here because destroying _owned needs the complete LinearResolver, which is only
// forward-declared where the header defines SceneChain.
SceneChain::SceneChain(SceneChain&&) noexcept = default;
SceneChain& SceneChain::operator=(SceneChain&&) noexcept = default;
SceneChain::~SceneChain() = default;

SceneChain::Iterator::Iterator(const LinearResolver* resolver) {
    Result entry = resolver->ResolveEntryPoint();
    _pending = resolver->Resolve(entry.connectedHandle.Get());
    // An entry scene without a connection is not listed either.
    if (!_pending) return;
    _resolver = resolver;
    _current = _pending.ownPassage ? _pending.ownPassage->Owner() : nullptr;
}

SceneChain::Iterator& SceneChain::Iterator::operator++() {
    if (!_resolver) return *this;
    // With scenes A, B and C, the constructor shows A with B pending. Two steps later C is shown
    // with a failed pending result, and the third step ends the chain.
    if (!_pending) {
        _resolver = nullptr;
        _current = nullptr;
        return *this;
    }
    _current = _pending.connectedHandle.Get();
    _pending = _resolver->Resolve(_current);
    return *this;
}

} // namespace quorvel::Runtime::SceneManagement
