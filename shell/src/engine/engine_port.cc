#include "engine/engine_port.h"

#include "engine/engine_link.h"
#include "engine/port_holder.h"
#include "log/log.h"

namespace orvia {

PortHolding judge_port_holding(const std::vector<PortListener>& listeners, std::uint32_t self) {
  if (listeners.empty()) return {};
  for (const PortListener& listener : listeners) {
    if (listener.socket_uid != self)
      return {PortHolding::OtherUser, listener.socket_uid, listener.pid};
    if (!listener.pid || listener.process_uid != self)
      return {PortHolding::OtherUser, listener.process_uid, listener.pid};
  }
  return {PortHolding::ThisUser, std::nullopt, std::nullopt};
}

std::unique_ptr<EnginePort> EnginePort::system(std::uint32_t self) {
  auto link = std::make_unique<SocketEngineLink>();
  auto holders = std::make_unique<ProcPortHolders>();
  auto port = std::make_unique<EnginePort>(*link, *holders, self);
  port->owned_link_ = std::move(link);
  port->owned_holders_ = std::move(holders);
  return port;
}

EnginePort::EnginePort(EngineLink& link, PortHolders& holders, std::uint32_t self)
    : link_(link), holders_(holders), self_(self) {}

EnginePort::~EnginePort() = default;

PortHolding EnginePort::holding() {
  return judge_port_holding(holders_.listeners(kEnginePort), self_);
}

bool EnginePort::port_open(std::chrono::milliseconds timeout) {
  return holding().owner == PortHolding::ThisUser && link_.port_open(timeout);
}

void EnginePort::wait_port_free(std::chrono::seconds limit) {
  link_.wait_port_free(limit, [this] { return holding().owner == PortHolding::ThisUser; });
}

void EnginePort::request_shutdown() {
  if (holding().owner == PortHolding::ThisUser) link_.request_shutdown();
}

bool EnginePort::force_kill(std::uint32_t pid) {
  if (holders_.process_owner(pid) != self_) return false;
  holders_.force_kill(pid);
  return true;
}

std::optional<std::uint32_t> EnginePort::find_listener() {
  return holders_.find_listener(kEnginePort);
}

std::optional<std::string> EnginePort::image_name(std::uint32_t pid) {
  return holders_.image_name(pid);
}

bool EnginePort::held_only_by(std::uint32_t ancestor) {
  return holders_.held_only_by(kEnginePort, ancestor);
}

std::string EnginePort::holder_text() {
  const PortHolding held = holding();
  std::string text = "port " + std::string(kEngineSocketAddress) + " is held by ";
  std::optional<std::uint32_t> pid = held.pid;
  if (held.owner == PortHolding::OtherUser) {
    text += "a process of another user";
    if (held.uid) {
      const auto name = holders_.user_name(*held.uid);
      text += ": " + (name ? log::one_line(*name) + " " : "") + "(uid " +
              std::to_string(*held.uid) + ")";
    }
    if (!pid) return text;
    text += ", ";
  } else {
    if (!pid) pid = find_listener();
    if (!pid) return text + "a process that cannot be seen";
  }
  text += "pid=" + std::to_string(*pid);
  const auto name = image_name(*pid);
  return name ? text + " (" + log::one_line(*name) + ")" : text;
}

}  // namespace orvia
