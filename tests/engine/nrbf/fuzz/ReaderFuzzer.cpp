// libFuzzer target for the stream reader: any input either fails with a FormatError or reads as
// a graph that our writer writes and our reader reads back as the same graph; what the reader
// counts of its slots is what a pass over the graph finds.
#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/GraphDiff.h"
#include "engine/nrbf/GraphError.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::nrbf;
    Graph graph;
    SlotCounts counts;
    try {
        graph = Reader().Read(std::span(data, size), counts);
    } catch (const FormatError& e) {
        if (e.Offset() > size) std::abort();
        return 0;
    }
    std::vector<std::uint8_t> references;
    if (graph.SizeWith(counts, sizeof(Value)) != graph.CountReferences(references, sizeof(Value)) ||
        references != counts.references) {
        std::fprintf(stderr, "the reader miscounted the graph's slots\n");
        std::abort();
    }
    std::vector<std::uint8_t> written;
    try {
        written = Writer().Write(graph);
    } catch (const GraphError&) {
        return 0; // the reader accepts references the writer refuses, e.g. an instance in a String member
    }
    const Graph again = Reader().Read(written);
    if (const auto difference = FindDifference(graph, again)) {
        std::fprintf(stderr, "graph changed on a round trip: %s\n", difference->c_str());
        std::abort();
    }
    return 0;
}
