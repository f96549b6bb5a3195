/*
 * Checks the download rules with tables of input and expected result. Nothing touches the disk:
 * the taken names come from a set that stands for the folder.
 */
#include "platform/download_names.h"

#include <gtest/gtest.h>

#include <set>

namespace orvia::platform {
namespace {

// Covers both kinds of slash, control characters inside a name, and names of which nothing is
// left. The last row shows that the space inside a name stays while those around it go.
TEST(SafeDownloadName, KeepsOnlyAPlainNameInsideTheFolder) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"report.html", "report.html"},
      {"../../.bashrc", "bashrc"},
      {"/etc/passwd", "passwd"},
      {"..\\..\\evil.exe", "evil.exe"},
      {"a\nb\tc.txt", "abc.txt"},
      {"..", "download"},
      {"", "download"},
      {"  chat export.md ", "chat export.md"},
  };
  for (const auto& [suggested, expected] : cases)
    EXPECT_EQ(safe_download_name(suggested), expected) << suggested;
}

TEST(DownloadAllowed, OnlyMainsOwnOrConfirmedEnginePageOfItsOwnOrigin) {
  // The version macro is a string literal, joined to the address when compiled, so the page
  // carries the version of the build under test.
  constexpr std::string_view kEngine = "http://127.0.0.1:7878/?desktop=1&v=" ORVIA_VERSION;
  struct Case {
    std::string_view label, page, source;
    bool confirmed, allowed;
  };
  // The refused rows mostly differ from an allowed one in a single point. The last row, for
  // example, has a page and source of one origin and a confirmed engine, so the label alone
  // refuses it.
  const Case cases[] = {
      {"main", kEngine, "blob:http://127.0.0.1:7878/0f1e", true, true},
      {"main", "orvia://app/index.html", "blob:orvia://app/0f1e", false, true},
      {"main", kEngine, "http://127.0.0.1:7878/api/export", true, true},
      {"main", kEngine, "blob:http://127.0.0.1:7878/0f1e", false, false},  // engine not ours
      {"main", kEngine, "blob:null/0f1e", true, false},                    // a sandboxed report
      {"main", kEngine, "data:text/plain,x", true, false},
      {"main", kEngine, "https://example.com/file.zip", true, false},
      {"main", "https://example.com/", "blob:https://example.com/1", true, false},
      {"region", "orvia://app/region.html", "blob:orvia://app/1", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(download_allowed(c.label, c.page, c.source, c.confirmed), c.allowed)
        << c.label << " " << c.page << " " << c.source;
}

TEST(UniqueDownloadPath, NumbersTakenNames) {
  // With the plain name and "(1)" taken, the search has to go on to "(2)". "notes" has no dot, so
  // its number goes at the very end.
  const std::set<std::filesystem::path> taken = {"/d/report.html", "/d/report (1).html",
                                                 "/d/notes"};
  const auto exists = [&](const std::filesystem::path& p) { return taken.contains(p); };
  EXPECT_EQ(unique_download_path("/d", "report.html", exists), "/d/report (2).html");
  EXPECT_EQ(unique_download_path("/d", "notes", exists), "/d/notes (1)");
  EXPECT_EQ(unique_download_path("/d", "new.csv", exists), "/d/new.csv");
}

}  // namespace
}  // namespace orvia::platform
