// Decodes an MS-NRBF stream into a Graph. Trusts nothing: every length is checked against the
// bytes that remain before anything is allocated, nesting is walked with an explicit stack, ids
// must be unique and resolved, text must be UTF-8, and the limits below bound the work. Any
// defect ends the read with a FormatError carrying the byte offset and the reason.
#pragma once

#include "engine/nrbf/Graph.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine::nrbf {

struct ReaderLimits {
    std::size_t maxRecords = 1u << 20;
    std::size_t maxArrayLength = 1u << 20;
    // Over all arrays of the stream: null runs fill elements for a few bytes each.
    std::size_t maxTotalElements = 1u << 22;
    // Records written inline inside other records (.NET structs inside structs).
    std::size_t maxDepth = 64;
    // Members of one class; no real class comes near this.
    std::size_t maxClassMembers = 1u << 16;
};

class Reader {
public:
    Reader() = default;
    explicit Reader(ReaderLimits limits) : _limits(limits) {}

    Graph Read(std::span<const std::uint8_t> bytes) const;
    // Also gives what a pass over the graph's slots would find (see GraphExtractor).
    Graph Read(std::span<const std::uint8_t> bytes, SlotCounts& counts) const;
    Graph Read(std::string_view bytes) const {
        return Read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }

    const ReaderLimits& Limits() const { return _limits; }

private:
    ReaderLimits _limits;
};

} // namespace engine::nrbf
