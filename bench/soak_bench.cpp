// Soak: one million pseudo-random user actions through the engine, the rules
// of tests/invariants.h checked after every one. Reports actions per second
// with the checks (the realistic cost of a fuzzing or test step) and without
// them (the engine alone); a broken rule aborts the run with its name.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fixtures/invariants.h"

namespace {

using zandrel::check::Driver;
using zandrel::check::Random;
using zandrel::check::Start;

constexpr long kActions = 1'000'000;

void Soak(benchmark::State& state, bool check) {
    long restarts = 0, tapeLines = 0;
    for (auto _ : state) {
        Random rng(20240517);
        // Each start byte (mode, History window, position) in turn; a run
        // that quits starts the program again with the next one.
        std::uint8_t start = 0;
        auto driver = std::make_unique<Driver>(Start(start));
        for (long i = 0; i < kActions; ++i) {
            if (driver->Ended()) {
                driver = std::make_unique<Driver>(Start(++start));
                ++restarts;
            }
            const int a = zandrel::check::RandomAction(rng, /*quits=*/(i % 50'000) == 0);
            driver->Act(a, static_cast<std::uint8_t>(rng.Next()));
            if (!check || driver->Ended()) continue;
            const auto broken = zandrel::check::Violations(driver->calc);
            if (!broken.empty()) {
                std::fprintf(stderr, "soak: action %ld (%d), start byte %u:\n", i, a, start);
                for (const auto& b : broken) std::fprintf(stderr, "  %s\n", b.c_str());
                std::abort();
            }
        }
        tapeLines = driver->calc.tape().lineCount();
        benchmark::DoNotOptimize(driver->calc.display().value.data());
    }
    state.SetItemsProcessed(state.iterations() * kActions);
    state.counters["restarts"] = static_cast<double>(restarts);
    state.counters["tape_lines"] = static_cast<double>(tapeLines);
}

void BM_SoakChecked(benchmark::State& state) { Soak(state, true); }
void BM_SoakUnchecked(benchmark::State& state) { Soak(state, false); }

BENCHMARK(BM_SoakChecked)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoakUnchecked)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
