/*
 * Turns the JSON argument `rect` into four checked 32-bit numbers, or into the text of the first
 * error met. The entry point picks the object or the array reader by the JSON type; both walk the
 * same field list and pass each value with its index to one field reader, which chooses the range
 * and the member to fill. The tests compare the error texts word for word.
 */
#include "capture/screen_rect.h"

#include <array>
#include <limits>
#include <optional>
#include <string>

namespace orvia::capture {
namespace {

using bridge::Json;

constexpr std::string_view kExpectedStruct = "struct ScreenRect";
// The index in this list is also the `field` number that `read_field` switches on: 0 and 1 are
// signed, 2 and 3 unsigned. Reordering the names needs the same change there.
constexpr std::array<std::string_view, 4> kFields{"x", "y", "w", "h"};

// How an unexpected JSON value is named in errors: "integer `-1`", "string \"a\"", …
std::string describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "boolean `" + value.dump() + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case Json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    case Json::value_t::string:
      return "string " + value.dump();
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    default:
      return "bytes";
  }
}

Error invalid_type(const Json& value, std::string_view expected) {
  return Error{"invalid type: " + describe(value) + ", expected " + std::string(expected)};
}

// One field: x and y are signed 32-bit, w and h unsigned 32-bit integers.
std::optional<Error> read_field(const Json& value, std::size_t field, ScreenRect& rect) {
  const bool is_signed = field < 2;
  const std::string_view expected = is_signed ? "i32" : "u32";
  // The parser keeps 1.0 as a float, so it is refused like 1.5. That is a type error, while an
  // integer out of range is a value error.
  if (!value.is_number_integer()) return invalid_type(value, expected);
  const std::int64_t low = is_signed ? std::numeric_limits<std::int32_t>::min() : 0;
  const std::int64_t high = is_signed ? std::numeric_limits<std::int32_t>::max()
                                      : std::numeric_limits<std::uint32_t>::max();
  // Non-negative integers are parsed as unsigned and compared as such, so one past the int64 range
  // is not turned into a negative number first. 4294967296 fails for `w` against 4294967295; -1
  // takes the signed branch and fails against the low bound 0.
  const bool fits = value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(high)
                        : value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= high;
  if (!fits)
    return Error{"invalid value: " + describe(value) + ", expected " + std::string(expected)};
  switch (field) {
    case 0:
      rect.x = value.get<std::int32_t>();
      break;
    case 1:
      rect.y = value.get<std::int32_t>();
      break;
    case 2:
      rect.w = value.get<std::uint32_t>();
      break;
    default:
      rect.h = value.get<std::uint32_t>();
      break;
  }
  return std::nullopt;
}

std::string invalid_length(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

}  // namespace

Result<ScreenRect> read_screen_rect_object(const Json& object) {
  ScreenRect rect;
  std::array<bool, 4> present{};
  // The parsed object keeps its keys sorted, not as written; values are checked in the
  // order x, y, w, h (the region page's order), before any missing key is reported.
  for (std::size_t field = 0; field < kFields.size(); ++field) {
    const auto found = object.find(kFields[field]);
    // An absent key is only skipped here: {"y": 0, "w": -1} reports the bad `w`, not the missing
    // `x`.
    if (found == object.end()) continue;
    if (auto error = read_field(*found, field, rect)) return *error;
    present[field] = true;
  }
  for (std::size_t field = 0; field < kFields.size(); ++field) {
    if (!present[field]) return Error{"missing field `" + std::string(kFields[field]) + "`"};
  }
  return rect;
}

Result<ScreenRect> read_screen_rect_array(const Json& array) {
  ScreenRect rect;
  for (std::size_t field = 0; field < kFields.size(); ++field) {
    // Checked element by element, so a bad early value wins over a short array: [1.5] is a type
    // error, [1, 2, 3] gives length 3.
    if (field >= array.size())
      return Error{invalid_length(field, "struct ScreenRect with 4 elements")};
    if (auto error = read_field(array[field], field, rect)) return *error;
  }
  if (array.size() > kFields.size())
    return Error{invalid_length(array.size(), "fewer elements in array")};
  return rect;
}

Result<ScreenRect> deserialize_screen_rect_arg(const Json& value) {
  if (value.is_object()) return read_screen_rect_object(value);
  if (value.is_array()) return read_screen_rect_array(value);
  return invalid_type(value, kExpectedStruct);
}

}  // namespace orvia::capture
