// Who holds a TCP port of 127.0.0.1: the listening sockets from /proc/net/tcp and tcp6 that
// take connections to 127.0.0.1, their owners through the /proc/<pid>/fd socket links, an
// owner's image name from /proc/<pid>/comm. A listener on another address (::1 among them)
// is never counted: it is neither the engine's socket nor in its way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvia {

// Socket inodes of the listeners on `port` in one /proc/net/tcp or tcp6 table whose address
// takes connections to 127.0.0.1 (127.0.0.1, 0.0.0.0, :: or ::ffff:127.0.0.1).
std::vector<std::uint64_t> listening_socket_inodes(std::string_view table, std::uint16_t port);

// The process that holds a listening socket on `port` (the lowest pid when several do).
std::optional<std::uint32_t> find_port_holder(const std::filesystem::path& proc_root,
                                              std::uint16_t port);

// The parent of `pid` as /proc/<pid>/stat gives it.
std::optional<std::uint32_t> parent_pid(const std::filesystem::path& proc_root, std::uint32_t pid);

// True when `port` has a listener and every listening socket on it is held by `ancestor` or
// one of its descendants. A socket whose holder cannot be seen (a process of another user)
// counts as held by someone else.
bool port_held_only_by(const std::filesystem::path& proc_root, std::uint16_t port,
                       std::uint32_t ancestor);

// The process's image name as the kernel keeps it (at most 15 bytes), without the line end.
std::optional<std::string> process_image_name(const std::filesystem::path& proc_root,
                                              std::uint32_t pid);

// The search and the forced end behind an interface, so the supervisor can use a fake.
class PortHolders {
 public:
  virtual ~PortHolders() = default;
  virtual std::optional<std::uint32_t> find_listener(std::uint16_t port) = 0;
  virtual std::optional<std::string> image_name(std::uint32_t pid) = 0;
  virtual void force_kill(std::uint32_t pid) = 0;  // SIGKILL; the result is not examined
  // See port_held_only_by.
  virtual bool held_only_by(std::uint16_t port, std::uint32_t ancestor) = 0;
};

class ProcPortHolders final : public PortHolders {
 public:
  explicit ProcPortHolders(std::filesystem::path root = "/proc") : root_(std::move(root)) {}
  std::optional<std::uint32_t> find_listener(std::uint16_t port) override {
    return find_port_holder(root_, port);
  }
  std::optional<std::string> image_name(std::uint32_t pid) override {
    return process_image_name(root_, pid);
  }
  void force_kill(std::uint32_t pid) override;
  bool held_only_by(std::uint16_t port, std::uint32_t ancestor) override {
    return port_held_only_by(root_, port, ancestor);
  }

 private:
  std::filesystem::path root_;
};

}  // namespace orvia
