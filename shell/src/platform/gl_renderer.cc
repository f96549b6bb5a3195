/*
 * Finds out whether OpenGL would draw on a GPU or in software. has_render_device only looks at
 * device nodes, while gl_renderer makes a real context on a scratch window and returns the
 * driver's own name for itself, which is_software_renderer then judges. A failure along the way
 * gives an empty name rather than an error.
 */
#include "platform/gl_renderer.h"

#include <epoxy/gl.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/owned.h"

namespace orvia::platform {
namespace {

std::string context_renderer(GdkWindow* surface) {
  GErrorHolder error;
  const GObjectRef<GdkGLContext> context(gdk_window_create_gl_context(surface, error.out()));
  if (!context || !gdk_gl_context_realize(context.get(), error.out())) return {};
  // glGetString answers only for a current context.
  gdk_gl_context_make_current(context.get());
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Copied while the context is still current, since the text belongs to the driver.
  std::string renderer = name ? name : "";
  gdk_gl_context_clear_current();
  return renderer;
}

}  // namespace

bool is_software_renderer(std::string_view renderer) {
  std::string lower(renderer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Must be in lower case, as they are searched for in the lowered name.
  constexpr std::array<std::string_view, 5> kSoftware = {"llvmpipe", "softpipe", "swrast",
                                                         "software rasterizer", "swiftshader"};
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

bool has_render_device(const std::filesystem::path& dri_folder) {
  std::error_code error;
  // The error_code form does not throw for a missing or unreadable folder; it gives an empty
  // range, and the answer is false.
  for (const auto& entry : std::filesystem::directory_iterator(dri_folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
}

std::string gl_renderer() {
  GtkWidget* scratch = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Realizing creates the GdkWindow that a context needs without putting the window on the screen.
  gtk_widget_realize(scratch);
  std::string renderer;
  if (GdkWindow* surface = gtk_widget_get_window(scratch)) renderer = context_renderer(surface);
  gtk_widget_destroy(scratch);
  return renderer;
}

}  // namespace orvia::platform
