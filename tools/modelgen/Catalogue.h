// Every model the game ships, built from the kit: weapons (grip at the origin, striking end up +Y),
// hazards, props and room furniture (standing on y = 0, front +Z). Sizes are metres at game scale.
#pragma once

#include "GltfWriter.h"

#include <vector>

namespace modelgen {

std::vector<Model> Catalogue();

} // namespace modelgen
