// Encode and decode of a 1,000-entry key/value save file: the graph alone, and typed C++
// entries through the registry. Bytes per second, microseconds and allocations per file.
#include "bench/support/AllocationCounter.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/TypeRegistry.h"
#include "engine/nrbf/Writer.h"

#include <benchmark/benchmark.h>

#include <any>
#include <cstdio>
#include <cstdlib>
#include <fstream>

using namespace engine::nrbf;

namespace {

// Call this after the loop, when the iteration count is final, with a counter value taken after
// the setup. The result is an average: 5,000 allocations over 10 iterations are reported as 500.
void CountAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocations"] =
        static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations());
}

// The value can be of any registered or primitive type, so what it holds at run time decides how
// it is written.
struct Entry {
    std::string key;
    std::any value;
};
struct ItemSave {
    bool opened = false;
};

// The registry is built by the lambda on the first call and shared by all later ones; the
// reference stays valid until the program exits.
const TypeRegistry& Registry() {
    static const TypeRegistry registry = [] {
        TypeRegistry r;
        r.Register<Entry>(
            {r.FrameworkLibrary(), "quorvel.Runtime.Saving.AdaptableSave+Entry"},
            {{"key", MemberType::String()}, {"value", MemberType::Object()}},
            [](const Entry& e, ClassWriter& w) {
                // The names set here have to match the member list above and the names the reader
                // asks for below; change all three together.
                w.Set("key", e.key);
                w.Set("value", e.value);
            },
            [](const ClassReader& reader, Entry& e) {
                e.key = reader.Get<std::string>("key");
                e.value = reader.GetAny("value");
            },
            TypeKind::ValueType);
        // Some entries carry an ItemSave inside their std::any, so the registry has to know this
        // type as well as Entry.
        r.Register<ItemSave>(
            {r.GameLibrary(), "Game.Scripts.Runtime.Saving.ItemsSave+ItemSave"},
            {{"opened", MemberType::Primitive(PrimitiveType::Boolean)}},
            [](const ItemSave& s, ClassWriter& w) { w.Set("opened", s.opened); },
            [](const ClassReader& reader, ItemSave& s) { reader.TryGet("opened", s.opened); });
        return r;
    }();
    return registry;
}

// GUID keys; values cycle through boxed float, int, string, bool and an item record.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> out;
        for (int i = 0; i < 1000; ++i) {
            char guid[40];
            // The text takes 36 characters plus the terminator, which fits the buffer of 40. The
            // first group is an unsigned product that may wrap, yet an odd multiplier keeps it
            // different for each index. The last product stays below 41 million, well inside an
            // int. Index 1 gives 9e3779b1-0001-4001-8007-000000009e37.
            std::snprintf(guid, sizeof guid, "%08x-%04x-4%03x-8%03x-%012x", i * 2654435761u, i & 0xFFFF,
                          i & 0xFFF, (i * 7) & 0xFFF, i * 40503);
            std::any value;
            // With 1,000 entries each of the five kinds turns up 200 times. The assigned type
            // matters, because std::any keeps exactly that type.
            switch (i % 5) {
            case 0:
                value = 0.5f * static_cast<float>(i);
                break;
            case 1:
                value = std::int32_t{i};
                break;
            case 2:
                value = std::string("value-") + std::to_string(i);
                break;
            case 3:
                // Indexes ending in 3 give false and those ending in 8 give true, so both values
                // occur.
                value = (i % 2) == 0;
                break;
            default:
                // Index 4 makes an unopened record and index 9 an opened one.
                value = ItemSave{(i % 3) == 0};
            }
            out.push_back({guid, value});
        }
        return out;
    }();
    return entries;
}

void EncodeGraph(benchmark::State& state) {
    // The graph is built before the counter is read, so the loop measures the stream writer alone.
    const Graph graph = Registry().ToGraph(Entries());
    std::size_t bytes = 0;
    const std::uint64_t allocationsBefore = benchsupport::Allocations();
    for (auto _ : state) {
        std::vector<std::uint8_t> file = Writer().Write(graph);
        // The buffer dies with each pass, so its size is kept outside for the byte rate. The graph
        // does not change, so the last size stands for all of them.
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    CountAllocations(state, allocationsBefore);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void DecodeGraph(benchmark::State& state) {
    const std::vector<std::uint8_t> file = Registry().Serialize(Entries());
    const std::uint64_t allocationsBefore = benchsupport::Allocations();
    for (auto _ : state) {
        Graph graph = Reader().Read(file);
        // Using the count keeps the decoded graph from being optimised away; freeing the graph is
        // part of the timed pass.
        benchmark::DoNotOptimize(graph.ObjectCount());
    }
    CountAllocations(state, allocationsBefore);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void EncodeTyped(benchmark::State& state) {
    std::size_t bytes = 0;
    const std::uint64_t allocationsBefore = benchsupport::Allocations();
    for (auto _ : state) {
        // Unlike EncodeGraph, each pass starts from the C++ entries, so turning records into file
        // content is timed too.
        std::vector<std::uint8_t> file = Registry().Serialize(Entries());
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    CountAllocations(state, allocationsBefore);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void DecodeTyped(benchmark::State& state) {
    const std::vector<std::uint8_t> file = Registry().Serialize(Entries());
    const std::uint64_t allocationsBefore = benchsupport::Allocations();
    for (auto _ : state) {
        // A fresh vector per pass means building and freeing all entries is timed, with no storage
        // reused between passes.
        std::vector<Entry> entries = Registry().Deserialize<std::vector<Entry>>(file);
        benchmark::DoNotOptimize(entries.data());
    }
    CountAllocations(state, allocationsBefore);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

// The file .NET's formatter wrote for 1,000 item records (bench/nrbf/compare.sh makes it).
std::vector<std::uint8_t> FormatterFile(benchmark::State& state) {
    // getenv returns null when the variable is unset, and a stream cannot be opened from a null
    // path, hence the fallback below. A file that cannot be opened simply reads as no bytes.
    const char* path = std::getenv("NRBF_FORMATTER_FILE");
    std::ifstream in(path ? path : "", std::ios::binary);
    std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // SkipWithError marks the run as failed but does not leave the function, so each caller must
    // test for an empty result and return before decoding it.
    if (file.empty()) state.SkipWithError("set NRBF_FORMATTER_FILE (bench/nrbf/compare.sh does)");
    return file;
}

void DecodeFormatterFileTyped(benchmark::State& state) {
    const std::vector<std::uint8_t> file = FormatterFile(state);
    if (file.empty()) return;
    const std::uint64_t allocationsBefore = benchsupport::Allocations();
    for (auto _ : state) {
        std::vector<Entry> entries = Registry().Deserialize<std::vector<Entry>>(file);
        benchmark::DoNotOptimize(entries.data());
    }
    CountAllocations(state, allocationsBefore);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

// Writes the file's entries again with `write`, per iteration.
template <class Write> void EncodeFormatterFile(benchmark::State& state, Write write) {
    const std::vector<std::uint8_t> file = FormatterFile(state);
    if (file.empty()) return;
    // Decoding happens once, ahead of the counter, so only the writing is measured.
    const std::vector<Entry> entries = Registry().Deserialize<std::vector<Entry>>(file);
    const std::uint64_t allocationsBefore = benchsupport::Allocations();
    for (auto _ : state) {
        std::vector<std::uint8_t> written = write(entries);
        benchmark::DoNotOptimize(written.data());
    }
    CountAllocations(state, allocationsBefore);
    // The rate is based on the size of the file read, not of the one written, so the encoders and
    // the typed decoder share one yardstick.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void EncodeFormatterFileTyped(benchmark::State& state) {
    EncodeFormatterFile(state,
                        [](const std::vector<Entry>& entries) { return Registry().Serialize(entries); });
}

// The same write through the graph, as Serialize does for what the typed writer does not take.
void EncodeFormatterFileViaGraph(benchmark::State& state) {
    // ToGraph runs inside the callback, so building the graph is timed on every pass; the gap to
    // EncodeFormatterFileTyped shows what the detour costs.
    EncodeFormatterFile(
        state, [](const std::vector<Entry>& entries) { return Writer().Write(Registry().ToGraph(entries)); });
}

// The two halves of each typed pass on the same file: stream and graph, graph and records.
void DecodeFormatterFileGraph(benchmark::State& state) {
    const std::vector<std::uint8_t> file = FormatterFile(state);
    if (file.empty()) return;
    const std::uint64_t allocationsBefore = benchsupport::Allocations();
    for (auto _ : state) {
        // No records are made here, so the difference from DecodeFormatterFileTyped hints at the
        // cost of filling them.
        Graph graph = Reader().Read(file);
        benchmark::DoNotOptimize(graph.ObjectCount());
    }
    CountAllocations(state, allocationsBefore);
}

void EncodeFormatterFileGraph(benchmark::State& state) {
    const std::vector<std::uint8_t> file = FormatterFile(state);
    if (file.empty()) return;
    // Reading the graph once up front leaves only the stream writing in the loop.
    const Graph graph = Reader().Read(file);
    const std::uint64_t allocationsBefore = benchsupport::Allocations();
    for (auto _ : state) {
        std::vector<std::uint8_t> written = Writer().Write(graph);
        benchmark::DoNotOptimize(written.data());
    }
    CountAllocations(state, allocationsBefore);
}

} // namespace

// The first five need the formatter's file and report an error without it; the last four make
// their own data and run regardless.
BENCHMARK(DecodeFormatterFileGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodeFormatterFileGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodeFormatterFileTyped)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodeFormatterFileTyped)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodeFormatterFileViaGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodeGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodeGraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodeTyped)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodeTyped)->Unit(benchmark::kMicrosecond);
