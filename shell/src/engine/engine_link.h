// The raw channels to the engine port: TCP probes and the shutdown request. Plain blocking
// socket calls, safe from any thread. They ask no one who listens: only EnginePort uses them,
// after its owner check.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/engine_port.h"

namespace orvia {

// The 86 bytes of the shutdown request.
inline constexpr std::string_view kShutdownRequest =
    "POST /api/shutdown HTTP/1.0\r\n"
    "Host: 127.0.0.1\r\n"
    "Content-Length: 0\r\n"
    "Connection: close\r\n"
    "\r\n";

// True when 127.0.0.1:`port` accepts a TCP connection within `timeout`.
bool loopback_port_accepts(std::uint16_t port, std::chrono::milliseconds timeout);
// Returns once 127.0.0.1:`port` refuses (probes of 100 ms, 50 ms apart), `limit` has passed, or
// `may_probe` answers false before a probe.
void wait_loopback_port_free(std::uint16_t port, std::chrono::seconds limit,
                             const std::function<bool()>& may_probe);
// Sends the shutdown request to 127.0.0.1:`port`; the answer is read once and ignored.
void send_shutdown_request(std::uint16_t port);

// The same three calls on the engine port behind an interface, so that EnginePort can be driven
// by a fake.
class EngineLink {
 public:
  virtual ~EngineLink() = default;
  virtual bool port_open(std::chrono::milliseconds timeout) = 0;
  virtual void wait_port_free(std::chrono::seconds limit,
                              const std::function<bool()>& may_probe) = 0;
  virtual void request_shutdown() = 0;
};

class SocketEngineLink final : public EngineLink {
 public:
  bool port_open(std::chrono::milliseconds timeout) override {
    return loopback_port_accepts(kEnginePort, timeout);
  }
  void wait_port_free(std::chrono::seconds limit, const std::function<bool()>& may_probe) override {
    wait_loopback_port_free(kEnginePort, limit, may_probe);
  }
  void request_shutdown() override { send_shutdown_request(kEnginePort); }
};

}  // namespace orvia
