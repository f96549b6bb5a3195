// The shell's only channels to the engine besides its output: TCP probes of its port and
// the raw shutdown request. Plain blocking socket calls, safe from any thread; a call on the
// main thread blocks the event loop for its duration.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace orvia {

inline constexpr std::uint16_t kEnginePort = 7878;
inline constexpr std::string_view kEngineSocketAddress = "127.0.0.1:7878";
inline constexpr std::string_view kEngineBaseAddress = "http://127.0.0.1:7878";

// The 86 bytes of the shutdown request.
inline constexpr std::string_view kShutdownRequest =
    "POST /api/shutdown HTTP/1.0\r\n"
    "Host: 127.0.0.1\r\n"
    "Content-Length: 0\r\n"
    "Connection: close\r\n"
    "\r\n";

// True when 127.0.0.1:`port` accepts a TCP connection within `timeout`.
bool loopback_port_accepts(std::uint16_t port, std::chrono::milliseconds timeout);
// Returns once 127.0.0.1:`port` refuses (probes of 100 ms, 50 ms apart) or `limit` has passed.
void wait_loopback_port_free(std::uint16_t port, std::chrono::seconds limit);
// Sends the shutdown request to 127.0.0.1:`port`; the answer is read once and ignored.
void send_shutdown_request(std::uint16_t port);

bool engine_port_open();                          // 300 ms probe of the engine port
void wait_port_free(std::chrono::seconds limit);  // on the engine port
void request_engine_shutdown();                   // never fails visibly

// The same three calls behind an interface, so the supervisor can be driven by a fake.
class EngineLink {
 public:
  virtual ~EngineLink() = default;
  virtual bool port_open() = 0;
  virtual void wait_port_free(std::chrono::seconds limit) = 0;
  virtual void request_shutdown() = 0;
};

class SocketEngineLink final : public EngineLink {
 public:
  bool port_open() override { return engine_port_open(); }
  void wait_port_free(std::chrono::seconds limit) override { orvia::wait_port_free(limit); }
  void request_shutdown() override { request_engine_shutdown(); }
};

}  // namespace orvia
