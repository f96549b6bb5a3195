// The supervisor polls every 100 ms and the output task appends every engine line, so the
// tail's cost on a full 4096-byte tail is what matters.
#include <benchmark/benchmark.h>

#include "engine/engine_output.h"

namespace orvia {
namespace {

void BM_AppendEngineTailOnFullTail(benchmark::State& state) {
  EngineOutput output;
  append_engine_tail(output, std::string(EngineOutput::kTailBytes, 'x'));
  const std::string line =
      "time=2026-01-01T00:00:00 level=INFO component=request method=GET path=/api/state\n";
  for (auto _ : state) {
    append_engine_tail(output, line);
    benchmark::DoNotOptimize(output.tail.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_AppendEngineTailOnFullTail);

void BM_AppendEngineTailMultiByteCut(benchmark::State& state) {
  EngineOutput output;
  std::string line;
  for (int i = 0; i < 30; ++i) line += "\xE2\x82\xAC";  // the cut lands inside characters
  line += "\n";
  append_engine_tail(output, std::string(EngineOutput::kTailBytes, 'x'));
  for (auto _ : state) {
    append_engine_tail(output, line);
    benchmark::DoNotOptimize(output.tail.data());
  }
}
BENCHMARK(BM_AppendEngineTailMultiByteCut);

void BM_CopyTailForPoll(benchmark::State& state) {
  EngineOutput output;
  append_engine_tail(output, std::string(EngineOutput::kTailBytes, 'x'));
  for (auto _ : state) benchmark::DoNotOptimize(output.copy_tail());
}
BENCHMARK(BM_CopyTailForPoll);

}  // namespace
}  // namespace orvia
