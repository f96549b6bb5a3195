// The command bridge's two page scripts as the web's source holds them
// (web/src/desktop/shellScripts/, compiled in): each one function expression, which
// bridge_script.h calls with what it needs.
#pragma once

#include <string_view>

namespace orvia::bridge {

// `(function orviaBridgePage() {…});`: defines `window.__ORVIA_SHELL__` in the page's world.
std::string_view page_half_script();
// `(function orviaBridgeWorld(settings) {…});`, settings {secret, maxArgsBytes}: the half in the
// program's own world, which holds the message handler.
std::string_view world_half_script();

}  // namespace orvia::bridge
