#include "platform/engine_address_filter.h"

#include <glib/gstdio.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <string_view>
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

struct FilterState {
  WebKitUserContentFilter* filter = nullptr;  // kept for the life of the process
  bool compiled = false;                      // done, whether or not it succeeded
  std::vector<WebKitUserContentManager*> managers;
  bool confirmed = false;
  std::vector<std::unique_ptr<FirstPage>> first_pages;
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
}

void forget_manager(gpointer, GObject* gone) {
  auto& managers = state().managers;
  std::erase(managers, reinterpret_cast<WebKitUserContentManager*>(gone));
}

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

void attach_engine_address_filter(WebKitUserContentManager* content) {
  state().managers.push_back(content);
  g_object_weak_ref(G_OBJECT(content), forget_manager, nullptr);
  apply(content);
}

void engine_confirmation_changed(bool confirmed) {
  if (confirmed == state().confirmed) return;
  state().confirmed = confirmed;
  for (auto* content : state().managers) apply(content);
  if (confirmed) return;
  log::warn(
      "the engine orvia started is gone; pages no longer reach port 7878 until an engine of "
      "its own is confirmed");
  bridge_events().emit(kEngineStoppedEvent, bridge::Json::object());
}

}  // namespace orvia::platform
