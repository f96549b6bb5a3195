/*
 * Builds perfect hash tables over generated paths and checks that looking up each key leads back
 * to that key, and that building twice gives the same result. The keys are views into `owned`,
 * which therefore has to outlive them.
 */
#include "assets/perfect_hash.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orvia::assets {
namespace {

std::vector<std::string> asset_like_keys(std::size_t count) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < count; ++i)
    keys.push_back("/assets/file-" + std::to_string(i) + ".woff2");
  return keys;
}

TEST(PerfectHash, EveryKeyGetsItsOwnSlot) {
  for (std::size_t count : {1u, 2u, 7u, 104u, 1000u}) {
    const std::vector<std::string> owned = asset_like_keys(count);
    const std::vector<std::string_view> keys(owned.begin(), owned.end());
    const auto table = build_perfect_hash(keys);
    ASSERT_TRUE(table) << count;
    // One displacement for each started group of five keys: 1 key gives 1, 7 give 2 and 104 give
    // 21.
    EXPECT_EQ(table->displacements.size(), (count + 4) / 5) << count;
    ASSERT_EQ(table->slot_to_key.size(), count);
    // The set drops duplicates, so it reaches `count` only when no key index fills two slots.
    std::set<std::size_t> placed(table->slot_to_key.begin(), table->slot_to_key.end());
    EXPECT_EQ(placed.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t slot = perfect_hash_slot(keys[i], table->seed, table->displacements, count);
      EXPECT_EQ(table->slot_to_key[slot], i) << keys[i];
    }
  }
}

TEST(PerfectHash, SameKeysGiveTheSameTable) {
  const std::vector<std::string> owned = asset_like_keys(104);
  const std::vector<std::string_view> keys(owned.begin(), owned.end());
  const auto first = build_perfect_hash(keys);
  const auto second = build_perfect_hash(keys);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->seed, second->seed);
  EXPECT_EQ(first->slot_to_key, second->slot_to_key);
}

}  // namespace
}  // namespace orvia::assets
