/*
 * Registers the settings' fields for reflection under their member names, except that
 * _forceLoadInitScene drops its leading underscore, so the quoted name and the member name differ
 * there.
 */
#include "scenes/WorldGraphProjectSettings.h"

namespace SM = quorvel::Runtime::SceneManagement;

QUORVEL_TYPE_NAMED(SM::WorldGraphProjectSettings, "WorldGraphProjectSettings") {
    type.Base<quorvel::Runtime::ProjectSettingsAsset<>>()
        .Field<&SM::WorldGraphProjectSettings::_forceLoadInitScene>("forceLoadInitScene")
        .Field<&SM::WorldGraphProjectSettings::_initGraph>("_initGraph")
        .Field<&SM::WorldGraphProjectSettings::_useGraph>("_useGraph")
        .Field<&SM::WorldGraphProjectSettings::_currentGraph>("_currentGraph")
        .Field<&SM::WorldGraphProjectSettings::_customGraphs>("_customGraphs");
}
