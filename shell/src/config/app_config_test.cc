/*
 * Builds the packaged configuration once and compares it with literal values, accepting either
 * form of the release channel, since that depends on how the build was set up.
 */
#include "config/app_config.h"

#include <gtest/gtest.h>

#include "core/utf8.h"

namespace orvia::config {
namespace {

TEST(AppContext, HoldsTheConfiguredWindowPackageAndUpdater) {
  const auto built = app_context();
  // Stops here on failure, because the next line takes the value out of the result.
  ASSERT_TRUE(built.ok()) << built.error();
  const AppContext& c = built.value();
  EXPECT_EQ(c.identity.identifier, "dev.orvia");
  EXPECT_EQ(c.main_window.label, "main");
  EXPECT_EQ(c.main_window.title, "orvia");
  EXPECT_EQ(c.main_window.url, "index.html");
  EXPECT_EQ(std::pair(c.main_window.width, c.main_window.height), std::pair(1280, 800));
  EXPECT_EQ(std::pair(c.main_window.min_width, c.main_window.min_height), std::pair(960, 600));
  EXPECT_FALSE(c.main_window.drag_drop_enabled);
  // One version, the project's: a build of another one reports that.
  EXPECT_EQ(c.identity.version, ORVIA_VERSION);
  // Building the context already parsed this same text, so the value is present here.
  EXPECT_EQ(c.package.version, parse_semver(ORVIA_VERSION).value());
  EXPECT_EQ(c.package.description, "ORVIA is your smart SAP Companion");

  // With the build's release channel one endpoint and its key; without it, neither.
  const auto& endpoints = c.updater.at("endpoints");
  const std::string pubkey = c.updater.at("pubkey");
  if (endpoints.empty()) {
    EXPECT_EQ(pubkey, "");
  } else {
    // Must be fatal: the next line indexes the first endpoint.
    ASSERT_EQ(endpoints.size(), 1u);
    const std::string endpoint = endpoints[0];
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(endpoint.rfind("https://", 0), 0u);
    EXPECT_TRUE(endpoint.ends_with("/main/latest.json"));
    EXPECT_EQ(pubkey.size(), 152u);
  }
  EXPECT_EQ(c.updater.at("windows").at("installMode"), "passive");

  ASSERT_NE(c.default_window_icon, nullptr);
  EXPECT_EQ(c.default_window_icon->rgba.size(), 4096u);
  // Byte 3 is the alpha of the top left pixel.
  EXPECT_EQ(c.default_window_icon->rgba[3], 0);  // rounded corner is transparent
  // Alpha of the pixel at column 16, row 16: (16 * 32 + 16) * 4 + 3 = 2115, inside the opaque
  // tile.
  EXPECT_EQ(c.default_window_icon->rgba[(16 * 32 + 16) * 4 + 3], 255);
}

}  // namespace
}  // namespace orvia::config
