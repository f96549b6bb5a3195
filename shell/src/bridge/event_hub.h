// Event listeners of the pages, kept per web view, and the delivery of emitted events to
// them. A page registers a listener with `plugin:event|listen` (its own handler number)
// and gets an event id back; an emitted event reaches each matching listener as
// {"event", "id", "payload"}. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/json.h"

namespace orvia::bridge {

using ViewId = std::uint64_t;

// Carries one event to one listener of a web view (the platform runs the page's handler).
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void deliver(ViewId view, std::int64_t handler, const Json& event) = 0;
};

// Event names hold only letters, digits, "-", "/", ":" and "_", and are not empty.
bool valid_event_name(std::string_view name);

class EventHub {
 public:
  explicit EventHub(EventSink& sink) : sink_(sink) {}

  // Adds a listener of `event` in the view (of window `window_label`); gives its event id.
  std::uint64_t listen(ViewId view, std::string_view window_label, std::string_view event,
                       std::int64_t handler);
  // Removes the view's listener `event_id` of `event`; nothing when there is none.
  void unlisten(ViewId view, std::string_view event, std::uint64_t event_id);
  // Drops every listener of the view: its page has gone (navigation or destruction).
  void forget_view(ViewId view);

  // Delivers `payload` to every listener of `event`, or only to those in window
  // `target_label` when one is given.
  void emit(std::string_view event, const Json& payload,
            const std::optional<std::string>& target_label = std::nullopt);

  // Delivers `payload` only to the listeners of `event` in one view: the page that asked.
  void emit_to_view(ViewId view, std::string_view event, const Json& payload);

 private:
  struct Listener {
    ViewId view;
    std::string window_label;
    std::string event;
    std::uint64_t id;
    std::int64_t handler;
  };

  void deliver(std::string_view event, const Json& payload,
               const std::function<bool(const Listener&)>& wanted);

  EventSink& sink_;
  std::vector<Listener> listeners_;
  std::uint64_t next_id_ = 1;
};

}  // namespace orvia::bridge
