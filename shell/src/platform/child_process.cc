#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace orvia::platform {
namespace {

// Lines longer than this are delivered in pieces rather than buffered without bound.
constexpr std::size_t kMaxLineBytes = 64 * 1024;
// How long the end waits for the pipes to drain once the child has exited; a grandchild that
// inherited them must not hold the end back forever.
constexpr auto kDrainAfterExit = std::chrono::seconds(1);

std::string os_error(int error) {
  return std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")";
}

// Shared by the handle and the runner's threads; freed when the last of them lets go.
struct ChildState {
  explicit ChildState(pid_t p) : pid(p) {}
  const pid_t pid;
  std::shared_ptr<ProcessEventChannel> events = std::make_shared<ProcessEventChannel>();
  std::mutex mutex;
  std::condition_variable changed;
  bool reaped = false;  // under mutex: the pid may belong to someone else from then on
  int readers_open = 2;
};

class LinuxChildProcess final : public ChildProcess {
 public:
  explicit LinuxChildProcess(std::shared_ptr<ChildState> state) : state_(std::move(state)) {}
  int pid() const override { return state_->pid; }
  std::string kill() override {
    std::lock_guard lock(state_->mutex);
    if (state_->reaped) return "process has already ended";
    if (::kill(state_->pid, SIGKILL) != 0) return os_error(errno);
    return {};
  }

 private:
  std::shared_ptr<ChildState> state_;
};

template <class Event>
void read_lines(std::shared_ptr<ChildState> state, int fd) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      state->events->push(RunnerError{os_error(errno)});
      break;
    }
    if (n == 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t start = 0;
    for (std::size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1)
      state->events->push(Event{pending.substr(start, nl + 1 - start)});
    pending.erase(0, start);
    if (pending.size() >= kMaxLineBytes) state->events->push(Event{std::exchange(pending, {})});
  }
  if (!pending.empty()) state->events->push(Event{pending});
  ::close(fd);
  std::lock_guard lock(state->mutex);
  --state->readers_open;
  state->changed.notify_all();
}

void wait_for_end(std::shared_ptr<ChildState> state) {
  siginfo_t info{};
  // Wait without reaping first, so that kill() never hits a recycled pid.
  while (::waitid(P_PID, static_cast<id_t>(state->pid), &info, WEXITED | WNOWAIT) != 0 &&
         errno == EINTR) {
  }
  int status = 0;
  {
    std::unique_lock lock(state->mutex);
    while (::waitpid(state->pid, &status, 0) < 0 && errno == EINTR) {
    }
    state->reaped = true;
    state->changed.wait_for(lock, kDrainAfterExit, [&] { return state->readers_open == 0; });
  }
  Terminated end;
  if (WIFEXITED(status)) end.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  state->events->push(end);
  {
    std::unique_lock lock(state->mutex);
    state->changed.wait(lock, [&] { return state->readers_open == 0; });
  }
  state->events->close();
}

// Both ends of a pipe, closed on scope exit unless released.
struct Pipe {
  int fds[2] = {-1, -1};
  ~Pipe() {
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  }
  int release_read() { return std::exchange(fds[0], -1); }
};

}  // namespace

Result<std::filesystem::path> LinuxProcessRunner::prepare_sidecar(std::string_view name) {
  if (auto path = lookup_(name)) return *path;
  return Error{"executable " + std::string(name) +
               "-x86_64-unknown-linux-gnu not found beside the program"};
}

Result<SpawnedProcess> LinuxProcessRunner::spawn(const std::filesystem::path& program,
                                                 const std::vector<std::string>& args) {
  Pipe out, err;
  if (::pipe2(out.fds, O_CLOEXEC) != 0 || ::pipe2(err.fds, O_CLOEXEC) != 0)
    return Error{os_error(errno)};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.fds[1], STDERR_FILENO);
  // The child gets only its three standard streams, whatever the toolkit left open.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // ...and a clean signal state: nothing blocked, SIGPIPE at its default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, pipe_only;
  sigemptyset(&none);
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &pipe_only);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  const std::string program_text = program.string();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program_text.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int failed =
      ::posix_spawn(&pid, program_text.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return Error{os_error(failed)};

  ::close(std::exchange(out.fds[1], -1));
  ::close(std::exchange(err.fds[1], -1));
  auto state = std::make_shared<ChildState>(pid);
  std::thread(read_lines<StdoutBytes>, state, out.release_read()).detach();
  std::thread(read_lines<StderrBytes>, state, err.release_read()).detach();
  std::thread(wait_for_end, state).detach();
  return SpawnedProcess{std::make_unique<LinuxChildProcess>(state), state->events};
}

}  // namespace orvia::platform
