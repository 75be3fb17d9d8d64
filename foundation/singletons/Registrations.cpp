// Content registration of the abstract singleton bases, so content may name their subclasses.
#include "foundation/singletons/ProjectSettingsAsset.h"
#include "foundation/singletons/SOSBase.h"
#include "foundation/singletons/SingletonIdentifier.h"

#include "engine/core/Reflection.h"

QUORVEL_TYPE_NAMED(quorvel::Runtime::ProjectSettingsAsset<>, "ProjectSettingsAsset") {
    type.Base<engine::Asset>();
}
QUORVEL_TYPE_NAMED(quorvel::Runtime::SOSBase, "SOSBase") {
    type.Base<engine::Asset>();
}
QUORVEL_TYPE_NAMED(quorvel::Runtime::SingletonIdentifier, "SingletonIdentifier") {
    type.Base<quorvel::Runtime::Identifier>();
}
