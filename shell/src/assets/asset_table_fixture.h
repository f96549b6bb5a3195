// Test fixture: an in-memory asset table built the way the generator builds the real one.
#pragma once

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "assets/asset_store.h"
#include "assets/perfect_hash.h"

namespace orvia::assets {

inline std::string brotli_compress(std::string_view data) {
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size()) + 16;
  std::string out(size, '\0');
  const bool ok = BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                                        reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                                        reinterpret_cast<std::uint8_t*>(out.data()));
  EXPECT_TRUE(ok);
  out.resize(size);
  return out;
}

// Owns the keys and compressed bytes that its AssetTable points into.
class AssetTableFixture {
 public:
  // `files`: key and file content; `raw` entries are stored as given, not compressed.
  explicit AssetTableFixture(std::vector<std::pair<std::string, std::string>> files,
                             std::vector<std::pair<std::string, std::string>> raw = {}) {
    for (auto& file : files)
      add(std::move(file.first), brotli_compress(file.second), file.second.size());
    for (auto& entry : raw) add(std::move(entry.first), std::move(entry.second), 0);
    std::vector<std::string_view> keys(keys_.begin(), keys_.end());
    auto hash = build_perfect_hash(keys);
    EXPECT_TRUE(hash);
    displacements_ = hash->displacements;
    for (std::size_t index : hash->slot_to_key)
      entries_.push_back({keys_[index], data_[index], sizes_[index]});
    table_.seed = hash->seed;
    table_.displacements = displacements_;
    table_.entries = entries_;
  }

  const AssetTable& table() const { return table_; }

 private:
  void add(std::string key, std::string compressed, std::size_t decoded_size) {
    keys_.push_back(std::move(key));
    data_.push_back(std::move(compressed));
    sizes_.push_back(decoded_size);
  }

  std::deque<std::string> keys_;  // deque: views into it stay valid as it grows
  std::deque<std::string> data_;
  std::vector<std::size_t> sizes_;
  std::vector<Displacement> displacements_;
  std::vector<AssetEntry> entries_;
  AssetTable table_;
};

}  // namespace orvia::assets
