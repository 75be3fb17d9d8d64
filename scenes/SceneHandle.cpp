/*
 * Sorts a scene handle's child assets into passages and properties as they are loaded, and
 * registers the handle types with their content fields. Passages stay in the handle and get their
 * owner here; properties go on to the base class, whose child list the property lookups search.
 */
#include "scenes/SceneHandle.h"

#include "engine/assets/ContentError.h"

namespace quorvel::Runtime::SceneManagement {

void SceneHandle::OnChildrenLoaded(const std::vector<engine::Asset*>& children) {
    // A repeated load replaces the passages instead of adding to them.
    _passages.clear();
    std::vector<engine::Asset*> properties;
    for (size_t i = 0; i < children.size(); ++i) {
        if (auto* passage = dynamic_cast<SceneHandlePassage*>(children[i])) {
            // The world-graph resolvers reach a scene through its passage's owner, so a passage is
            // of no use to them until this is set.
            passage->_owner = this;
            _passages.emplace_back(passage);
        } else if (dynamic_cast<SceneHandleProperty*>(children[i])) {
            properties.push_back(children[i]);
        } else {
            const engine::TypeInfo* type = engine::TypeRegistry::Of(*children[i]);
            // The index points at the entry in the file: a wrong third child is reported at
            // "/children/2/type".
            throw engine::ContentError(
                Asset::Path() + ".asset.json", "/children/" + std::to_string(i) + "/type",
                "'" + (type ? type->Name() : std::string("this type")) +
                    "' cannot be a child of a scene handle (passages and properties can)");
        }
    }
    NestedAssetParent<SceneHandleProperty>::OnChildrenLoaded(properties);
}

} // namespace quorvel::Runtime::SceneManagement

namespace SM = quorvel::Runtime::SceneManagement;
namespace R = quorvel::Runtime;

QUORVEL_TYPE_NAMED(SM::SceneHandleProperty, "SceneHandleProperty") {
    type.Base<R::NestedAsset>();
}
QUORVEL_TYPE_NAMED(SM::BaseDataProperty, "BaseDataProperty") {
    type.Base<SM::SceneHandleProperty>()
        .Field<&SM::BaseDataProperty::_icon>("_icon")
        .Field<&SM::BaseDataProperty::_name>("_name");
}
QUORVEL_TYPE_NAMED(SM::SceneHandlePassage, "SceneHandlePassage") {
    type.Base<R::NestedAsset>();
}
// _passages is not registered as a field, because OnChildrenLoaded fills it from the child assets.
QUORVEL_TYPE_NAMED(SM::SceneHandle, "SceneHandle") {
    type.Base<R::NestedAssetParentBase>()
        .Field<&SM::SceneHandle::_guid>("_guid")
        .Field<&SM::SceneHandle::_buildPath>("_buildPath")
        .Field<&SM::SceneHandle::_buildHasRefernece>("_buildHasRefernece")
        .Field<&SM::SceneHandle::_sceneContext>("_sceneContext");
}
