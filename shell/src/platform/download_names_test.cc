#include "platform/download_names.h"

#include <gtest/gtest.h>

#include <set>

namespace orvia::platform {
namespace {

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

TEST(UniqueDownloadPath, NumbersTakenNames) {
  const std::set<std::filesystem::path> taken = {"/d/report.html", "/d/report (1).html",
                                                 "/d/notes"};
  const auto exists = [&](const std::filesystem::path& p) { return taken.contains(p); };
  EXPECT_EQ(unique_download_path("/d", "report.html", exists), "/d/report (2).html");
  EXPECT_EQ(unique_download_path("/d", "notes", exists), "/d/notes (1)");
  EXPECT_EQ(unique_download_path("/d", "new.csv", exists), "/d/new.csv");
}

}  // namespace
}  // namespace orvia::platform
