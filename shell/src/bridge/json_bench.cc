// A page's arguments are read on the main thread, so reading them must cost what the text's
// size says however many keys an object has. The reference reads the same text into the
// unordered object (a balanced tree), which no key count slows down out of proportion.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "bridge/json.h"

namespace orvia {
namespace {

std::string object_of(int keys) {
  std::string text = "{";
  for (int i = 0; i < keys; ++i)
    text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  return text + "}";
}

void BM_ReadBridgeArguments200kKeys(benchmark::State& state) {
  const std::string text = object_of(200'000);
  for (auto _ : state) benchmark::DoNotOptimize(bridge::read_json(text, 512));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadBridgeArguments200kKeys)->Unit(benchmark::kMillisecond);

void BM_ReadUnorderedJson200kKeys(benchmark::State& state) {
  const std::string text = object_of(200'000);
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadUnorderedJson200kKeys)->Unit(benchmark::kMillisecond);
ORVIA_COMPARE(BM_ReadBridgeArguments200kKeys, BM_ReadUnorderedJson200kKeys);

}  // namespace
}  // namespace orvia
