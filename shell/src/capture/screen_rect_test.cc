/*
 * Feeds JSON texts through the parser to `deserialize_screen_rect_arg` and checks the rectangle or
 * the exact error text. Both tests are tables, so a new case is one row, and the JSON text is
 * printed with a failure to tell the rows apart.
 */
#include "capture/screen_rect.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace orvia::capture {
namespace {

TEST(DeserializeScreenRect, ReadsBothForms) {
  // The second row has its keys in reverse order and one extra, and still gives 1, 2, 3, 4. The
  // last row holds the limits of both ranges, with 0 as the lowest `w` or `h`.
  const std::pair<std::string_view, ScreenRect> cases[] = {
      {R"({"x": -10, "y": 0, "w": 100, "h": 100})", {-10, 0, 100, 100}},
      {R"({"h": 4, "w": 3, "y": 2, "x": 1, "label": "ignored"})", {1, 2, 3, 4}},
      {"[10, 10, 8, 8]", {10, 10, 8, 8}},
      {"[-2147483648, 2147483647, 4294967295, 0]", {INT32_MIN, INT32_MAX, UINT32_MAX, 0}},
  };
  for (const auto& [text, expected] : cases) {
    const auto rect = deserialize_screen_rect_arg(bridge::Json::parse(text));
    // The assertion ends the test at a refused row, before `value()` is asked of a result that
    // holds an error.
    ASSERT_TRUE(rect) << text << ": " << rect.error();
    EXPECT_EQ(rect.value(), expected) << text;
  }
}

TEST(DeserializeScreenRect, ArgumentErrors) {
  // Several rows hold two errors to pin down which one is named: with `x` a string and `h` -1 the
  // text is about `x`, and in [0, {}, 1, 10, 99] the map at `y` comes before the surplus fifth
  // element.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"x": 0, "y": 0, "w": 10})", "missing field `h`"},
      {R"({"y": 0, "w": 10})", "missing field `x`"},
      {R"({})", "missing field `x`"},
      {"[1, 2, 3]", "invalid length 3, expected struct ScreenRect with 4 elements"},
      {"[]", "invalid length 0, expected struct ScreenRect with 4 elements"},
      {"[1, 2, 3, 4, 5]", "invalid length 5, expected fewer elements in array"},
      {R"("1,2,3,4")", "invalid type: string \"1,2,3,4\", expected struct ScreenRect"},
      {"7", "invalid type: integer `7`, expected struct ScreenRect"},
      {"null", "invalid type: null, expected struct ScreenRect"},
      {"true", "invalid type: boolean `true`, expected struct ScreenRect"},
      {R"({"x": 0, "y": 0, "w": -1, "h": 10})", "invalid value: integer `-1`, expected u32"},
      {"[0, 0, 10, 4294967296]", "invalid value: integer `4294967296`, expected u32"},
      {"[2147483648, 0, 10, 10]", "invalid value: integer `2147483648`, expected i32"},
      {"[0, -2147483649, 10, 10]", "invalid value: integer `-2147483649`, expected i32"},
      {"[1.5, 0, 10, 10]", "invalid type: floating point `1.5`, expected i32"},
      {R"({"x": "1", "y": 0, "w": 10, "h": 10})", "invalid type: string \"1\", expected i32"},
      {R"({"x": "1", "y": 0, "w": 10, "h": -1})", "invalid type: string \"1\", expected i32"},
      {R"({"y": 0, "w": -1, "h": 10})", "invalid value: integer `-1`, expected u32"},
      {R"({"x": 0, "y": 0, "w": null})", "invalid type: null, expected u32"},
      {"[0, 0, [1], 10]", "invalid type: sequence, expected u32"},
      {"[0, {}, 1, 10, 99]", "invalid type: map, expected i32"},
  };
  for (const auto& [text, expected] : cases) {
    const auto rect = deserialize_screen_rect_arg(bridge::Json::parse(text));
    ASSERT_FALSE(rect) << text;
    EXPECT_EQ(rect.error(), expected) << text;
  }
}

}  // namespace
}  // namespace orvia::capture
