// What the child-process runner delivers about one child, and the runner's interface.
// The runner is platform code (platform/child_process.h); the supervisor and its tests
// see only these types.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/result.h"

namespace orvia {

struct StderrBytes {
  std::string bytes;  // one line with its line end (the last may lack one)
};
struct StdoutBytes {
  std::string bytes;
};
struct RunnerError {
  std::string message;
};
struct Terminated {
  std::optional<int> code;
  std::optional<int> signal;
};
using ProcessEvent = std::variant<StderrBytes, StdoutBytes, RunnerError, Terminated>;

// A queue of one child's events. The runner pushes and finally closes it; one reader
// receives. Safe from any thread.
class ProcessEventChannel {
 public:
  void push(ProcessEvent event);
  void close();
  // Blocks until an event arrives; nullopt once the channel is closed and drained.
  std::optional<ProcessEvent> receive();

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<ProcessEvent> events_;
  bool closed_ = false;
};

// A started child. Dropping the handle neither ends nor orphans the child: the runner
// keeps reaping it. Safe from any thread.
class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  virtual int pid() const = 0;
  // Ends the child by force; an error text when it could not (or had already ended).
  virtual std::string kill() = 0;
};

struct SpawnedProcess {
  std::unique_ptr<ChildProcess> handle;
  std::shared_ptr<ProcessEventChannel> events;
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Finds the executable `name` placed beside the program (see find_sidecar_exe).
  virtual Result<std::filesystem::path> prepare_sidecar(std::string_view name) = 0;
  // Starts `program` with `args`; its output arrives line by line on the event channel.
  virtual Result<SpawnedProcess> spawn(const std::filesystem::path& program,
                                       const std::vector<std::string>& args) = 0;
};

}  // namespace orvia
