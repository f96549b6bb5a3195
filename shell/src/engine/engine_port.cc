/*
 * Gates what is sent to the engine port or its holder behind a look at who owns the listeners, and
 * keeps duplicates of the engine's listening sockets so the port stays taken after the engine
 * ends. Probes, waits and the shutdown request pass through holding(), which leaves out sockets
 * that only this program still holds. held_mutex_ guards the held sockets and the drain flags. A
 * drain runs without that lock, and let_go_of_listeners interrupts it through a counter and waits
 * until it is over.
 */
#include "engine/engine_port.h"

#include <unistd.h>

#include <algorithm>

#include "engine/engine_link.h"
#include "engine/held_listener.h"
#include "engine/port_holder.h"
#include "log/log.h"

namespace orvia {

PortHolding judge_port_holding(const std::vector<PortListener>& listeners, std::uint32_t self) {
  if (listeners.empty()) return {};
  for (const PortListener& listener : listeners) {
    // The socket's maker is checked before its holder, and the first mismatch decides: with ours
    // at pid 42 followed by another user's at pid 77, the result names 77. A process_uid without a
    // value differs from `self` too, so it counts as another user's.
    if (listener.socket_uid != self)
      return {PortHolding::OtherUser, listener.socket_uid, listener.pid};
    if (!listener.pid || listener.process_uid != self)
      return {PortHolding::OtherUser, listener.process_uid, listener.pid};
  }
  return {PortHolding::ThisUser, std::nullopt, std::nullopt};
}

std::unique_ptr<EnginePort> EnginePort::system(std::uint32_t self) {
  auto link = std::make_unique<SocketEngineLink>();
  auto holders = std::make_unique<ProcPortHolders>("/proc", static_cast<std::uint32_t>(::getpid()));
  // The port keeps references to the two objects. Moving the pointers into it afterwards leaves
  // the objects where they are, so the references stay valid.
  auto port = std::make_unique<EnginePort>(*link, *holders, self);
  port->owned_link_ = std::move(link);
  port->owned_holders_ = std::move(holders);
  return port;
}

EnginePort::EnginePort(EngineLink& link, PortHolders& holders, std::uint32_t self)
    : link_(link), holders_(holders), self_(self) {}

EnginePort::~EnginePort() = default;

PortHolding EnginePort::holding() {
  std::vector<PortListener> listeners = holders_.listeners(kEnginePort);
  {
    std::lock_guard lock(held_mutex_);
    // While the engine lives, its listener has a pid and stays in the list. Only a listener with
    // no visible process whose inode matches a held socket is dropped.
    std::erase_if(listeners, [this](const PortListener& listener) {
      return !listener.pid && std::any_of(held_.begin(), held_.end(), [&](const auto& held) {
        return held->inode() == listener.inode;
      });
    });
  }
  return judge_port_holding(listeners, self_);
}

bool EnginePort::port_open(std::chrono::milliseconds timeout) {
  return holding().owner == PortHolding::ThisUser && link_.port_open(timeout);
}

void EnginePort::wait_port_free(std::chrono::seconds limit) {
  // With the sockets still held, holding() would answer Free and the wait would end at once,
  // though the port could not be bound.
  let_go_of_listeners();
  link_.wait_port_free(limit, [this] { return holding().owner == PortHolding::ThisUser; });
}

void EnginePort::request_shutdown() {
  if (holding().owner == PortHolding::ThisUser) link_.request_shutdown();
}

bool EnginePort::force_kill(std::uint32_t pid) {
  // An owner that cannot be determined compares unequal to self_, so no signal is sent.
  if (holders_.process_owner(pid) != self_) return false;
  holders_.force_kill(pid);
  return true;
}

void EnginePort::hold_listeners(std::uint32_t engine_pid) {
  const auto descriptors = holders_.listener_descriptors(kEnginePort, engine_pid);
  std::lock_guard lock(held_mutex_);
  for (const ListenerDescriptor& descriptor : descriptors) {
    if (std::any_of(held_.begin(), held_.end(),
                    [&](const auto& held) { return held->inode() == descriptor.inode; }))
      continue;
    // There are three outcomes: a duplicate is kept, a refusal ends the loop, and a result with
    // neither moves on to the next descriptor.
    TakenListener taken = holders_.take_listener(descriptor);
    if (taken.held) {
      held_.push_back(std::make_shared<HeldListener>(std::move(*taken.held)));
    } else if (!taken.refused.empty()) {
      if (!std::exchange(refusal_told_, true))
        log::warn("cannot hold the engine's listening socket (" + taken.refused + "); port " +
                  std::string(kEngineSocketAddress) +
                  " is free for any process the moment the engine ends");
      return;
    }
  }
}

void EnginePort::let_go_of_ended_listeners(std::chrono::milliseconds quiet,
                                           std::chrono::milliseconds limit) {
  std::vector<std::shared_ptr<HeldListener>> ended;
  unsigned let_goes = 0;
  {
    std::lock_guard lock(held_mutex_);
    if (draining_ || kept_to_the_end_) return;
    for (const auto& held : held_)
      if (held->source_ended()) ended.push_back(held);
    draining_ = true;
    // Read under the lock together with setting draining_, so any later let-go changes the counter
    // and stops the drain.
    let_goes = let_goes_.load();
  }
  // Still held meanwhile, so the port counts as no one's for every other caller.
  for (const auto& held : ended)
    held->drain(quiet, limit, [this, let_goes] { return let_goes_.load() != let_goes; });
  {
    std::lock_guard lock(held_mutex_);
    // Matched by pointer, since held_ may have been emptied or have gained sockets during the
    // drain. `ended` is cleared before draining_ turns false, so a waiter does not go on while
    // these references remain.
    std::erase_if(held_, [&](const auto& held) {
      return std::find(ended.begin(), ended.end(), held) != ended.end();
    });
    ended.clear();
    draining_ = false;
  }
  drained_.notify_all();
}

void EnginePort::let_go_of_listeners() {
  std::unique_lock lock(held_mutex_);
  // Raised before the wait below, or a running drain would not learn that it should stop. The wait
  // releases the mutex, which the drain needs to finish.
  ++let_goes_;
  held_.clear();
  // A drain holds its sockets until it has seen the let-go.
  drained_.wait(lock, [this] { return !draining_; });
}

void EnginePort::keep_listeners_to_the_end() {
  std::lock_guard lock(held_mutex_);
  // Never reset. It stops let_go_of_ended_listeners alone; let_go_of_listeners does not look at
  // it.
  kept_to_the_end_ = true;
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
    // A holding by this user carries no pid, so it is looked up here; a free port takes this path
    // too.
    if (!pid) pid = find_listener();
    if (!pid) return text + "a process that cannot be seen";
  }
  text += "pid=" + std::to_string(*pid);
  const auto name = image_name(*pid);
  return name ? text + " (" + log::one_line(*name) + ")" : text;
}

}  // namespace orvia
