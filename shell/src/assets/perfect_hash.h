// A static perfect-hash table over a fixed set of string keys: one 64-bit seed and one
// displacement pair per bucket place every key in its own slot, so a lookup hashes the
// key once and compares it with a single candidate.
//
// `build_perfect_hash` runs at build time (the asset-table generator) and in tests;
// `perfect_hash_slot` is what the program runs for every lookup. Both must agree on
// `hash_key`, which is why they live together.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace orvia::assets {

struct Displacement {
  std::uint32_t d1;
  std::uint32_t d2;
};

struct KeyHashes {
  std::uint32_t g;   // picks the bucket
  std::uint32_t f1;  // scaled by the bucket's d1
  std::uint32_t f2;
};

KeyHashes hash_key(std::string_view key, std::uint64_t seed);

// The slot that `key` occupies if it is one of the table's keys; the caller compares the
// key stored in that slot. `slot_count` is the number of keys.
std::size_t perfect_hash_slot(std::string_view key, std::uint64_t seed,
                              std::span<const Displacement> displacements, std::size_t slot_count);

struct PerfectHash {
  std::uint64_t seed = 0;
  std::vector<Displacement> displacements;
  // slot_to_key[slot] is the index (into the builder's input) of the key in that slot.
  std::vector<std::size_t> slot_to_key;
};

// Builds the table for `keys`, which must be distinct. Deterministic: the same keys give
// the same table. Nothing when no seed of the tried sequence works (not seen in practice).
std::optional<PerfectHash> build_perfect_hash(std::span<const std::string_view> keys);

}  // namespace orvia::assets
