// Cost of serving the embedded web build: the entry page, the largest asset and the
// fallback of an unknown path to the entry page.
#include <benchmark/benchmark.h>

#include <string>

#include "assets/asset_resolver.h"
#include "assets/asset_store.h"

namespace orvia::assets {
namespace {

const AssetStore& store() {
  static const AssetStore instance(embedded_asset_table());
  return instance;
}

// The key of the entry whose decoded file is the largest.
std::string largest_key() {
  std::string key;
  std::size_t largest = 0;
  for (const AssetEntry& entry : store().entries()) {
    const auto bytes = store().get(entry.key);
    if (bytes && bytes->size() >= largest) {
      largest = bytes->size();
      key = entry.key;
    }
  }
  return key;
}

void serve(benchmark::State& state, const std::string& path) {
  if (store().entries().empty()) {
    state.SkipWithError("the program was built without a web build");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto served = serve_embedded(path);
    if (!served) {
      state.SkipWithError(("not served: " + path).c_str());
      return;
    }
    bytes = served->body.size();
    benchmark::DoNotOptimize(served);
  }
  state.SetLabel(path + ", " + std::to_string(bytes) + " bytes");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_ServeIndexHtml(benchmark::State& state) { serve(state, "/index.html"); }
void BM_ServeLargestAsset(benchmark::State& state) {
  static const std::string key = largest_key();
  serve(state, key);
}
void BM_ServeUnknownPathFallsBackToIndex(benchmark::State& state) { serve(state, "/settings"); }

// Side by side: a get of the largest asset (one allocation of the recorded size, one decode)
// and the plain streaming decode of the same bytes that a get used to be.
void BM_GetLargestAsset(benchmark::State& state) {
  static const std::string key = largest_key();
  for (auto _ : state) benchmark::DoNotOptimize(store().get(key));
}
void BM_StreamDecodeLargestAsset(benchmark::State& state) {
  static const std::string key = largest_key();
  std::string_view compressed;
  for (const AssetEntry& entry : store().entries())
    if (entry.key == key) compressed = entry.compressed;
  for (auto _ : state) benchmark::DoNotOptimize(decompress_brotli(compressed));
}

BENCHMARK(BM_GetLargestAsset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamDecodeLargestAsset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServeIndexHtml);
BENCHMARK(BM_ServeLargestAsset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServeUnknownPathFallsBackToIndex);

}  // namespace
}  // namespace orvia::assets
