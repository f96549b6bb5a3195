// The child-process runner on Linux: starts a program with pipes on its standard output and
// error, delivers both line by line (bytes, line ends kept), then the end with exit code or
// signal, and closes the channel. Every child is reaped by the runner's own waiter thread,
// whether or not anyone still holds its handle. Each child leads its own process group
// (killing or terminating it signals the group) and gets SIGTERM from the system when this
// program ends, however it ends.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/process_events.h"

namespace orvia::platform {

class LinuxProcessRunner final : public ProcessRunner {
 public:
  // Finds an executable placed beside the program, or says where it was looked for.
  using SidecarLookup = std::function<Result<std::filesystem::path>(std::string_view)>;
  // Children get this program's environment without the `withheld` variables (secrets).
  explicit LinuxProcessRunner(SidecarLookup lookup, std::vector<std::string> withheld = {})
      : lookup_(std::move(lookup)), withheld_(std::move(withheld)) {}

  Result<std::filesystem::path> prepare_sidecar(std::string_view name) override;
  Result<SpawnedProcess> spawn(const std::filesystem::path& program,
                               const std::vector<std::string>& args) override;

 private:
  SidecarLookup lookup_;
  std::vector<std::string> withheld_;
};

}  // namespace orvia::platform
