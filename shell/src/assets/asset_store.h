// The built web interface, compiled into the program as a read-only table of
// Brotli-compressed files keyed by path ("/index.html", "/assets/x.js").
//
// The table lives in the program's read-only data and is never copied; `get` decodes one
// entry in full on every call (into a string of the size the table records) and caches
// nothing. Immutable, so safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "assets/perfect_hash.h"

namespace orvia::assets {

struct AssetEntry {
  std::string_view key;         // "/" + path inside the assets folder
  std::string_view compressed;  // the whole file as one Brotli stream
  // The file's size once decoded, so that a get is one allocation and one decode.
  std::size_t decoded_size = 0;
};

// What the asset-table generator emits: entries in slot order of the perfect hash.
struct AssetTable {
  std::uint64_t seed = 0;
  std::span<const Displacement> displacements;
  std::span<const AssetEntry> entries;
  // CSP source hashes ("'sha256-…'") of the inline scripts of every HTML file. There are no
  // per-page lists, so every page gets this one.
  std::span<const std::string_view> script_hashes;
};

class AssetStore {
 public:
  explicit AssetStore(const AssetTable& table) : table_(table) {}  // copies only the views

  // The file's bytes, decoded; nothing for an unknown key or a stream that does not decode.
  std::optional<std::string> get(std::string_view key) const;

  // Every key with its compressed bytes, in table order.
  std::span<const AssetEntry> entries() const { return table_.entries; }

 private:
  const AssetEntry* find(std::string_view key) const;

  AssetTable table_;
};

// Decodes one whole Brotli stream through 4,096-byte windows; nothing when it is invalid
// or truncated.
std::optional<std::string> decompress_brotli(std::string_view compressed);

// Decodes one whole Brotli stream that holds exactly `size` bytes, in one call into one
// allocation; nothing when it is invalid, truncated or of another size.
std::optional<std::string> decompress_brotli(std::string_view compressed, std::size_t size);

// The table generated from the web build (an empty one when there was none).
const AssetTable& embedded_asset_table();

}  // namespace orvia::assets
