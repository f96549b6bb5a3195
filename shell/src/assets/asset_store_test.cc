/*
 * Tests the store at three levels: lookups and decoding over in-memory tables, the sized decode on
 * its own, and the table compiled into the binary against the web build on disk. The fixture
 * records real sizes for compressed files and 0 for raw entries, so both decode paths behind get
 * are exercised.
 */
#include "assets/asset_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "assets/asset_resolver.h"
#include "assets/asset_table_fixture.h"
#include "script_hashes.h"

namespace orvia::assets {
namespace {

// Larger than the 4,096-byte windows many times over and not trivially compressible.
std::string large_text() {
  std::string text;
  // The multiplier scatters the numbers so neighbouring lines differ: they start 0, 7919, 15838,
  // and i = 13 gives 102947 % 100003 = 2944.
  for (int i = 0; text.size() < 200'000; ++i)
    text += "line " + std::to_string(i * 7919 % 100'003) + "\n";
  return text;
}

TEST(AssetStore, GetDecodesEachEntryInFull) {
  const std::string big = large_text();
  // The empty file has a recorded size of 0, so it takes the streaming decode, while the other two
  // take the sized one.
  AssetTableFixture fixture(
      {{"/index.html", "<!doctype html>"}, {"/assets/big.js", big}, {"/empty.txt", ""}});
  AssetStore store(fixture.table());
  EXPECT_EQ(store.get("/index.html"), "<!doctype html>");
  EXPECT_EQ(store.get("/assets/big.js"), big);
  EXPECT_EQ(store.get("/assets/big.js"), big) << "a second get decodes again";
  EXPECT_EQ(store.get("/empty.txt"), "");
}

TEST(AssetStore, UnknownKeysAndUndecodableStreamsGiveNothing) {
  const std::string whole = brotli_compress(large_text());
  // Raw entries record size 0 and therefore reach the streaming decode. "/zero.js" has no bytes at
  // all, which counts as truncated, unlike an empty file, whose compressed stream is not empty.
  AssetTableFixture fixture({{"/index.html", "page"}},
                            {{"/garbage.js", "not a brotli stream at all"},
                             {"/truncated.js", whole.substr(0, whole.size() / 2)},
                             {"/trailing.js", brotli_compress("x") + "junk"},
                             {"/zero.js", ""}});
  AssetStore store(fixture.table());
  // The first four are absent keys. The hash still gives each of them a slot, and only the
  // comparison with the key stored there rejects them, so case and the leading slash matter.
  for (const char* key : {"/missing.js", "index.html", "/INDEX.HTML", "", "/garbage.js",
                          "/truncated.js", "/trailing.js", "/zero.js"}) {
    EXPECT_EQ(store.get(key), std::nullopt) << key;
  }
}

TEST(AssetStore, ASizedDecodeTakesOnlyAWholeStreamOfThatSize) {
  const std::string big = large_text();
  const std::string whole = brotli_compress(big);
  EXPECT_EQ(decompress_brotli(whole, big.size()), big);
  // One byte too few leaves no room for the end of the output, one too many leaves a byte
  // unfilled, and "junk" leaves four input bytes unread.
  for (const auto& [compressed, size] : std::vector<std::pair<std::string, std::size_t>>{
           {whole, big.size() - 1},
           {whole, big.size() + 1},
           {whole.substr(0, whole.size() / 2), big.size()},
           {whole + "junk", big.size()},
           {"not a brotli stream at all", 10}})
    EXPECT_EQ(decompress_brotli(compressed, size), std::nullopt) << size;
}

TEST(AssetStore, EmptyTableHasNothing) {
  // The lookup must return before hashing, because an empty table would mean a modulo by zero.
  AssetStore store(AssetTable{});
  EXPECT_EQ(store.get("/index.html"), std::nullopt);
  EXPECT_TRUE(store.entries().empty());
}

TEST(AssetStore, IterateGivesEveryKeyWithItsCompressedBytes) {
  AssetTableFixture fixture({{"/a.css", "a"}, {"/b.js", "b"}, {"/c/d.png", "d"}});
  AssetStore store(fixture.table());
  std::set<std::string_view> keys;
  for (const AssetEntry& entry : store.entries()) {
    keys.insert(entry.key);
    // Each file is one byte long, so get uses the sized decode here and the two decoders are
    // checked against each other.
    EXPECT_EQ(decompress_brotli(entry.compressed), store.get(entry.key));
  }
  EXPECT_EQ(keys, (std::set<std::string_view>{"/a.css", "/b.js", "/c/d.png"}));
}

std::string read_file(const std::filesystem::path& path) {
  // Binary mode prevents newline translation, which would break the byte-for-byte comparison on
  // Windows.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The table compiled into this binary holds the web build byte for byte.
TEST(EmbeddedAssets, ServeEveryFileOfTheWebBuild) {
  const std::filesystem::path dist = ORVIA_WEB_DIST;
  if (!std::filesystem::is_directory(dist)) GTEST_SKIP() << "no web build at " << dist;
  AssetStore store(embedded_asset_table());
  std::size_t files = 0;
  std::set<std::string> expected_hashes;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    // generic_string gives "/" separators on every platform, as the table's keys need.
    const std::string key = "/" + entry.path().lexically_relative(dist).generic_string();
    const std::string content = read_file(entry.path());
    EXPECT_EQ(store.get(key), content) << key;
    if (key.ends_with(".html")) {
      for (std::string_view script : tools::inline_scripts(content))
        expected_hashes.insert(tools::csp_source_hash(script));
    }
  }
  // Each file was looked up under its own key above, so equal counts also rule out entries that
  // have no file on disk.
  EXPECT_EQ(store.entries().size(), files);
  const auto& hashes = embedded_asset_table().script_hashes;
  // Compared as sets, so order and scripts repeated across pages do not matter.
  EXPECT_EQ(std::set<std::string>(hashes.begin(), hashes.end()), expected_hashes);

  const auto root = serve_embedded("/");
  const auto index = serve_embedded("/index.html");
  // Relies on the web build having no file that "/settings" could match, directly or through the
  // two suffixes.
  const auto unknown = serve_embedded("/settings");
  ASSERT_TRUE(root && index && unknown);
  EXPECT_EQ(root->body, read_file(dist / "index.html"));
  EXPECT_EQ(index->body, root->body);
  EXPECT_EQ(unknown->body, root->body);
  EXPECT_EQ(index->mime_type, "text/html");
}

}  // namespace
}  // namespace orvia::assets
