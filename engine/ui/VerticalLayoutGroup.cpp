/*
 * Registers the vertical layout type with its base, adding no fields.
 */
#include "engine/ui/VerticalLayoutGroup.h"

QUORVEL_TYPE_NAMED(engine::ui::VerticalLayoutGroup, "VerticalLayoutGroup") {
    type.Base<engine::ui::HorizontalOrVerticalLayoutGroup>();
}
