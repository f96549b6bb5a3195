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

struct TakenListener;

// A listening socket as /proc/net/tcp writes it: its inode and the user who made it.
struct ListeningSocket {
  std::uint64_t inode = 0;
  std::uint32_t uid = 0;
  bool operator==(const ListeningSocket&) const = default;
};

// The listeners on `port` in one /proc/net/tcp or tcp6 table whose address takes connections
// to 127.0.0.1 (127.0.0.1, 0.0.0.0, :: or ::ffff:127.0.0.1).
std::vector<ListeningSocket> listening_sockets(std::string_view table, std::uint16_t port);

// One listener on a port and who holds it: the socket's maker, from the table, and the process
// holding it with its user, when its descriptors can be seen (another user's cannot, but by
// root).
struct PortListener {
  std::uint32_t socket_uid = 0;
  std::optional<std::uint32_t> pid;
  std::optional<std::uint32_t> process_uid;
  std::uint64_t inode = 0;
  bool operator==(const PortListener&) const = default;
};

// The walks of /proc below leave out the descriptors of `ignored` (the program itself: the
// duplicates of the engine's listening sockets it holds are no holder of their own).

// Every listener on `port` that takes connections to 127.0.0.1.
std::vector<PortListener> port_listeners(const std::filesystem::path& proc_root, std::uint16_t port,
                                         std::optional<std::uint32_t> ignored = std::nullopt);

// A descriptor through which a process holds a listening socket: where a duplicate of it is
// taken from.
struct ListenerDescriptor {
  std::uint32_t pid = 0;
  int fd = -1;
  std::uint64_t inode = 0;
  bool operator==(const ListenerDescriptor&) const = default;
};

// One descriptor for each listener on `port` (as port_listeners counts them) that `ancestor` or
// one of its descendants holds: the one of the lowest pid, its lowest number.
std::vector<ListenerDescriptor> listener_descriptors(const std::filesystem::path& proc_root,
                                                     std::uint16_t port, std::uint32_t ancestor);

// The user of `pid` when its real, effective, saved and file-system user ids (the "Uid:" line
// of /proc/<pid>/status) are one; nothing when they differ or cannot be read.
std::optional<std::uint32_t> process_owner(const std::filesystem::path& proc_root,
                                           std::uint32_t pid);

// The process that holds a listening socket on `port` (the lowest pid when several do).
std::optional<std::uint32_t> find_port_holder(const std::filesystem::path& proc_root,
                                              std::uint16_t port,
                                              std::optional<std::uint32_t> ignored = std::nullopt);

// The parent of `pid` as /proc/<pid>/stat gives it.
std::optional<std::uint32_t> parent_pid(const std::filesystem::path& proc_root, std::uint32_t pid);

// True when `port` has a listener and every listening socket on it is held by `ancestor` or
// one of its descendants. A socket whose holder cannot be seen (a process of another user)
// counts as held by someone else.
bool port_held_only_by(const std::filesystem::path& proc_root, std::uint16_t port,
                       std::uint32_t ancestor, std::optional<std::uint32_t> ignored = std::nullopt);

// The process's image name as the kernel keeps it (at most 15 bytes), without the line end.
std::optional<std::string> process_image_name(const std::filesystem::path& proc_root,
                                              std::uint32_t pid);

// The search and the forced end behind an interface, so the supervisor can use a fake. Only
// EnginePort calls force_kill: it checks the process's owner first.
class PortHolders {
 public:
  virtual ~PortHolders() = default;
  virtual std::optional<std::uint32_t> find_listener(std::uint16_t port) = 0;
  virtual std::vector<PortListener> listeners(std::uint16_t port) = 0;
  virtual std::optional<std::uint32_t> process_owner(std::uint32_t pid) = 0;
  virtual std::optional<std::string> image_name(std::uint32_t pid) = 0;
  // The login name of `uid` from the user database.
  virtual std::optional<std::string> user_name(std::uint32_t uid) = 0;
  virtual void force_kill(std::uint32_t pid) = 0;  // SIGKILL; the result is not examined
  // See port_held_only_by.
  virtual bool held_only_by(std::uint16_t port, std::uint32_t ancestor) = 0;
  // See listener_descriptors.
  virtual std::vector<ListenerDescriptor> listener_descriptors(std::uint16_t port,
                                                               std::uint32_t ancestor) = 0;
  // A duplicate of the descriptor (see take_listener).
  virtual TakenListener take_listener(const ListenerDescriptor& descriptor) = 0;
};

class ProcPortHolders final : public PortHolders {
 public:
  // `ignored`: see port_listeners.
  explicit ProcPortHolders(std::filesystem::path root = "/proc",
                           std::optional<std::uint32_t> ignored = std::nullopt)
      : root_(std::move(root)), ignored_(ignored) {}
  std::optional<std::uint32_t> find_listener(std::uint16_t port) override {
    return find_port_holder(root_, port, ignored_);
  }
  std::vector<PortListener> listeners(std::uint16_t port) override {
    return port_listeners(root_, port, ignored_);
  }
  std::optional<std::uint32_t> process_owner(std::uint32_t pid) override {
    return orvia::process_owner(root_, pid);
  }
  std::optional<std::string> image_name(std::uint32_t pid) override {
    return process_image_name(root_, pid);
  }
  std::optional<std::string> user_name(std::uint32_t uid) override;
  void force_kill(std::uint32_t pid) override;
  bool held_only_by(std::uint16_t port, std::uint32_t ancestor) override {
    return port_held_only_by(root_, port, ancestor, ignored_);
  }
  std::vector<ListenerDescriptor> listener_descriptors(std::uint16_t port,
                                                       std::uint32_t ancestor) override {
    return orvia::listener_descriptors(root_, port, ancestor);
  }
  TakenListener take_listener(const ListenerDescriptor& descriptor) override;

 private:
  std::filesystem::path root_;
  std::optional<std::uint32_t> ignored_;
};

}  // namespace orvia
