#include "capture/png_encoder.h"

#include <png.h>

#include <climits>
#include <cstring>
#include <string>

namespace orvia::capture {

Result<std::vector<std::uint8_t>> encode_png_rgba(const std::uint8_t* pixels, std::uint32_t width,
                                                  std::uint32_t height, std::size_t row_stride) {
  if (width == 0 || height == 0) return Error{"cannot encode an empty image as PNG"};
  if (width > INT_MAX / 4 || row_stride > static_cast<std::size_t>(INT_MAX))
    return Error{"image too wide for PNG encoding"};

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  // The commands encode on the main thread and the page reads the image once: speed over
  // size (about five times faster for a whole monitor).
  image.flags = PNG_IMAGE_FLAG_FAST;

  // One pass into a buffer of the largest possible size, then cut to what was written.
  std::vector<std::uint8_t> png(PNG_IMAGE_PNG_SIZE_MAX(image));
  png_alloc_size_t size = png.size();
  const bool ok = png_image_write_to_memory(&image, png.data(), &size, 0, pixels,
                                            static_cast<png_int_32>(row_stride), nullptr) != 0;
  std::string message = image.message;
  png_image_free(&image);
  if (!ok) return Error{message.empty() ? "PNG encoding failed" : message};
  png.resize(size);
  return png;
}

}  // namespace orvia::capture
