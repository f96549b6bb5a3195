// Cost of serving the embedded web build: the entry page, the largest asset and the
// fallback of an unknown path to the entry page.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <string>

#include "assets/asset_resolver.h"
#include "assets/asset_store.h"
#include "bench_support.h"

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

// Side by side: a get of the largest asset and a plain one-shot decode of the same entry
// with Brotli's own single call, into a buffer of the recorded size.
void BM_GetLargestAsset(benchmark::State& state) {
  static const std::string key = largest_key();
  for (auto _ : state) benchmark::DoNotOptimize(store().get(key));
}
void BM_PlainBrotliDecodeLargestAsset(benchmark::State& state) {
  static const std::string key = largest_key();
  const AssetEntry* largest = nullptr;
  for (const AssetEntry& entry : store().entries())
    if (entry.key == key) largest = &entry;
  if (largest == nullptr) {
    state.SkipWithError("the program was built without a web build");
    return;
  }
  for (auto _ : state) {
    std::string decoded(largest->decoded_size, '\0');
    std::size_t size = decoded.size();
    if (BrotliDecoderDecompress(largest->compressed.size(),
                                reinterpret_cast<const std::uint8_t*>(largest->compressed.data()),
                                &size, reinterpret_cast<std::uint8_t*>(decoded.data())) !=
            BROTLI_DECODER_RESULT_SUCCESS ||
        size != largest->decoded_size) {
      state.SkipWithError("the entry does not decode");
      return;
    }
    benchmark::DoNotOptimize(decoded);
  }
  state.SetLabel(key + ", " + std::to_string(largest->compressed.size()) + " -> " +
                 std::to_string(largest->decoded_size) + " bytes");
}

BENCHMARK(BM_GetLargestAsset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainBrotliDecodeLargestAsset)->Unit(benchmark::kMillisecond);
ORVIA_COMPARE(BM_GetLargestAsset, BM_PlainBrotliDecodeLargestAsset);
BENCHMARK(BM_ServeIndexHtml);
BENCHMARK(BM_ServeLargestAsset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServeUnknownPathFallsBackToIndex);

}  // namespace
}  // namespace orvia::assets
