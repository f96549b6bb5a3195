// Whether OpenGL on this display draws in software (virtual machines, remote sessions,
// Xvfb). WebKit's compositing on a software rasterizer costs more than it saves, so the
// web views then draw without it. `gl_renderer` is main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvia::platform {

// True for the renderer names of Mesa's and others' software rasterizers ("llvmpipe (LLVM
// 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "SwiftShader …").
bool is_software_renderer(std::string_view renderer);

// Whether the folder of DRM device nodes (normally /dev/dri) holds a GPU node ("card…" or
// "renderD…"). Without one, OpenGL can only draw in software, and nothing needs to be loaded
// to know it.
bool has_render_device(const std::filesystem::path& dri_folder);

// The GL_RENDERER text of a context made for a scratch window of the display (never shown,
// so the program's windows keep their own drawing); empty when OpenGL is not available.
std::string gl_renderer();

}  // namespace orvia::platform
