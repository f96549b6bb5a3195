// The rectangle that the region page sends with `crop_captured_region`, in pixels of the
// captured frame with the origin at its top-left corner. Read from either JSON form
// {"x", "y", "w", "h"} or [x, y, w, h]; the error texts are what the bridge reports as the
// argument error of `rect`.
#pragma once

#include <cstdint>

#include "core/result.h"
#include "bridge/json.h"

namespace orvia::capture {

struct ScreenRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t w = 0;
  std::uint32_t h = 0;

  bool operator==(const ScreenRect&) const = default;
};

// The object form: all four keys required (the first missing one of x, y, w, h is named),
// other keys ignored.
Result<ScreenRect> read_screen_rect_object(const bridge::Json& object);

// The array form: exactly four numbers in the order x, y, w, h.
Result<ScreenRect> read_screen_rect_array(const bridge::Json& array);

// Either form; any other JSON type is an invalid-type error expecting "struct ScreenRect".
Result<ScreenRect> deserialize_screen_rect_arg(const bridge::Json& value);

}  // namespace orvia::capture
