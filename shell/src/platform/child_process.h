// The child-process runner on Linux: starts a program with pipes on its standard output and
// error, delivers both line by line (bytes, line ends kept), then the end with exit code or
// signal, and closes the channel. Every child is reaped by the runner's own waiter thread,
// whether or not anyone still holds its handle.
#pragma once

#include <functional>
#include <optional>

#include "engine/process_events.h"

namespace orvia::platform {

class LinuxProcessRunner final : public ProcessRunner {
 public:
  using SidecarLookup = std::function<std::optional<std::filesystem::path>(std::string_view)>;
  explicit LinuxProcessRunner(SidecarLookup lookup) : lookup_(std::move(lookup)) {}

  Result<std::filesystem::path> prepare_sidecar(std::string_view name) override;
  Result<SpawnedProcess> spawn(const std::filesystem::path& program,
                               const std::vector<std::string>& args) override;

 private:
  SidecarLookup lookup_;
};

}  // namespace orvia::platform
