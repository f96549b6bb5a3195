// The program's spine: build the packaged context on its own thread, then run the event
// loop with the setup step, the main window and the handlers wired in.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace orvia {

// Where the updater finds releases and what it trusts: the build settings. Only the test
// copy of the program replaces them.
struct UpdateChannel {
  std::string endpoint;
  std::string pubkey;
  std::optional<std::filesystem::path> ca_file;  // none: the system trust store
};
using ChannelOverride = std::function<void(UpdateChannel&)>;

// Returns the exit code once the event loop has ended; fatal failures end the process.
int run(const ChannelOverride& override_channel = {});

// The program's entry: calls run and nothing else.
int app_main();

}  // namespace orvia
