// The per-object transform work of a frame: building a TRS matrix and inverting it (world and
// inverse-world matrices), and rotating vectors by quaternions.
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace engine;

namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The fixed seed gives the same random sequence on each run, so results can be compared. Scales
// stay between 0.5 and 2, never zero, which keeps each matrix invertible. The order in which the
// three angles are drawn is up to the compiler, as they are function arguments.
std::vector<Pose> MakePoses(std::size_t count) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> coord(-50.0f, 50.0f), angle(0.0f, 360.0f), size(0.5f, 2.0f);
    std::vector<Pose> poses(count);
    for (Pose& p : poses)
        p = {{coord(rng), coord(rng), coord(rng)},
             Quaternion::Euler(angle(rng), angle(rng), angle(rng)),
             {size(rng), size(rng), size(rng)}};
    return poses;
}

// A constant power of two lets the compiler turn the modulo in the loops into a cheap mask; pass
// 1024 starts again at pose 0.
constexpr std::size_t POSE_COUNT = 1024;

void BM_TRS(benchmark::State& state) {
    std::vector<Pose> poses = MakePoses(POSE_COUNT);
    std::size_t i = 0;
    for (auto _ : state) {
        const Pose& p = poses[i++ % POSE_COUNT];
        benchmark::DoNotOptimize(Matrix4x4::TRS(p.position, p.rotation, p.scale));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TRS);

void BM_TRSAndInverse(benchmark::State& state) {
    std::vector<Pose> poses = MakePoses(POSE_COUNT);
    std::size_t i = 0;
    for (auto _ : state) {
        const Pose& p = poses[i++ % POSE_COUNT];
        Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
        // Forcing the matrix out before inverting it stops the compiler from merging the two
        // steps, so the gap to BM_TRS is roughly the cost of the inverse.
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(m.Inverse());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TRSAndInverse);

void BM_QuaternionTimesVector3(benchmark::State& state) {
    std::vector<Pose> poses = MakePoses(POSE_COUNT);
    std::size_t i = 0;
    for (auto _ : state) {
        const Pose& p = poses[i++ % POSE_COUNT];
        // The pose's position only serves as a vector to rotate; its scale plays no part.
        benchmark::DoNotOptimize(p.rotation * p.position);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuaternionTimesVector3);

} // namespace
