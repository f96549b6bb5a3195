/*
 * Connects a WebKitGTK context and its views to handlers that decide which navigations load, where
 * new windows go, who may notify and which downloads are saved. A navigation can be judged twice:
 * as an action before its request leaves, and as a response, where a redirect has shown its real
 * target. Two values kept on the view as GObject data join these steps: the address last
 * committed, and a mark that the shell itself started the load. Downloads are judged once at their
 * start, and only an accepted one gets the handlers that name, save and log it.
 */
#include "platform/web_view_behaviour.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "bridge/bridge_script.h"
#include "log/log.h"
#include "permissions/acl_checker.h"
#include "platform/desktop_notifications.h"
#include "platform/document_window.h"
#include "platform/download_names.h"
#include "platform/owned.h"
#include "platform/shell_bridge.h"
#include "permissions/url_pattern.h"

namespace orvia::platform {
namespace {

// The origins whose pages may show notifications: the program's own and the engine's (only
// at 127.0.0.1: "localhost" may lead to another listener on ::1).
constexpr std::array<const char*, 2> kTrustedOrigins = {"orvia://app", "http://127.0.0.1:7878"};

// One pointer shared by all views: each call of attach_web_view_behaviour replaces it for those
// attached before. It is null until the first call, which is why on_permission_request tests it.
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

// Keys of the data kept on each view. The first holds a string the view owns, the second only a
// non-null pointer used as a yes.
constexpr const char* kCommittedKey = "orvia-committed-address";
constexpr const char* kShellLoadKey = "orvia-shell-load";

// Remembers the address of each new document of the view, and that a load the shell itself
// started has arrived.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  // Only at the commit does the view's address belong to the document that really arrived, after
  // all redirects.
  if (event != WEBKIT_LOAD_COMMITTED) return;
  const char* uri = webkit_web_view_get_uri(view);
  // Stores a copy, since WebKit owns the string behind `uri`. g_free runs when the next commit
  // replaces it or the view goes away. A null address becomes "", which keeps_main_on_its_page
  // treats like no page yet.
  g_object_set_data_full(G_OBJECT(view), kCommittedKey, g_strdup(uri ? uri : ""), g_free);
  // The mark covers one load. If it stayed set, each later response in window main would pass
  // unjudged.
  g_object_set_data(G_OBJECT(view), kShellLoadKey, nullptr);
}

// Window main stays on its page, also where the navigation action did not show the end of
// the road (a redirect): a document of another origin that still arrives goes to the browser
// instead. The shell's own loads, the window's first page and the program's and the
// engine's pages pass.
bool keeps_main_on_its_page(WebKitWebView* view, WebKitResponsePolicyDecision* decision) {
  // Frames, images and other parts of a page are not judged here; false leaves them to WebKit's
  // default handling.
  if (!webkit_response_policy_decision_is_main_frame_main_resource(decision)) return false;
  // The mark is still set at this point: on_decide_policy sets it at the action, and the commit
  // that clears it comes after the response.
  if (view_label(view) != "main" || g_object_get_data(G_OBJECT(view), kShellLoadKey)) return false;
  const char* uri =
      webkit_uri_response_get_uri(webkit_response_policy_decision_get_response(decision));
  const auto* committed =
      static_cast<const char*>(g_object_get_data(G_OBJECT(view), kCommittedKey));
  // Without a committed address this is the window's first page, which has no origin to be held
  // to.
  if (!uri || !committed || !*committed || permissions::same_origin(committed, uri)) return false;
  // The program's own pages and the engine's are never foreign to it.
  if (permissions::is_own_page_address(uri) || trusted_origin(uri)) return false;
  if (is_web_address(uri)) open_in_browser(uri);
  // Ignoring the response leaves the present page standing. The caller must then return true, or
  // WebKit would go on to its default decision.
  webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
  return true;
}

// New windows never open inside the program; web addresses go to the browser. A navigation
// to another site is decided here, before its request leaves: a form post never reaches it.
gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  // The type tells the class of `decision`. Responses must leave here, because the cast below fits
  // only navigation and new-window decisions.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
    return keeps_main_on_its_page(view, WEBKIT_RESPONSE_POLICY_DECISION(decision));
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const NavigationAction read = read_navigation_action(action);
  if (read.address.empty()) return FALSE;
  // Checked before the new-window and main-window rules, so neither can stop a load of the shell's
  // own.
  if (is_shell_navigation(view, read.address)) {
    // Any non-null pointer would do as the mark; the view is merely at hand, and no reference to
    // it is taken.
    g_object_set_data(G_OBJECT(view), kShellLoadKey, view);
    return FALSE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    if (is_web_address(read.address)) open_in_browser(std::string(read.address));
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // Of the verdicts, Allow falls through to WebKit's default, ToBrowser opens the address outside,
  // and anything else is dropped without a trace in the window.
  const NavigationVerdict verdict = main_window_navigation(read);
  if (verdict == NavigationVerdict::Allow) return FALSE;
  if (verdict == NavigationVerdict::ToBrowser) open_in_browser(std::string(read.address));
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// window.open: a document of the program's or the engine's page opens in a window of its
// own; a web address goes to the browser; nothing else opens.
GtkWidget* on_create(WebKitWebView* view, WebKitNavigationAction* action, gpointer) {
  // WebKit loads the address into the view returned here, so the handler starts no load itself. A
  // null return means that no window was made.
  const NavigationAction read = read_navigation_action(action);
  if (opens_document_window(view_label(view), read.address, engine_confirmed()))
    return open_document_window(view);
  if (is_web_address(read.address)) open_in_browser(std::string(read.address));
  return nullptr;
}

// Answers notification requests only; FALSE passes the other kinds on to WebKit's default handler.
// The page is judged by the view's present address or, for a page the shell loaded itself, by the
// shell_loaded callback.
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

// WebKit asks for this list up front, so pages of these origins count as permitted without a
// request. The empty second list denies nobody in advance: other pages still go through
// on_permission_request.
void on_initialize_notification_permissions(WebKitWebContext* context, gpointer) {
  GList* allowed = nullptr;
  for (const char* origin : kTrustedOrigins)
    allowed = g_list_append(allowed, webkit_security_origin_new_for_uri(origin));
  webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
  // The context does not take over the list, so both the list and its origins are released here.
  g_list_free_full(allowed, reinterpret_cast<GDestroyNotify>(webkit_security_origin_unref));
}

std::filesystem::path download_folder() {
  // Null when the desktop has no download folder configured; "Downloads" in the home folder then
  // stands in.
  const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  std::filesystem::path folder =
      special ? special : std::filesystem::path(g_get_home_dir()) / "Downloads";
  // An error is not reported here: if the folder cannot be made, writing the file fails later and
  // on_download_failed logs it.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
  // The callback tells unique_download_path which names are taken. A path that cannot be examined
  // counts as free, because exists() returns false on an error.
  const std::filesystem::path path =
      unique_download_path(download_folder(), safe_download_name(suggested ? suggested : ""),
                           [](const std::filesystem::path& p) {
                             std::error_code ignored;
                             return std::filesystem::exists(p, ignored);
                           });
  // This WebKit interface takes the destination as a file URI, not as a path. Where the conversion
  // fails there is no place to save to, and the download is cancelled.
  const GText uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (uri) {
    // A file that appears under this name after the check above makes the download fail instead of
    // being overwritten.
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

void on_download_finished(WebKitDownload* download, gpointer) {
  const char* destination = webkit_download_get_destination(download);
  // The destination comes back as a URI. One that is unset or cannot be turned into a path gives
  // an empty name in the log.
  const GText path(destination ? g_filename_from_uri(destination, nullptr, nullptr) : nullptr);
  const std::string name = path ? std::filesystem::path(path.get()).filename().string() : "";
  log::info("download saved name=" + log::one_line(name) +
            " size=" + std::to_string(webkit_download_get_received_data_length(download)));
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  WebKitWebView* view = webkit_download_get_web_view(download);
  const char* page = view ? webkit_web_view_get_uri(view) : nullptr;
  const char* source = webkit_uri_request_get_uri(webkit_download_get_request(download));
  // The page that started the download is judged along with its source. A download without a view
  // has no page to judge and is refused.
  if (!view || !page || !source ||
      !download_allowed(view_label(view), page, source, engine_confirmed())) {
    log::warn("download refused: not from the program's own or the engine's page in main");
    webkit_download_cancel(download);
    return;
  }
  // Connected only after the check, so a refused download never gets a destination and its
  // cancellation is not logged as a failure.
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_download_failed), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(on_download_finished), nullptr);
}

}  // namespace

// The desktop picks the application by the scheme of the address. Nothing is checked here, so the
// caller must have decided that the address may leave the program.
void open_in_browser(const std::string& address) {
  GErrorHolder error;
  if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, error.out()))
    log::warn(std::string("cannot open a link in the browser: ") +
              (error ? error.get()->message : "unknown error"));
}

// A request without a method counts as a GET. Callers copy the address into a string before they
// pass it on.
NavigationAction read_navigation_action(WebKitNavigationAction* action) {
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* address = webkit_uri_request_get_uri(request);
  const char* method = webkit_uri_request_get_http_method(request);
  return {
      address ? address : "",
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED ||
          webkit_navigation_action_is_user_gesture(action),
      !method || g_ascii_strcasecmp(method, "GET") == 0};
}

// A second call on the same context would connect both handlers again, and each download would be
// judged twice.
void install_web_context_behaviour(WebKitWebContext* context) {
  g_signal_connect(context, "initialize-notification-permissions",
                   G_CALLBACK(on_initialize_notification_permissions), nullptr);
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

// Attach before the view's first load: until on_load_changed has stored an address,
// keeps_main_on_its_page lets any document through.
void attach_web_view_behaviour(WebKitWebView* view, ShellLoadedPage shell_loaded_page) {
  shell_loaded = shell_loaded_page;
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  show_notifications_on_the_desktop(view);
}

}  // namespace orvia::platform
