/*
 * Registers the nested asset types with reflection, each under its base. _editorName is registered
 * once, on NestedAsset, and the container names the untyped NestedAssetParentBase as its base,
 * bypassing the template between them.
 */
#include "foundation/assets/NestedAsset.h"

#include "foundation/assets/IdentifiersContainer.h"

QUORVEL_TYPE_NAMED(quorvel::Runtime::NestedAsset, "NestedAsset") {
    type.Base<engine::Asset>().Field<&quorvel::Runtime::NestedAsset::_editorName>("_editorName");
}
QUORVEL_TYPE_NAMED(quorvel::Runtime::NestedAssetParentBase, "NestedAssetParentBase") {
    type.Base<engine::Asset>();
}
QUORVEL_TYPE_NAMED(quorvel::Runtime::Identifier, "Identifier") {
    type.Base<quorvel::Runtime::NestedAsset>();
}
QUORVEL_TYPE_NAMED(quorvel::Runtime::IdentifiersContainer, "IdentifiersContainer") {
    type.Base<quorvel::Runtime::NestedAssetParentBase>();
}
