// The program's own pages: scheme `orvia`, host `app`, served from the embedded asset store.
#pragma once

#include <webkit2/webkit2.h>

namespace orvia::platform {

inline constexpr const char* kAppScheme = "orvia";
inline constexpr const char* kAppHost = "app";

// Registers the scheme on `context` as secure and CORS-enabled. Call before the first view
// of the context loads anything.
void register_app_scheme(WebKitWebContext* context);

}  // namespace orvia::platform
