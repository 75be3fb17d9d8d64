// Counts heap allocations made through the global operator new, for benchmarks that promise none
// per frame or per call. Linking this in replaces the global allocator of the benchmark program.
#pragma once

#include <cstdint>

namespace benchsupport {

uint64_t Allocations();

} // namespace benchsupport
