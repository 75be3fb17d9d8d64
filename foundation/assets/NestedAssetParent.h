// An asset whose file holds child assets of kind T ("path#child"), kept in file order. A child
// of another kind is a content error naming the child.
#pragma once

#include "engine/assets/ContentError.h"
#include "engine/core/Reflection.h"
#include "foundation/assets/NestedAsset.h"
#include "foundation/assets/NestedAssetParentBase.h"

#include <string>
#include <vector>

namespace quorvel::Runtime {

template <typename T> class NestedAssetParent : public NestedAssetParentBase {
public:
    const std::vector<engine::Ref<T>>& Childs() const { return _childs; }

    void OnChildrenLoaded(const std::vector<engine::Asset*>& children) override {
        _childs.clear();
        for (size_t i = 0; i < children.size(); ++i) {
            T* child = dynamic_cast<T*>(children[i]);
            if (!child) {
                const engine::TypeInfo* type = engine::TypeRegistry::Of(*children[i]);
                throw engine::ContentError(Path() + ".asset.json", "/children/" + std::to_string(i) + "/type",
                                           "'" + (type ? type->Name() : std::string("this type")) +
                                               "' cannot be a child of '" + Name() + "'");
            }
            if (child->_editorName.empty()) child->_editorName = child->Name();
            _childs.push_back(engine::Ref<T>(child));
        }
    }

protected:
    NestedAssetParent() = default;

private:
    std::vector<engine::Ref<T>> _childs;
};

} // namespace quorvel::Runtime
