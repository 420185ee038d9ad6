// A realistic mix of key presses through the engine, each one rendered.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/command/command_table.h"
#include "engine/session/plain_ports.h"
#include "engine/session/session.h"

namespace {

using zandrel::Session;
using zandrel::Command;

// A day's worth of typical work: sums of durations in the three modes,
// a correction, a mode switch and a fresh start.
constexpr std::string_view kMix =
    "1 3 0 0 + 4 5 0 0 . 5 * 3 = HMS / 7 = R - 1 2 . 2 5 CE 2 = HMS "
    "UNIT 1 H 3 0 M + 4 5 M = UNIT AC";

const std::vector<Command>& Mix() {
    static const std::vector<Command> keys = [] {
        std::vector<Command> k;
        for (std::string_view name : zandrel::words(kMix))
            if (auto call = zandrel::commandNamed(name)) k.push_back(call->command);
        return k;
    }();
    return keys;
}

void BM_KeyMix(benchmark::State& state) {
    zandrel::PlainPorts p;
    Session c(zandrel::buildTexts32(), zandrel::Ports{p, p, p, p, p, p, p});
    c.start();
    const auto& keys = Mix();
    std::size_t i = 0;
    for (auto _ : state) {
        const Command k = keys[i];
        c.perform(k);
        benchmark::DoNotOptimize(c.display().value.data());
        if (++i == keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyMix);

}  // namespace

BENCHMARK_MAIN();
