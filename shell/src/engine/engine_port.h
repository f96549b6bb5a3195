// The one way to the engine port and whoever holds it. The port is one for the whole machine
// (or network namespace), so another user's engine may hold it: before anything is sent there
// (a probe, the shutdown request) or a holder is ended, /proc tells who listens, and only a
// listener of this user gets it. Safe from any thread; a call on the main thread blocks the
// event loop for its duration.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvia {

inline constexpr std::uint16_t kEnginePort = 7878;
inline constexpr std::string_view kEngineSocketAddress = "127.0.0.1:7878";
inline constexpr std::string_view kEngineBaseAddress = "http://127.0.0.1:7878";

class EngineLink;
class HeldListener;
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
  // The port as this process (user `self`) finds it: TCP on 127.0.0.1 and /proc, where the
  // process's own descriptors count for no one.
  static std::unique_ptr<EnginePort> system(std::uint32_t self);
  // Over the given facilities, which must outlive the port (tests give fakes).
  EnginePort(EngineLink& link, PortHolders& holders, std::uint32_t self);
  ~EnginePort();
  EnginePort(const EnginePort&) = delete;
  EnginePort& operator=(const EnginePort&) = delete;

  // A socket held only by this program (hold_listeners), its engine gone, is no listener here:
  // it keeps the port from others, and nothing is to be sent to it.
  PortHolding holding();
  // True when the port's listener is this user's and accepts a connection within `timeout`;
  // another user's listener is not asked.
  bool port_open(std::chrono::milliseconds timeout = std::chrono::milliseconds(300));
  // Returns once the port refuses, after `limit`, or as soon as its listener is not this
  // user's (it is then no one's to wait for). Lets go of the held listeners first: the port is
  // waited for so that a new engine can bind it.
  void wait_port_free(std::chrono::seconds limit);
  // Sent only to a listener of this user; never fails visibly.
  void request_shutdown();
  // SIGKILL, only to a process of this user; false when it was not sent.
  bool force_kill(std::uint32_t pid);

  // The engine's listening sockets, held so that the port is never free for someone else between
  // the engine's end and the moment no page of this program can reach the port any more.
  // Takes a duplicate of each listening socket on the port that the engine `engine_pid` or a
  // process it started holds (those held already are kept). Where the system refuses duplicates,
  // says so once in the log and holds nothing.
  void hold_listeners(std::uint32_t engine_pid);
  // Lets go of those whose engine process has ended, once no page starts a load of the port any
  // more. Loads the pages started before may still be queued in the browser's network process
  // for a connection: each connection that comes meanwhile is accepted and closed unread, and
  // the sockets are let go once none has come for `quiet`, or after `limit`. Blocks for that
  // long; one call at a time does it, a call meanwhile returns at once.
  void let_go_of_ended_listeners(std::chrono::milliseconds quiet = std::chrono::seconds(1),
                                 std::chrono::milliseconds limit = std::chrono::seconds(5));
  // Lets go of all, at once (a draining let-go stops): before an engine is started, and before
  // the port is waited for.
  void let_go_of_listeners();
  // The program is ending: those held are kept until it exits (or starts itself again: they are
  // closed on exec), whatever engine ends; only an engine started or the port waited for lets go.
  void keep_listeners_to_the_end();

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
  std::mutex held_mutex_;
  std::vector<std::shared_ptr<HeldListener>> held_;
  bool refusal_told_ = false;
  bool draining_ = false;
  bool kept_to_the_end_ = false;
  std::condition_variable drained_;
  // Counts the let-goes of all, which end a drain.
  std::atomic<unsigned> let_goes_{0};
};

}  // namespace orvia
