// Encodes a Graph as the MS-NRBF stream .NET's binary formatter writes for the same graph: the
// same records in the same order with the same ids, so formatter files read and written back
// come out byte for byte. Objects go breadth-first from the root, libraries just before their
// first use, full class metadata once per class, strings once per instance, nulls in runs.
#pragma once

#include "engine/nrbf/Graph.h"

#include <cstdint>
#include <vector>

namespace engine::nrbf {

class Writer {
public:
    // Throws GraphError for a graph no formatter could have written (a value that does not fit
    // its declared type, a null or primitive root, a value type that contains itself).
    std::vector<std::uint8_t> Write(const Graph& graph) const;
};

} // namespace engine::nrbf
