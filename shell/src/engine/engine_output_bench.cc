// The supervisor polls every 100 ms and the runner's reader appends every engine line, so
// the tail's cost on a full 4096-byte tail is what matters.
#include <benchmark/benchmark.h>

#include "engine/engine_output.h"

namespace orvia {
namespace {

void BM_AppendEngineTailOnFullTail(benchmark::State& state) {
  OutputTail tail;
  tail.append(std::string(OutputTail::kBytes, 'x'));
  const std::string line =
      "time=2026-01-01T00:00:00 level=INFO component=request method=GET path=/api/state\n";
  for (auto _ : state) {
    tail.append(line);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_AppendEngineTailOnFullTail);

void BM_AppendEngineTailMultiByteCut(benchmark::State& state) {
  OutputTail tail;
  std::string line;
  for (int i = 0; i < 30; ++i) line += "\xE2\x82\xAC";  // the cut lands inside characters
  line += "\n";
  tail.append(std::string(OutputTail::kBytes, 'x'));
  for (auto _ : state) {
    tail.append(line);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AppendEngineTailMultiByteCut);

void BM_CopyTailForPoll(benchmark::State& state) {
  EngineOutput output;
  output.tail->append(std::string(OutputTail::kBytes, 'x'));
  for (auto _ : state) benchmark::DoNotOptimize(output.copy_tail());
}
BENCHMARK(BM_CopyTailForPoll);

}  // namespace
}  // namespace orvia
