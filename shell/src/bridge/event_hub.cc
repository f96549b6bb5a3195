/*
 * Holds the listeners of all views in one list and walks it in the order of registration for each
 * emitted event. The two emit methods differ only in the filter they hand to deliver, which
 * applies it after the event name has matched.
 */
#include "bridge/event_hub.h"

#include <algorithm>

namespace orvia::bridge {

bool valid_event_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '/' || c == ':' || c == '_';
  });
}

std::uint64_t EventHub::listen(ViewId view, std::string_view window_label, std::string_view event,
                               std::int64_t handler) {
  // Ids count up from 1 across all views, so 0 names no listener and a removed id is not given out
  // again.
  const std::uint64_t id = next_id_++;
  listeners_.push_back({view, std::string(window_label), std::string(event), id, handler});
  return id;
}

void EventHub::unlisten(ViewId view, std::string_view event, std::uint64_t event_id) {
  // View, event and id must all match: an id held by another view, or paired with another event
  // name, removes nothing.
  std::erase_if(listeners_, [&](const Listener& l) {
    return l.view == view && l.event == event && l.id == event_id;
  });
}

void EventHub::forget_view(ViewId view) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.view == view; });
}

void EventHub::emit(std::string_view event, const Json& payload,
                    const std::optional<std::string>& target_label) {
  deliver(event, payload,
          [&](const Listener& l) { return !target_label || l.window_label == *target_label; });
}

void EventHub::emit_to_view(ViewId view, std::string_view event, const Json& payload) {
  deliver(event, payload, [view](const Listener& l) { return l.view == view; });
}

void EventHub::deliver(std::string_view event, const Json& payload,
                       const std::function<bool(const Listener&)>& wanted) {
  // A handler may listen or unlisten while it runs; deliver to the listeners of now.
  const std::vector<Listener> current = listeners_;
  // A listener removed by a handler during this pass still gets the event; one added waits for the
  // next emit.
  for (const Listener& l : current) {
    if (l.event != event || !wanted(l)) continue;
    sink_.deliver(l.view, l.handler, {{"event", l.event}, {"id", l.id}, {"payload", payload}});
  }
}

}  // namespace orvia::bridge
