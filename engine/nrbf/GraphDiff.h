// Compares two object graphs by structure: the same shape of shared references and cycles, the
// same classes, member types, shapes and exact values. Object ids and order do not matter, and
// value-type instances compare by content, as copies.
#pragma once

#include "engine/nrbf/Graph.h"

#include <optional>
#include <string>

namespace engine::nrbf {

// The first difference found, as a path from the root and what differs; nothing when equal.
std::optional<std::string> FindDifference(const Graph& a, const Graph& b);

} // namespace engine::nrbf
