/*
 * Checks the conversion to RGBA on two hand-made 2x2 images, so no display is needed: one takes
 * the direct copy of 32-bit pixels, the other goes through the colour masks.
 */
#include "platform/screen_x11.h"

#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace orvia::platform {
namespace {

// A 2x2 ZPixmap image over `data` with the given pixel layout.
XImage image_over(std::vector<char>& data, int depth, int bits_per_pixel, int byte_order,
                  unsigned long red, unsigned long green, unsigned long blue, int bytes_per_line) {
  XImage image;
  std::memset(&image, 0, sizeof image);
  image.width = 2;
  image.height = 2;
  image.format = ZPixmap;
  image.data = data.data();
  image.byte_order = byte_order;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = byte_order;
  image.bitmap_pad = 32;
  image.depth = depth;
  image.bits_per_pixel = bits_per_pixel;
  image.bytes_per_line = bytes_per_line;
  image.red_mask = red;
  image.green_mask = green;
  image.blue_mask = blue;
  // Comes after the layout fields, which XInitImage checks before it sets the functions XGetPixel
  // calls through. The image only borrows `data`, so the vector must outlive it.
  EXPECT_NE(XInitImage(&image), 0);
  return image;
}

TEST(RgbaFromXImage, ReadsTheRootWindowsPixelLayouts) {
  // 32-bit pixels, little-endian, rows padded to 12 bytes: B, G, R, pad.
  std::vector<char> wide = {10, 20, 30, 0, 40, 50, 60, 0, 9, 9, 9, 9,  //
                            70, 80, 90, 0, 1,  2,  3,  0, 9, 9, 9, 9};
  // The 9s are row padding: they would show up in the second row if rows were taken as 8 bytes
  // long.
  const CapturedFrame usual =
      rgba_from_ximage(image_over(wide, 24, 32, LSBFirst, 0xff0000, 0x00ff00, 0x0000ff, 12));
  EXPECT_EQ(usual.width, 2u);
  EXPECT_EQ(usual.height, 2u);
  EXPECT_EQ(usual.rgba, (std::vector<std::uint8_t>{30, 20, 10, 255, 60, 50, 40, 255, 90, 80, 70,
                                                   255, 3, 2, 1, 255}));

  // 16-bit 5-6-5 pixels: white, pure red / pure green, black.
  std::vector<char> narrow(8);
  const std::uint16_t pixels[] = {0xffff, 0xf800, 0x07e0, 0x0000};
  std::memcpy(narrow.data(), pixels, sizeof pixels);
  // The 16-bit pixels miss the direct path. White has 31, 63 and 31 in its channels, and each
  // scales to 255; the 4-byte rows have no padding.
  const CapturedFrame packed =
      rgba_from_ximage(image_over(narrow, 16, 16, LSBFirst, 0xf800, 0x07e0, 0x001f, 4));
  EXPECT_EQ(packed.rgba, (std::vector<std::uint8_t>{255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0,
                                                    255, 0, 0, 0, 255}));
}

}  // namespace
}  // namespace orvia::platform
