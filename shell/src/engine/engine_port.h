// The one way to the engine port and whoever holds it. The port is one for the whole machine
// (or network namespace), so another user's engine may hold it: before anything is sent there
// (a probe, the shutdown request) or a holder is ended, /proc tells who listens, and only a
// listener of this user gets it. Safe from any thread; a call on the main thread blocks the
// event loop for its duration.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvia {

inline constexpr std::uint16_t kEnginePort = 7878;
inline constexpr std::string_view kEngineSocketAddress = "127.0.0.1:7878";
inline constexpr std::string_view kEngineBaseAddress = "http://127.0.0.1:7878";

class EngineLink;
class PortHolders;
struct PortListener;

// Who listens on the port.
struct PortHolding {
  enum Owner { Free, ThisUser, OtherUser };
  Owner owner = Free;
  // For another user's listener: that user, and the process when it can be seen.
  std::optional<std::uint32_t> uid;
  std::optional<std::uint32_t> pid;
  bool operator==(const PortHolding&) const = default;
};

// Free without listeners; ThisUser when every listener was made by `self` and is held by a
// process of `self` alone; otherwise OtherUser, naming the first other listener. A listener
// whose holding process cannot be seen is not counted as this user's.
PortHolding judge_port_holding(const std::vector<PortListener>& listeners, std::uint32_t self);

class EnginePort {
 public:
  // The port as this process (user `self`) finds it: TCP on 127.0.0.1 and /proc.
  static std::unique_ptr<EnginePort> system(std::uint32_t self);
  // Over the given facilities, which must outlive the port (tests give fakes).
  EnginePort(EngineLink& link, PortHolders& holders, std::uint32_t self);
  ~EnginePort();
  EnginePort(const EnginePort&) = delete;
  EnginePort& operator=(const EnginePort&) = delete;

  PortHolding holding();
  // True when the port's listener is this user's and accepts a connection within `timeout`;
  // another user's listener is not asked.
  bool port_open(std::chrono::milliseconds timeout = std::chrono::milliseconds(300));
  // Returns once the port refuses, after `limit`, or as soon as its listener is not this
  // user's (it is then no one's to wait for).
  void wait_port_free(std::chrono::seconds limit);
  // Sent only to a listener of this user; never fails visibly.
  void request_shutdown();
  // SIGKILL, only to a process of this user; false when it was not sent.
  bool force_kill(std::uint32_t pid);

  // Reads of /proc, which reach no one.
  std::optional<std::uint32_t> find_listener();
  std::optional<std::string> image_name(std::uint32_t pid);
  bool held_only_by(std::uint32_t ancestor);

  // Who holds the port, for the log and the boot-error page: "port 127.0.0.1:7878 is held by
  // pid=42 (python3)" for a process of this user, "port 127.0.0.1:7878 is held by a process of
  // another user: nobody (uid 65534), pid=42 (python3)" for another's, the parts that are known.
  // The image name is made one line; nothing of the process's command line or environment.
  std::string holder_text();

 private:
  std::unique_ptr<EngineLink> owned_link_;
  std::unique_ptr<PortHolders> owned_holders_;
  EngineLink& link_;
  PortHolders& holders_;
  const std::uint32_t self_;
};

}  // namespace orvia
