#include "platform/relaunch.h"

#include <linux/close_range.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "log/log.h"

namespace orvia::platform {
namespace {

std::atomic<bool> relaunch_requested{false};

// The command line this process was started with, from /proc/self/cmdline.
std::vector<std::string> own_command_line() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::string current;
  for (const char c : text) {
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

}  // namespace

void request_relaunch() { relaunch_requested = true; }

void relaunch_if_requested() {
  if (!relaunch_requested) return;
  std::vector<std::string> args = own_command_line();
  if (args.empty()) args.push_back("orvia");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Nothing of this run (windows' sockets, the engine's pipes) may leak into the new one.
  syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
  execv("/proc/self/exe", argv.data());
  log::error(std::string("restart failed: ") + std::strerror(errno));
}

}  // namespace orvia::platform
