// PNG encoding of RGBA images (8 bits a channel) through libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/result.h"

namespace orvia::capture {

// Encodes `width` x `height` pixels read from `pixels`, whose rows start `row_stride` bytes
// apart (width * 4 for a whole image; more for a region of a larger one). The caller keeps
// width * 4 readable bytes at every row start. Fails with libpng's message.
Result<std::vector<std::uint8_t>> encode_png_rgba(const std::uint8_t* pixels, std::uint32_t width,
                                                  std::uint32_t height, std::size_t row_stride);

}  // namespace orvia::capture
