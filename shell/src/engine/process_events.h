// What the child-process runner delivers about one child, and the runner's interface.
// The runner is platform code (platform/child_process.h); the supervisor and its tests
// see only these types.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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
// Output lines the channel dropped because its reader fell behind.
struct DroppedLines {
  std::size_t count;
};
using ProcessEvent = std::variant<StderrBytes, StdoutBytes, RunnerError, Terminated, DroppedLines>;

// The most recent output of one child: at most kBytes bytes of whole UTF-8 characters
// (invalid bytes replaced), line ends kept. Safe from any thread.
class OutputTail {
 public:
  static constexpr std::size_t kBytes = 4096;

  // Appends `bytes` and keeps only the last kBytes bytes, cut forward to a character boundary.
  void append(std::string_view bytes);
  std::string copy() const;

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

// A queue of one child's events. The runner pushes and finally closes it; one reader
// receives. Safe from any thread.
//
// Output is held up to kMaxQueuedLines lines or kMaxQueuedBytes bytes; beyond that lines are
// dropped, and once there is room again (or the child has ended) one DroppedLines event
// says how many. The other events are always kept. Every output line and runner error is
// appended to the channel's tail as it is pushed, before any drop, so the tail always ends
// with what the child said last however far the reader has fallen behind.
class ProcessEventChannel {
 public:
  static constexpr std::size_t kMaxQueuedLines = 4096;
  static constexpr std::size_t kMaxQueuedBytes = 4 * 1024 * 1024;

  const std::shared_ptr<OutputTail>& tail() const { return tail_; }
  void push(ProcessEvent event);
  void close();
  // The runner says that the child has ended the moment it sees it exit, before its last
  // output is read and its Terminated event queued (which may be a while: what the child
  // started can hold its pipes). The hook runs once, on the thread that says so, or at once
  // on the caller's when that has happened already; it must not wait for anything.
  void ended();
  void when_ended(std::function<void()> hook);
  // Blocks until an event arrives; nullopt once the channel is closed and drained.
  std::optional<ProcessEvent> receive();

 private:
  const std::shared_ptr<OutputTail> tail_ = std::make_shared<OutputTail>();
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<ProcessEvent> events_;
  std::size_t queued_lines_ = 0;
  std::size_t queued_bytes_ = 0;
  std::size_t dropped_ = 0;
  bool closed_ = false;
  bool ended_ = false;
  std::function<void()> on_ended_;
};

// A started child. Dropping the handle neither ends nor orphans the child: the runner
// keeps reaping it. Safe from any thread.
class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  virtual int pid() const = 0;
  // Ends the child and what it started by force (SIGKILL), also what is left of them once
  // the child itself has ended; an error text when nothing could be signalled.
  virtual std::string kill() = 0;
  // Asks the same to stop (SIGTERM), so that they can save first.
  virtual std::string terminate() = 0;
  // True once the child has ended and been reaped, waiting for that up to `limit`.
  virtual bool wait_ended(std::chrono::milliseconds limit) = 0;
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
