#include "platform/gl_renderer.h"

#include <gtest/gtest.h>

namespace orvia::platform {
namespace {

TEST(SoftwareRenderer, TellsRasterizersFromGpus) {
  const std::pair<std::string_view, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3070/PCIe/SSE2", false},
      {"AMD Radeon RX 6800 (radeonsi, navi21, LLVM 15.0.6, DRM 3.49)", false},
  };
  for (const auto& [renderer, software] : cases)
    EXPECT_EQ(is_software_renderer(renderer), software) << renderer;
}

}  // namespace
}  // namespace orvia::platform
