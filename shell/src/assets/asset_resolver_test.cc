/*
 * Checks path normalisation, the lookup order and the MIME table separately. The resolver tests
 * run against small in-memory tables, so their results do not depend on the embedded web build.
 */
#include "assets/asset_resolver.h"

#include <gtest/gtest.h>

#include "assets/asset_table_fixture.h"

namespace orvia::assets {
namespace {

TEST(RequestPathToKey, DecodesAndNormalises) {
  // Covers empty and repeated slashes, a missing leading slash, encoded slashes in either letter
  // case, and percent signs that are not valid escapes and so must survive unchanged.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"//", "/index.html"},
      {"/index.html", "/index.html"},
      {"assets/x.js", "/assets/x.js"},
      {"//assets//x.js", "/assets/x.js"},
      {"/guide/", "/guide"},
      {"/a%20b.png", "/a b.png"},
      {"/%2Fassets%2fx.js", "/assets/x.js"},
      {"/100%.png", "/100%.png"},
      {"/bad%zz.png", "/bad%zz.png"},
      {"/%", "/%"},
  };
  for (const auto& [path, key] : cases) EXPECT_EQ(request_path_to_key(path), key) << path;
}

class ResolveAsset : public ::testing::Test {
 protected:
  // Must be declared before store_: members are built in this order and destroyed in reverse, and
  // the store holds views into the strings this fixture owns.
  AssetTableFixture fixture_{{
      {"/index.html", "entry page"},
      {"/docs.html", "docs page"},
      {"/guide/index.html", "guide page"},
      {"/assets/app b.js", "script"},
      {"/assets/site.css", "styles"},
  }};
  AssetStore store_{fixture_.table()};
};

TEST_F(ResolveAsset, TriesPathThenHtmlThenIndexThenEntryPage) {
  // "/docs" matches on the second candidate and "/guide" on the third. "/settings" and the missing
  // script match none and get the entry page.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/", "/index.html"},
      {"/index.html", "/index.html"},
      {"/assets/site.css", "/assets/site.css"},
      {"/assets/app%20b.js", "/assets/app b.js"},
      {"/docs", "/docs.html"},
      {"/guide", "/guide/index.html"},
      {"/guide/", "/guide/index.html"},
      {"/settings", "/index.html"},
      {"/assets/missing.js", "/index.html"},
  };
  for (const auto& [request, key] : cases) {
    const auto served = resolve_asset(store_, request);
    // Stops the test here on nullopt, since the next lines dereference the result.
    ASSERT_TRUE(served) << request;
    EXPECT_EQ(served->path, key) << request;
    EXPECT_EQ(served->body, store_.get(key)) << request;
    EXPECT_EQ(served->mime_type, mime_type_for(key)) << request;
  }
}

TEST(ResolveAssetWithoutEntryPage, IsNotFound) {
  // The second list is stored uncompressed, so "/broken.js" is a known key whose stream cannot be
  // decoded.
  AssetTableFixture fixture({{"/assets/site.css", "styles"}}, {{"/broken.js", "not brotli"}});
  AssetStore store(fixture.table());
  EXPECT_TRUE(resolve_asset(store, "/assets/site.css"));
  // With no "/index.html" in the table, the final fallback fails as well and the result is
  // nullopt.
  EXPECT_FALSE(resolve_asset(store, "/"));
  EXPECT_FALSE(resolve_asset(store, "/broken.js")) << "an undecodable entry counts as missing";
  EXPECT_FALSE(resolve_asset(AssetStore(AssetTable{}), "/index.html"));
}

TEST(MimeTypeFor, ByExtensionIgnoringCase) {
  // The last dot decides, so ".js.map" counts as ".map". A name without a dot gets the default
  // type, even inside a folder that has one.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/index.html", "text/html"},
      {"/assets/index-C8nYUoNu.js", "text/javascript"},
      {"/assets/index-C8nYUoNu.js.map", "application/json"},
      {"/assets/index-CJ141PaC.css", "text/css"},
      {"/assets/inter-latin-400-normal-C38fXH4l.woff2", "font/woff2"},
      {"/assets/inter-latin-400-normal-C38fXH4l.woff", "font/woff"},
      {"/LOGO.PNG", "image/png"},
      {"/icon.svg", "image/svg+xml"},
      {"/LICENSE", "application/octet-stream"},
      {"/v1.2/LICENSE", "application/octet-stream"},
  };
  for (const auto& [key, type] : cases) EXPECT_EQ(mime_type_for(key), type) << key;
}

}  // namespace
}  // namespace orvia::assets
