#include "platform/web_view_behaviour.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "log/log.h"
#include "permissions/acl_checker.h"
#include "platform/download_names.h"
#include "platform/owned.h"

namespace orvia::platform {
namespace {

// The origins whose pages may show notifications: the program's own and the engine's.
constexpr std::array<const char*, 3> kTrustedOrigins = {"orvia://app", "http://127.0.0.1:7878",
                                                        "http://localhost:7878"};

ShellLoadedPage shell_loaded = nullptr;

bool is_web_address(std::string_view uri) {
  return uri.starts_with("http://") || uri.starts_with("https://");
}

bool trusted_origin(std::string_view uri) {
  for (const char* origin : kTrustedOrigins) {
    const std::string_view o(origin);
    if (uri.starts_with(o) && (uri.size() == o.size() || uri[o.size()] == '/' ||
                               uri[o.size()] == '?' || uri[o.size()] == '#'))
      return true;
  }
  return false;
}

void open_in_browser(const char* uri) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
    log::warn(std::string("cannot open a link in the browser: ") +
              (error ? error->message : "unknown error"));
    if (error) g_error_free(error);
  }
}

const char* request_uri(WebKitNavigationAction* action) {
  return webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
}

// New windows never open inside the program; web addresses go to the browser.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = request_uri(action);
  if (!uri) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    if (is_web_address(uri)) open_in_browser(uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // A link that leads away from the program's and the engine's pages opens in the browser.
  const bool link =
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  if (link && is_web_address(uri) && !trusted_origin(uri)) {
    open_in_browser(uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// window.open: the address goes to the browser; no web view is made for it.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
  const char* uri = request_uri(action);
  if (uri && is_web_address(uri)) open_in_browser(uri);
  return nullptr;
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  if (!WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return FALSE;
  const char* uri = webkit_web_view_get_uri(view);
  const bool allowed = (uri && (permissions::is_own_page_address(uri) || trusted_origin(uri))) ||
                       (shell_loaded && shell_loaded(view));
  if (allowed)
    webkit_permission_request_allow(request);
  else
    webkit_permission_request_deny(request);
  return TRUE;
}

void on_initialize_notification_permissions(WebKitWebContext* context, gpointer) {
  GList* allowed = nullptr;
  for (const char* origin : kTrustedOrigins)
    allowed = g_list_append(allowed, webkit_security_origin_new_for_uri(origin));
  webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
  g_list_free_full(allowed, reinterpret_cast<GDestroyNotify>(webkit_security_origin_unref));
}

std::filesystem::path download_folder() {
  const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  std::filesystem::path folder =
      special ? special : std::filesystem::path(g_get_home_dir()) / "Downloads";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
  const std::filesystem::path path =
      unique_download_path(download_folder(), safe_download_name(suggested ? suggested : ""),
                           [](const std::filesystem::path& p) {
                             std::error_code ignored;
                             return std::filesystem::exists(p, ignored);
                           });
  const GText uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (uri) {
    webkit_download_set_allow_overwrite(download, FALSE);
    webkit_download_set_destination(download, uri.get());
  } else {
    webkit_download_cancel(download);
  }
  return TRUE;
}

void on_download_failed(WebKitDownload*, GError* error, gpointer) {
  log::warn(std::string("download failed: ") + (error ? error->message : "unknown error"));
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_download_failed), nullptr);
}

}  // namespace

void install_web_context_behaviour(WebKitWebContext* context) {
  g_signal_connect(context, "initialize-notification-permissions",
                   G_CALLBACK(on_initialize_notification_permissions), nullptr);
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

void attach_web_view_behaviour(WebKitWebView* view, ShellLoadedPage shell_loaded_page) {
  shell_loaded = shell_loaded_page;
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
}

}  // namespace orvia::platform
