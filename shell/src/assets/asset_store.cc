#include "assets/asset_store.h"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

namespace orvia::assets {
namespace {

constexpr std::size_t kBufferSize = 4096;

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

std::optional<std::string> decompress_brotli(std::string_view compressed) {
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;

  std::string result;
  result.reserve(compressed.size());
  std::uint8_t output[kBufferSize];
  std::size_t consumed = 0;
  for (;;) {
    // Feed at most one input window; the decoder reports what it did not take.
    const std::size_t window = std::min(kBufferSize, compressed.size() - consumed);
    const auto* next_in = reinterpret_cast<const std::uint8_t*>(compressed.data() + consumed);
    std::size_t available_in = window;
    std::uint8_t* next_out = output;
    std::size_t available_out = kBufferSize;
    const BrotliDecoderResult status = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    consumed += window - available_in;
    result.append(reinterpret_cast<const char*>(output), kBufferSize - available_out);

    switch (status) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Bytes after the end of the stream mean the entry is not one whole stream.
        if (consumed != compressed.size()) return std::nullopt;
        return result;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        if (consumed == compressed.size()) return std::nullopt;  // truncated
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        break;
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

std::optional<std::string> decompress_brotli(std::string_view compressed, std::size_t size) {
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;
  std::string result(size, '\0');
  std::size_t available_in = compressed.size();
  const auto* next_in = reinterpret_cast<const std::uint8_t*>(compressed.data());
  std::size_t available_out = size;
  auto* next_out = reinterpret_cast<std::uint8_t*>(result.data());
  // One call: the whole stream must end exactly at the recorded size and use every byte.
  if (BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out,
                                    &next_out, nullptr) != BROTLI_DECODER_RESULT_SUCCESS ||
      available_in != 0 || available_out != 0)
    return std::nullopt;
  return result;
}

const AssetEntry* AssetStore::find(std::string_view key) const {
  if (table_.entries.empty() || table_.displacements.empty()) return nullptr;
  const std::size_t slot =
      perfect_hash_slot(key, table_.seed, table_.displacements, table_.entries.size());
  const AssetEntry& candidate = table_.entries[slot];
  return candidate.key == key ? &candidate : nullptr;
}

std::optional<std::string> AssetStore::get(std::string_view key) const {
  const AssetEntry* entry = find(key);
  if (entry == nullptr) return std::nullopt;
  // An empty file records 0 too; its stream is still checked by the streaming decode.
  if (entry->decoded_size > 0) return decompress_brotli(entry->compressed, entry->decoded_size);
  return decompress_brotli(entry->compressed);
}

}  // namespace orvia::assets
