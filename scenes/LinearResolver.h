// The resolver the game uses: the scene after a scene is the target of its node's first
// connection. CollectScenes walks that chain from the entry scene; on a cyclic graph the walk
// never ends, so whoever reads it whole needs an acyclic graph.
#pragma once

#include "scenes/WorldGraphResolver.h"

#include <cstddef>
#include <iterator>
#include <memory>

namespace quorvel::Runtime::SceneManagement {

class LinearResolver;

// The entry scene, then each scene reached by first connections, computed one step at a time.
class SceneChain {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = SceneHandle*;
        using difference_type = std::ptrdiff_t;
        using pointer = SceneHandle* const*;
        using reference = SceneHandle* const&;

        Iterator() = default;
        reference operator*() const { return _current; }
        Iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return _resolver == nullptr; }

    private:
        friend class SceneChain;
        explicit Iterator(const LinearResolver* resolver);

        const LinearResolver* _resolver = nullptr; // null once the chain has ended
        SceneHandle* _current = nullptr;
        WorldGraphResolver::ResolveResult _pending; // its connected handle comes next
    };

    explicit SceneChain(const LinearResolver& resolver) : _resolver(&resolver) {}
    explicit SceneChain(std::unique_ptr<LinearResolver> owned);
    SceneChain(SceneChain&&) noexcept;
    SceneChain& operator=(SceneChain&&) noexcept;
    ~SceneChain();

    Iterator begin() const { return Iterator(_resolver); }
    std::default_sentinel_t end() const { return {}; }

private:
    std::unique_ptr<LinearResolver> _owned;
    const LinearResolver* _resolver;
};

class LinearResolver : public WorldGraphResolver {
public:
    using WorldGraphResolver::WorldGraphResolver;

    ResolveResult Resolve(const SceneHandle* startFrom) const override;
    ResolveResult Resolve(const SceneHandlePassage* from) const override;
    ResolveResult ResolveEntryPoint() const override;

    SceneChain CollectScenes() const { return SceneChain(*this); }
    static SceneChain CollectScenes(WorldGraphObject& graph);
};

} // namespace quorvel::Runtime::SceneManagement
