// A realistic mix of key presses through the engine, each one rendered.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/calculator.h"

namespace {

using zandrel::Calculator;
using zandrel::KeyId;

// A day's worth of typical work: sums of durations in the three modes,
// a correction, a mode switch and a fresh start.
const std::vector<KeyId>& Mix() {
    static const std::vector<KeyId> keys = [] {
        std::vector<KeyId> k;
        auto digits = [&](const char* s) {
            for (; *s; ++s) k.push_back(*s == '.' ? KeyId::Point : zandrel::DigitKey(*s - '0'));
        };
        digits("1300");
        k.push_back(KeyId::Plus);
        digits("4500.5");
        k.push_back(KeyId::Times);
        digits("3");
        k.push_back(KeyId::Equals);
        k.push_back(KeyId::HmsSec);
        k.push_back(KeyId::Divide);
        digits("7");
        k.push_back(KeyId::Equals);
        k.push_back(KeyId::Root);
        k.push_back(KeyId::Minus);
        digits("12.25");
        k.push_back(KeyId::CE);
        digits("2");
        k.push_back(KeyId::Equals);
        k.push_back(KeyId::HmsSec);
        k.push_back(KeyId::AutoUnit);
        digits("1");
        k.push_back(KeyId::UnitH);
        digits("30");
        k.push_back(KeyId::UnitM);
        k.push_back(KeyId::Plus);
        digits("45");
        k.push_back(KeyId::UnitM);
        k.push_back(KeyId::Equals);
        k.push_back(KeyId::AutoUnit);
        k.push_back(KeyId::AC);
        return k;
    }();
    return keys;
}

void BM_KeyMix(benchmark::State& state) {
    zandrel::PlainPorts p;
    Calculator c(zandrel::Build32(), zandrel::Ports{p, p, p, p, p, p});
    c.Load();
    const auto& keys = Mix();
    std::size_t i = 0;
    for (auto _ : state) {
        const KeyId k = keys[i];
        if (c.MouseDown(k)) c.MouseUp(k);
        benchmark::DoNotOptimize(c.display.Disp.data());
        if (++i == keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyMix);

}  // namespace

BENCHMARK_MAIN();
