/*
 * Restarts the program in place: the process image is replaced through execv, with the arguments
 * it was first given. remember_start_path has to run before the working folder or PATH changes,
 * because a relative program name is resolved against them at that moment. A request only raises a
 * flag; relaunch_if_requested acts on it later, ending the children first. It returns only when
 * nothing was requested or when execv failed, which it logs.
 */
#include "platform/relaunch.h"

#include <linux/close_range.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/port_holder.h"
#include "log/log.h"

namespace orvia::platform {
namespace {

std::atomic<bool> relaunch_requested{false};
std::string start_path;

// The command line this process was started with, from /proc/self/cmdline.
std::vector<std::string> own_command_line() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::string current;
  for (const char c : text) {
    // A NUL ends each argument, so "orvia\0\0-x\0" gives three arguments, the empty one in the
    // middle kept.
    if (c == '\0') {
      args.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) args.push_back(current);
  return args;
}

// `name` as a shell finds it: with a slash, relative to the working folder; else on PATH.
std::filesystem::path resolve_program(const std::string& name) {
  std::error_code ec;
  if (name.find('/') != std::string::npos) return std::filesystem::absolute(name, ec);
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (!folders.empty()) {
    const auto colon = folders.find(':');
    // An empty entry stands for the working folder: with PATH "/bin::/usr/bin" the second
    // candidate is "./" and the name.
    const std::filesystem::path candidate =
        std::filesystem::path(folders.substr(0, colon).empty() ? "." : folders.substr(0, colon)) /
        name;
    if (::access(candidate.c_str(), X_OK) == 0) return std::filesystem::absolute(candidate, ec);
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return {};
}

}  // namespace

void end_children() {
  const auto self = static_cast<std::uint32_t>(::getpid());
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end;
       it.increment(ec)) {
    std::uint32_t pid = 0;
    try {
      // Entries such as "self" do not start with a number, so stoul throws and they are skipped.
      pid = static_cast<std::uint32_t>(std::stoul(it->path().filename().string()));
    } catch (...) {
      continue;
    }
    if (parent_pid("/proc", pid) != self) continue;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    // Reaped here because execv keeps the process id: an unreaped child would stay a zombie under
    // the new program, which knows nothing of it. A signal that interrupts the wait only repeats
    // it.
    while (::waitpid(static_cast<pid_t>(pid), nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

void remember_start_path() {
  const auto args = own_command_line();
  if (!args.empty()) start_path = resolve_program(args[0]).string();
  std::error_code ec;
  if (start_path.empty()) start_path = std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

void request_relaunch() { relaunch_requested = true; }

void relaunch_if_requested() {
  if (!relaunch_requested) return;
  std::vector<std::string> args = own_command_line();
  if (args.empty()) args.emplace_back("orvia");
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // These pointers reach into the strings of args, so args must not change or go away before execv
  // has read them.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  end_children();
  // Nothing of this run (windows' sockets, the engine's pipes) may leak into the new one.
  syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
  // Close-on-exec takes effect only if this call succeeds, so after a failure the descriptors are
  // still open for the code that goes on.
  execv(start_path.empty() ? "/proc/self/exe" : start_path.c_str(), argv.data());
  log::error(std::string("restart failed: ") + std::strerror(errno));
}

}  // namespace orvia::platform
