// Property maps: reading a view is a lookup plus a field read; writing reconverts every view.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/property_map.h"

namespace {

// Fills the map with keys statistic_key_0 up to statistic_key_(keys - 1), each holding its own
// index as an int; makeMap(8) ends with statistic_key_7 set to 7.
KCPropertyMap makeMap(int keys) {
    KCPropertyMap map;
    for (int i = 0; i < keys; ++i) map.setInt("statistic_key_" + std::to_string(i), i);
    return map;
}

void BM_FindExisting(benchmark::State& state) {
    KCPropertyMap map = makeMap(static_cast<int>(state.range(0)));
    // Picks the middle key, which always exists: for 512 keys it is statistic_key_256.
    const std::string key = "statistic_key_" + std::to_string(state.range(0) / 2);
    for (auto _ : state) benchmark::DoNotOptimize(map.find(key).asInt);
}
BENCHMARK(BM_FindExisting)->Arg(8)->Arg(64)->Arg(512);

void BM_FindMissing(benchmark::State& state) {
    KCPropertyMap map = makeMap(static_cast<int>(state.range(0)));
    // No key made by makeMap starts with absent_key, so every lookup here misses.
    const std::string key = "absent_key";
    for (auto _ : state) benchmark::DoNotOptimize(map.find(key).asInt);
}
BENCHMARK(BM_FindMissing)->Arg(64);

void BM_SetStringExisting(benchmark::State& state) {
    KCPropertyMap map = makeMap(64);
    // statistic_key_10 exists because makeMap(64) made keys 0 to 63, so each write replaces a
    // value.
    const std::string value = "3.75 -2";
    for (auto _ : state) map.setString("statistic_key_10", value);
}
BENCHMARK(BM_SetStringExisting);

void BM_SetIntExisting(benchmark::State& state) {
    KCPropertyMap map = makeMap(64);
    int i = 0;
    // The pre-increment writes 1, 2, 3 and so on, a different int on each iteration.
    for (auto _ : state) map.setInt("statistic_key_10", ++i);
}
BENCHMARK(BM_SetIntExisting);

}  // namespace
