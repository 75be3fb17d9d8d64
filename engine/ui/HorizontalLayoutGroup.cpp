/*
 * Registers the row group for reflection, adding no fields of its own.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

QUORVEL_TYPE_NAMED(engine::ui::HorizontalLayoutGroup, "HorizontalLayoutGroup") {
    type.Base<engine::ui::HorizontalOrVerticalLayoutGroup>();
}
