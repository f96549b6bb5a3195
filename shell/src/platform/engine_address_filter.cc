#include "platform/engine_address_filter.h"

#include <glib/gstdio.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/event_hub.h"
#include "log/log.h"
#include "platform/owned.h"
#include "platform/shell_bridge.h"

namespace orvia::platform {
namespace {

// Every address with the port 7878, whatever its scheme or host (127.0.0.1, localhost, another
// loopback address): any of them may reach whoever listens there. A port cannot go on past four
// digits here (7878x is beyond 65535), so the prefix is the whole port.
constexpr std::string_view kRules =
    R"([{"trigger":{"url-filter":"^[a-z]+://[^/?#]*:7878"},"action":{"type":"block"}}])";
constexpr const char* kFilterId = "engine-address";
constexpr const char* kEngineStoppedEvent = "engine-stopped";

struct FirstPage {
  WebKitWebView* view;  // a weak pointer: null once the view is gone
  std::string uri;
};

// A script run in a view's page is answered by its web process only after that process has taken
// every message sent to it before, the filter among them (one ordered channel per web process):
// once every view has answered, no web process of the program loads the engine address any
// more. A view without a web process answers at once; its next process starts with the filter.
// Any answer counts (an error too: the process that gave it is gone or has taken the filter).
struct RoundTrips {
  std::size_t pending;
  std::function<void()> done;
};

struct FilterState {
  WebKitUserContentFilter* filter = nullptr;  // kept for the life of the process
  bool compiled = false;                      // done, whether or not it succeeded
  std::vector<WebKitUserContentManager*> managers;
  std::vector<WebKitWebView*> views;  // each leaves the list when it goes
  bool confirmed = false;
  bool blocked_to_the_end = false;
  std::vector<std::unique_ptr<FirstPage>> first_pages;
  // What waits for the filter to be in force, asked for before it was compiled.
  std::vector<std::function<void()>> waiting_for_filter;
  std::vector<std::unique_ptr<RoundTrips>> round_trips;  // each until its last answer
};

FilterState& state() {
  static FilterState s;
  return s;
}

void apply(WebKitUserContentManager* content) {
  if (!state().filter) return;
  if (state().confirmed)
    webkit_user_content_manager_remove_filter(content, state().filter);
  else
    webkit_user_content_manager_add_filter(content, state().filter);
}

void on_round_trip(GObject* source, GAsyncResult* result, gpointer data) {
  GErrorHolder error;
  if (JSCValue* value =
          webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, error.out()))
    g_object_unref(value);
  auto* trips = static_cast<RoundTrips*>(data);
  if (--trips->pending > 0) return;
  auto& all = state().round_trips;
  const auto found =
      std::find_if(all.begin(), all.end(), [&](const auto& t) { return t.get() == trips; });
  const std::unique_ptr<RoundTrips> finished = std::move(*found);
  all.erase(found);
  if (!state().confirmed) finished->done();
}

void when_filter_in_force(std::function<void()> done) {
  if (!state().compiled) {
    state().waiting_for_filter.push_back(std::move(done));
    return;
  }
  // Without the filter the pages may reach the port: what waits for it waits on.
  if (!state().filter) return;
  if (state().views.empty()) {
    done();
    return;
  }
  auto& trips = *state().round_trips.emplace_back(
      std::make_unique<RoundTrips>(RoundTrips{state().views.size(), std::move(done)}));
  for (auto* view : state().views)
    webkit_web_view_evaluate_javascript(view, "0", -1, nullptr, nullptr, nullptr, on_round_trip,
                                        &trips);
}

void on_saved(GObject* source, GAsyncResult* result, gpointer) {
  const GObjectRef<GObject> store(source);  // the reference prepare_engine_address_filter made
  GErrorHolder error;
  state().filter = webkit_user_content_filter_store_save_finish(
      WEBKIT_USER_CONTENT_FILTER_STORE(store.get()), result, error.out());
  if (!state().filter)
    log::error(std::string("the filter that keeps pages off the engine port until the engine is "
                           "confirmed could not be compiled: ") +
               (error ? error.get()->message : "unknown error"));
  state().compiled = true;
  for (auto* content : state().managers) apply(content);
  for (const auto& page : state().first_pages) {
    if (!page->view) continue;
    g_object_remove_weak_pointer(G_OBJECT(page->view), reinterpret_cast<gpointer*>(&page->view));
    if (!webkit_web_view_get_uri(page->view))
      webkit_web_view_load_uri(page->view, page->uri.c_str());
  }
  state().first_pages.clear();
  for (auto& done : std::exchange(state().waiting_for_filter, {}))
    if (!state().confirmed) when_filter_in_force(std::move(done));
}

void forget_manager(gpointer, GObject* gone) {
  auto& managers = state().managers;
  std::erase(managers, reinterpret_cast<WebKitUserContentManager*>(gone));
}

void forget_view(gpointer, GObject* gone) {
  std::erase(state().views, reinterpret_cast<WebKitWebView*>(gone));
}

// What the end's block and its time limit share: whichever comes first runs it.
using Once = std::shared_ptr<std::function<void()>>;
void run_once(const Once& once) {
  if (*once) std::exchange(*once, nullptr)();
}
gboolean on_end_block_limit(gpointer data) {
  run_once(*static_cast<Once*>(data));
  return G_SOURCE_REMOVE;
}
void drop_once(gpointer data) { delete static_cast<Once*>(data); }

}  // namespace

void prepare_engine_address_filter() {
  const std::string folder = std::string(g_get_user_cache_dir()) + "/dev.orvia/content-filters";
  g_mkdir_with_parents(folder.c_str(), 0700);
  // The store's reference goes to on_saved, which drops it.
  WebKitUserContentFilterStore* store = webkit_user_content_filter_store_new(folder.c_str());
  const Owned<GBytes, g_bytes_unref> rules(g_bytes_new_static(kRules.data(), kRules.size()));
  webkit_user_content_filter_store_save(store, kFilterId, rules.get(), nullptr, on_saved, nullptr);
}

void load_first_page(WebKitWebView* view, std::string uri) {
  if (state().compiled) {
    webkit_web_view_load_uri(view, uri.c_str());
    return;
  }
  auto page = std::make_unique<FirstPage>(FirstPage{view, std::move(uri)});
  g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&page->view));
  state().first_pages.push_back(std::move(page));
}

void attach_engine_address_filter(WebKitWebView* view) {
  state().views.push_back(view);
  g_object_weak_ref(G_OBJECT(view), forget_view, nullptr);
  // Related views share their opener's content manager.
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  auto& managers = state().managers;
  if (std::find(managers.begin(), managers.end(), content) != managers.end()) return;
  managers.push_back(content);
  g_object_weak_ref(G_OBJECT(content), forget_manager, nullptr);
  apply(content);
}

void engine_confirmation_changed(bool confirmed, std::function<void()> blocked) {
  if (state().blocked_to_the_end) return;
  // Told again that it is not confirmed (an engine confirmed and gone before the first word
  // came here): the filter is in place or on its way, and what waits for it is told.
  if (confirmed == state().confirmed) {
    if (!confirmed) when_filter_in_force(std::move(blocked));
    return;
  }
  state().confirmed = confirmed;
  for (auto* content : state().managers) apply(content);
  if (confirmed) return;
  when_filter_in_force(std::move(blocked));
  log::warn(
      "the engine orvia started is gone; pages no longer reach port 7878 until an engine of "
      "its own is confirmed");
  bridge_events().emit(kEngineStoppedEvent, bridge::Json::object());
}

void block_engine_address_to_the_end(std::chrono::milliseconds limit,
                                     std::function<void()> in_force) {
  const auto once = std::make_shared<std::function<void()>>(std::move(in_force));
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(limit.count()), on_end_block_limit,
                     new Once(once), drop_once);
  state().blocked_to_the_end = true;
  if (state().confirmed) {
    state().confirmed = false;
    for (auto* content : state().managers) apply(content);
  }
  if (state().compiled && !state().filter) {
    run_once(once);
    return;
  }
  when_filter_in_force([once] { run_once(once); });
}

}  // namespace orvia::platform
