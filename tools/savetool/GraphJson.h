// The JSON form of a save file's object graph that savetool prints and reads back: lossless, so
// a file the formatter wrote comes out byte for byte after dump and encode. README.md shows it.
#pragma once

#include "engine/nrbf/Graph.h"

#include <string>
#include <string_view>

namespace savetool {

std::string DumpJson(const engine::nrbf::Graph& graph);
// Throws engine::nrbf::GraphError naming the JSON path of what is wrong.
engine::nrbf::Graph ParseJson(std::string_view json);

} // namespace savetool
