/*
 * Builds and queries a perfect hash with exactly as many slots as keys. The builder tries seeds in
 * turn; for each it groups the keys into buckets and searches for a displacement pair that sends a
 * whole bucket to free slots. A lookup repeats the same hashing with the stored seed and pair.
 * Changing hash_key, slot_of or the bucket choice therefore invalidates tables that were generated
 * earlier.
 */
#include "assets/perfect_hash.h"

#include <algorithm>
#include <numeric>

namespace orvia::assets {
namespace {

// Five keys per bucket on average keeps the displacement list short while every bucket
// still finds free slots quickly.
constexpr std::size_t kKeysPerBucket = 5;
constexpr int kSeedAttempts = 1000;

// Each step can be undone, so different inputs give different outputs.
std::uint64_t mix64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::size_t bucket_count(std::size_t key_count) {
  // Rounds up: 11 keys give (11 + 4) / 5 = 3 buckets.
  return (key_count + kKeysPerBucket - 1) / kKeysPerBucket;
}

std::uint32_t slot_of(const KeyHashes& h, const Displacement& d, std::size_t slot_count) {
  // d2 shifts all keys of a bucket alike, while d1 changes their spacing through f1. With f1 = 3,
  // f2 = 4, d1 = 2, d2 = 5 and 7 slots, the sum is 15 and the slot 1.
  const std::uint32_t mixed = d.d2 + h.f1 * d.d1 + h.f2;  // wraps on purpose
  return static_cast<std::uint32_t>(mixed % slot_count);
}

// Tries to place every bucket for one seed; fills `out` on success.
bool try_seed(std::span<const std::string_view> keys, std::uint64_t seed, PerfectHash& out) {
  const std::size_t n = keys.size();
  const std::size_t buckets = bucket_count(n);
  std::vector<KeyHashes> hashes;
  hashes.reserve(n);
  for (std::string_view key : keys) hashes.push_back(hash_key(key, seed));

  std::vector<std::vector<std::size_t>> members(buckets);
  for (std::size_t i = 0; i < n; ++i) members[hashes[i].g % buckets].push_back(i);
  std::vector<std::size_t> order(buckets);
  std::iota(order.begin(), order.end(), 0);
  // Largest buckets first, while most slots are still free.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return members[a].size() > members[b].size();
  });

  constexpr auto kFree = static_cast<std::size_t>(-1);
  std::vector<std::size_t> slot_to_key(n, kFree);
  std::vector<Displacement> displacements(buckets, Displacement{0, 0});
  std::vector<std::uint32_t> trial(n, 0);  // slot marks of the current candidate pair
  std::uint32_t generation = 0;
  std::vector<std::uint32_t> candidate_slots;

  for (std::size_t bucket : order) {
    const auto& keys_in_bucket = members[bucket];
    // Keeps the pair {0, 0}. An unknown key that lands in this bucket still gets a valid slot, and
    // the caller's comparison rejects it.
    if (keys_in_bucket.empty()) continue;
    bool placed = false;
    for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
      for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
        // A new number makes all earlier marks stale without clearing trial. Counting starts at 1,
        // so the initial zeros do not match.
        ++generation;
        candidate_slots.clear();
        bool fits = true;
        for (std::size_t key : keys_in_bucket) {
          const std::uint32_t slot = slot_of(hashes[key], {d1, d2}, n);
          // The slot may be held by a bucket placed earlier or by another key of this bucket under
          // the same pair.
          if (slot_to_key[slot] != kFree || trial[slot] == generation) {
            fits = false;
            break;
          }
          trial[slot] = generation;
          candidate_slots.push_back(slot);
        }
        if (!fits) continue;
        // Slots are claimed only once the whole bucket fits, so a failed pair leaves nothing to
        // roll back.
        for (std::size_t i = 0; i < keys_in_bucket.size(); ++i)
          slot_to_key[candidate_slots[i]] = keys_in_bucket[i];
        displacements[bucket] = {d1, d2};
        placed = true;
      }
    }
    // One bucket that cannot be placed rejects the seed, and out stays untouched.
    if (!placed) return false;
  }
  out.seed = seed;
  out.displacements = std::move(displacements);
  out.slot_to_key = std::move(slot_to_key);
  return true;
}

}  // namespace

KeyHashes hash_key(std::string_view key, std::uint64_t seed) {
  std::uint64_t h = 0xCBF29CE484222325ULL ^ seed;  // FNV-1a, then a strong finaliser
  // Reading bytes as unsigned keeps hashes of non-ASCII keys equal on platforms where char is
  // signed.
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001B3ULL;
  }
  const std::uint64_t a = mix64(h);
  const std::uint64_t b = mix64(a ^ seed ^ 0x9E3779B97F4A7C15ULL);
  return {static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(a),
          static_cast<std::uint32_t>(b)};
}

std::size_t perfect_hash_slot(std::string_view key, std::uint64_t seed,
                              std::span<const Displacement> displacements, std::size_t slot_count) {
  const KeyHashes h = hash_key(key, seed);
  // Needs at least one displacement, and slot_of a nonzero slot_count; AssetStore::find checks
  // both first.
  const Displacement& d = displacements[h.g % displacements.size()];
  return slot_of(h, d, slot_count);
}

std::optional<PerfectHash> build_perfect_hash(std::span<const std::string_view> keys) {
  if (keys.empty()) return PerfectHash{};
  std::uint64_t state = 0x6F72766961ULL;  // fixed start: reproducible tables
  // Duplicate keys share a slot under every seed, so they exhaust all attempts and end in nullopt.
  for (int attempt = 0; attempt < kSeedAttempts; ++attempt) {
    state += 0x9E3779B97F4A7C15ULL;
    PerfectHash table;
    if (try_seed(keys, mix64(state), table)) return table;
  }
  return std::nullopt;
}

}  // namespace orvia::assets
