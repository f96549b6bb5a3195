/*
 * Checks the naming and device-node rules without OpenGL or a GPU: renderer names come from a
 * table, and a temporary folder takes the place of the device folder.
 */
#include "platform/gl_renderer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orvia::platform {
namespace {

// Creates an empty file.
void touch(const std::filesystem::path& path) { std::ofstream file(path); }

TEST(SoftwareRenderer, TellsRasterizersFromGpus) {
  // The last row mentions LLVM although it is a GPU, so a match on "llvm" alone would fail here.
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

TEST(RenderDevice, FoundOnlyAmongGpuNodes) {
  const auto folder =
      std::filesystem::temp_directory_path() /
      ("orvia-dri-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Clears what an interrupted run may have left, since the first expectation needs the folder to
  // be missing.
  std::filesystem::remove_all(folder);
  EXPECT_FALSE(has_render_device(folder)) << "a missing folder holds no device";

  std::filesystem::create_directories(folder / "by-path");
  touch(folder / "README");
  EXPECT_FALSE(has_render_device(folder)) << "neither a subfolder nor another file is a device";

  // Each node is removed before the next one is made, so each must be enough by itself.
  for (const char* node : {"renderD128", "card0"}) {
    touch(folder / node);
    EXPECT_TRUE(has_render_device(folder)) << node;
    std::filesystem::remove(folder / node);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orvia::platform
