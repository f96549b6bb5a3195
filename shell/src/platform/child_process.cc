#include "platform/child_process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <thread>

#include "core/unique_fd.h"
#include "core/utf8.h"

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
  std::string kill() override { return signal_group(SIGKILL); }
  std::string terminate() override { return signal_group(SIGTERM); }
  bool wait_ended(std::chrono::milliseconds limit) override {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, limit, [&] { return state_->reaped; });
  }

 private:
  // The child leads its own process group: what it started goes with it, also once the
  // child itself has ended and been reaped (the group's id stays taken while it has members).
  // Before the reap the child itself is signalled too, should it have left the group.
  std::string signal_group(int signal) {
    std::lock_guard lock(state_->mutex);
    const bool group = ::kill(-state_->pid, signal) == 0;
    const int error = errno;
    if (state_->reaped) return group ? "" : os_error(error);
    return group || ::kill(state_->pid, signal) == 0 ? "" : os_error(errno);
  }

  std::shared_ptr<ChildState> state_;
};

template <class Event>
void read_lines(const std::shared_ptr<ChildState>& state, const UniqueFd& fd) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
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
    // Never split a character: the cut backs up to where one begins.
    while (pending.size() >= kMaxLineBytes) {
      const std::size_t cut = utf8_cut(pending, kMaxLineBytes);
      state->events->push(Event{pending.substr(0, cut)});
      pending.erase(0, cut);
    }
  }
  if (!pending.empty()) state->events->push(Event{pending});
}

// Reads one of the child's pipes to its end, then closes it and counts it as drained.
template <class Event>
void drain_pipe(const std::shared_ptr<ChildState>& state, UniqueFd fd) {
  read_lines<Event>(state, fd);
  fd.reset();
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
  state->events->ended();
  int status = 0;
  {
    std::unique_lock lock(state->mutex);
    while (::waitpid(state->pid, &status, 0) < 0 && errno == EINTR) {
    }
    state->reaped = true;
    state->changed.notify_all();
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

}  // namespace

Result<std::filesystem::path> LinuxProcessRunner::prepare_sidecar(std::string_view name) {
  return lookup_(name);
}

namespace {

// Runs `program` (texts[0]) with its arguments and `environment` in a child that leads its
// own process group and is killed when the thread that forked it ends. Call only from the
// spawner's thread, which lives as long as the program. The error is that of the exec.
Result<pid_t> fork_exec(const std::vector<std::string>& texts,
                        const std::vector<std::string>& environment, int out_fd, int err_fd) {
  // Everything the child touches is made before the fork: it may only make system calls.
  std::vector<char*> argv, envp;
  for (const auto& text : texts) argv.push_back(const_cast<char*>(text.c_str()));
  argv.push_back(nullptr);
  for (const auto& text : environment) envp.push_back(const_cast<char*>(text.c_str()));
  envp.push_back(nullptr);
  // The child writes the exec's error here; a successful exec closes it unwritten.
  auto report = open_pipe();
  if (!report) return Error{os_error(errno)};
  const int report_fd = report->write.get();

  // No handler of ours may run in the child before the exec.
  sigset_t all, previous, none;
  sigfillset(&all);
  sigemptyset(&none);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    // SIGTERM, so that the child can still end what it started and save (it is in the
    // child's group but would not get a parent-death signal of its own).
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);  // the program ended before the line above
    const int null = ::open("/dev/null", O_RDONLY);
    int failure = 0;
    if (null < 0 || ::dup2(null, STDIN_FILENO) < 0 || ::dup2(out_fd, STDOUT_FILENO) < 0 ||
        ::dup2(err_fd, STDERR_FILENO) < 0)
      failure = errno;
    if (failure == 0) {
      // Only the three standard streams reach the program, whatever the toolkit left open.
      ::syscall(SYS_close_range, STDERR_FILENO + 1U, ~0U, CLOSE_RANGE_CLOEXEC);
      ::signal(SIGPIPE, SIG_DFL);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::execve(argv[0], argv.data(), envp.data());
      failure = errno;
    }
    [[maybe_unused]] const auto written = ::write(report_fd, &failure, sizeof failure);
    ::_exit(127);
  }
  const int fork_error = errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  report->write.reset();  // else the read below would wait for ever
  if (pid < 0) return Error{os_error(fork_error)};
  ::setpgid(pid, pid);  // also from here, so the group exists before anyone signals it
  int child_error = 0;
  ssize_t n;
  while ((n = ::read(report->read.get(), &child_error, sizeof child_error)) < 0 && errno == EINTR) {
  }
  if (n == static_cast<ssize_t>(sizeof child_error)) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return Error{os_error(child_error)};
  }
  return pid;
}

// The one thread every child is forked from: a child's parent-death signal follows the
// thread that forked it, so that thread must live as long as the program.
class Spawner {
 public:
  Spawner() {
    std::thread([this] { serve(); }).detach();
  }

  Result<pid_t> start(const std::vector<std::string>& texts,
                      const std::vector<std::string>& environment, int out_fd, int err_fd) {
    Job job{texts, environment, out_fd, err_fd};
    std::unique_lock lock(mutex_);
    jobs_.push_back(&job);
    changed_.notify_all();
    changed_.wait(lock, [&] { return job.done; });
    return std::move(job.result);
  }

 private:
  struct Job {
    const std::vector<std::string>& texts;
    const std::vector<std::string>& environment;
    int out_fd, err_fd;
    Result<pid_t> result = Error{"not started"};
    bool done = false;
  };

  void serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return !jobs_.empty(); });
      Job* job = jobs_.front();
      jobs_.pop_front();
      lock.unlock();
      Result<pid_t> result = fork_exec(job->texts, job->environment, job->out_fd, job->err_fd);
      lock.lock();
      job->result = std::move(result);
      job->done = true;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job*> jobs_;
};

// Never destroyed: its thread serves until the process ends.
Spawner& spawner() {
  static auto* const instance = new Spawner();
  return *instance;
}

}  // namespace

Result<SpawnedProcess> LinuxProcessRunner::spawn(const std::filesystem::path& program,
                                                 const std::vector<std::string>& args) {
  auto out = open_pipe();
  if (!out) return Error{os_error(errno)};
  auto err = open_pipe();
  if (!err) return Error{os_error(errno)};

  std::vector<std::string> texts;
  texts.push_back(program.string());
  texts.insert(texts.end(), args.begin(), args.end());
  std::vector<std::string> environment;
  for (char** variable = environ; *variable; ++variable) {
    const std::string_view entry(*variable);
    const auto name = entry.substr(0, entry.find('='));
    if (std::find(withheld_.begin(), withheld_.end(), name) == withheld_.end())
      environment.emplace_back(entry);
  }
  auto pid = spawner().start(texts, environment, out->write.get(), err->write.get());
  if (!pid) return Error{pid.error()};

  // Only the child writes now: its end closes the pipes, and the readers see that.
  out->write.reset();
  err->write.reset();
  auto state = std::make_shared<ChildState>(pid.value());
  std::thread(drain_pipe<StdoutBytes>, state, std::move(out->read)).detach();
  std::thread(drain_pipe<StderrBytes>, state, std::move(err->read)).detach();
  std::thread(wait_for_end, state).detach();
  return SpawnedProcess{std::make_unique<LinuxChildProcess>(state), state->events};
}

}  // namespace orvia::platform
