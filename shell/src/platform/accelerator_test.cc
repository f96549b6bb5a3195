#include "platform/accelerator.h"

#include <gtest/gtest.h>

namespace orvia::platform {
namespace {

TEST(ParseAccelerator, ModifiersAndOneKey) {
  const std::pair<std::string_view, Accelerator> cases[] = {
      {"alt+shift+w", {.alt = true, .shift = true, .key = "w"}},
      {"Ctrl+Super+F5", {.control = true, .super = true, .key = "f5"}},
      {"control+a", {.control = true, .key = "a"}},
      {"w", {.key = "w"}},
  };
  for (const auto& [text, expected] : cases) {
    const auto parsed = parse_accelerator(text);
    ASSERT_TRUE(parsed) << text << ": " << parsed.error();
    EXPECT_EQ(parsed.value(), expected) << text;
  }
}

TEST(ParseAccelerator, Refusals) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "shortcut `` has an empty part"},
      {"alt+shift+", "shortcut `alt+shift+` has an empty part"},
      {"hyper+w", "unknown modifier `hyper` in shortcut `hyper+w`"},
  };
  for (const auto& [text, expected] : cases) {
    const auto parsed = parse_accelerator(text);
    ASSERT_FALSE(parsed) << text;
    EXPECT_EQ(parsed.error(), expected);
  }
}

}  // namespace
}  // namespace orvia::platform
