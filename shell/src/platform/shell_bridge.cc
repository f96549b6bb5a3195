/*
 * Joins WebKit web views to the program's commands. `attach_web_view` records a view and injects
 * the two script halves; a page's message then reaches `on_script_message`, which reads it with
 * the secret, describes the caller and replies once the command answers. Events go the other way,
 * from the hub through `ViewSink` into the script world. Alongside, a noted shell load is followed
 * from the policy decision to the commit, which settles whether the current document counts as the
 * shell's own. Until `install_command_bridge` has set `the_bridge`, views are not attached and
 * lookups find nothing.
 */
#include "platform/shell_bridge.h"

#include <jsc/jsc.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>

#include "bridge/bridge_script.h"
#include "bridge/command_bridge.h"
#include "permissions/acl_checker.h"
#include "platform/owned.h"
#include "platform/web_view_behaviour.h"

namespace orvia::platform {
namespace {

struct ViewState {
  WebKitWebView* view;
  std::string label;
  bridge::ViewId id;
  // The shell's own load: expected (noted), then decided on, then committed.
  std::string shell_load_expected;
  // The address of the shell's last load of any kind.
  std::string shell_target;
  // `shell_load_next` is the verdict on the latest navigation; the commit moves it into
  // `shell_document`, which describes the page now shown.
  bool shell_load_next = false;
  bool shell_document = false;
};

class ViewSink final : public bridge::EventSink {
 public:
  void deliver(bridge::ViewId view, std::int64_t handler, const bridge::Json& event) override;
};

struct Bridge {
  explicit Bridge(const bridge::CommandBridge& commands)
      : secret(bridge::make_bridge_secret()),
        world_script(bridge::bridge_world_script(secret)),
        commands(commands) {}

  // Declared before `world_script`, which is built from it: members are initialised in the order
  // of declaration.
  std::string secret;
  std::string world_script;
  const bridge::CommandBridge& commands;
  std::map<WebKitWebView*, std::unique_ptr<ViewState>> views;
  // Ids are counted up and not reused, so an event for a destroyed view cannot reach a later view
  // that got the same address.
  bridge::ViewId next_view = 1;
};

Bridge* the_bridge = nullptr;

// Both live as long as the process, like the bridge.
bridge::EventHub& events() {
  static ViewSink sink;
  static bridge::EventHub hub(sink);
  return hub;
}

ViewState* state_of(WebKitWebView* view) {
  if (!the_bridge) return nullptr;
  const auto found = the_bridge->views.find(view);
  return found == the_bridge->views.end() ? nullptr : found->second.get();
}

void ViewSink::deliver(bridge::ViewId view, std::int64_t handler, const bridge::Json& event) {
  if (!the_bridge) return;
  for (const auto& [web_view, state] : the_bridge->views) {
    // The hub knows views by id while the map is keyed by pointer, hence the scan; an event for a
    // view already gone matches nothing and is dropped.
    if (state->id != view) continue;
    const std::string script = bridge::event_delivery_script(the_bridge->secret, handler, event);
    webkit_web_view_evaluate_javascript(
        web_view, script.c_str(), static_cast<gssize>(script.size()),
        std::string(bridge::kScriptWorld).c_str(), nullptr, nullptr, nullptr, nullptr);
  }
}

std::string view_address(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri ? uri : "";
}

bool shell_loaded_page(const ViewState& state, std::string_view address) {
  // The address alone is not enough, as another page could have a data: address too; the flag ties
  // it to the load the shell noted.
  return state.shell_document && address.starts_with("data:");
}

void reply_with(WebKitScriptMessageReply* reply, JSCContext* context,
                const bridge::Answer& answer) {
  const std::string envelope = bridge::reply_envelope(answer);
  const GObjectRef<JSCValue> value(jsc_value_new_string(context, envelope.c_str()));
  webkit_script_message_reply_return_value(reply, value.get());
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* value,
                           WebKitScriptMessageReply* reply, gpointer data) {
  auto* view = static_cast<WebKitWebView*>(data);
  JSCContext* context = jsc_value_get_context(value);
  ViewState* state = state_of(view);
  if (!state || !jsc_value_is_string(value)) {
    reply_with(reply, context, Error{"the shell bridge is not available in this frame"});
    return TRUE;
  }
  const GText text(jsc_value_to_string(value));
  auto message = bridge::read_bridge_message(text ? text.get() : "", the_bridge->secret);
  if (!message) {
    reply_with(reply, context, Error{message.error()});
    return TRUE;
  }
  // Whether the caller is one of the program's own pages is judged from the address WebKit reports
  // for the view; the address in the message is only passed along beside it.
  const std::string address = view_address(view);
  const bridge::BridgeMessage& m = message.value();
  const bridge::Caller caller{
      state->id, state->label, address,
      permissions::is_own_page_address(address) || shell_loaded_page(*state, address),
      m.document_address};
  // A deferred row answers after this returns: the reply and its context stay held until then.
  struct HeldReply {
    Owned<WebKitScriptMessageReply, webkit_script_message_reply_unref> reply;
    GObjectRef<JSCContext> context;
  };
  // The signal lends `reply` and `context`, so each gets a reference of its own. The shared holder
  // lets copies of the callback use the same pair, and drops both references with the last copy.
  auto held = std::make_shared<HeldReply>(
      HeldReply{Owned<WebKitScriptMessageReply, webkit_script_message_reply_unref>(
                    webkit_script_message_reply_ref(reply)),
                GObjectRef<JSCContext>(JSC_CONTEXT(g_object_ref(context)))});
  the_bridge->commands.invoke(caller, m.command, m.args, [held](const bridge::Answer& answer) {
    reply_with(held->reply.get(), held->context.get(), answer);
  });
  return TRUE;
}

// The shell's own load is the navigation to the very address it noted. Other navigations
// (the window's first page may still be on its way) leave the note alone.
gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  ViewState* state = state_of(view);
  if (!state) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // Set anew for each navigation. With data:A noted, going to another address gives false and
  // keeps the note; going to data:A gives true and clears it, so a second visit to data:A needs a
  // new note.
  state->shell_load_next =
      !state->shell_load_expected.empty() && uri && state->shell_load_expected == uri;
  if (state->shell_load_next) state->shell_load_expected.clear();
  return FALSE;
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  ViewState* state = state_of(view);
  if (!state) return;
  state->shell_document = state->shell_load_next;
  // Used up here, so a later commit without a verdict of its own does not count as the shell's.
  state->shell_load_next = false;
  // A new document: the listeners of the old one are gone with it.
  events().forget_view(state->id);
}

void on_view_destroyed(gpointer data, GObject* gone) {
  (void)data;
  if (!the_bridge) return;
  // The view is already being disposed of: the pointer serves as a map key only and must not be
  // passed to WebKit.
  auto* view = reinterpret_cast<WebKitWebView*>(gone);
  // The id is read from the state, so this must come before the erase.
  if (ViewState* state = state_of(view)) events().forget_view(state->id);
  the_bridge->views.erase(view);
}

}  // namespace

bridge::EventHub& bridge_events() { return events(); }

std::string web_view_version() {
  return std::to_string(webkit_get_major_version()) + "." +
         std::to_string(webkit_get_minor_version()) + "." +
         std::to_string(webkit_get_micro_version());
}

void install_command_bridge(const bridge::CommandBridge& commands) {
  if (the_bridge) return;
  // Lives as long as the process: views and GLib callbacks refer to it until the end.
  the_bridge = new Bridge(commands);
  install_web_context_behaviour(webkit_web_context_get_default());
}

void attach_web_view(WebKitWebView* view, std::string_view label) {
  if (!the_bridge) return;
  auto state = std::make_unique<ViewState>();
  state->view = view;
  state->label = std::string(label);
  state->id = the_bridge->next_view++;
  the_bridge->views[view] = std::move(state);
  // Takes no reference to the view; the callback removes the map entry when the view goes, so no
  // stale key is left behind.
  g_object_weak_ref(G_OBJECT(view), on_view_destroyed, nullptr);

  // The page's half first: the shell's half then hands it its port at once.
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  const std::string world(bridge::kScriptWorld);
  const Owned<WebKitUserScript, webkit_user_script_unref> page_script(webkit_user_script_new(
      bridge::bridge_page_script().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  webkit_user_content_manager_add_script(content, page_script.get());
  const Owned<WebKitUserScript, webkit_user_script_unref> world_script(
      webkit_user_script_new_for_world(
          the_bridge->world_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str(), nullptr, nullptr));
  webkit_user_content_manager_add_script(content, world_script.get());
  // Only the program's own world has the handler: no frame's scripts can post to it.
  const std::string signal =
      "script-message-with-reply-received::" + std::string(bridge::kMessageHandler);
  // Connected before the handler is registered, so no message can arrive unheard. The signal
  // passes only the content manager, which is why `view` travels as its data.
  g_signal_connect(content, signal.c_str(), G_CALLBACK(on_script_message), view);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content, std::string(bridge::kMessageHandler).c_str(), world.c_str());

  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  attach_web_view_behaviour(view, [](WebKitWebView* v) {
    const ViewState* state = state_of(v);
    return state && shell_loaded_page(*state, view_address(v));
  });
}

void note_shell_navigation(WebKitWebView* view, std::string_view url) {
  if (ViewState* state = state_of(view)) {
    // Only a data: address needs the note, because `shell_loaded_page` accepts no other; a
    // different kind of address drops a note still waiting.
    state->shell_load_expected = url.starts_with("data:") ? std::string(url) : "";
    state->shell_target = std::string(url);
  }
}

bool is_shell_navigation(WebKitWebView* view, std::string_view url) {
  const ViewState* state = state_of(view);
  // An empty target means no load was noted yet and must not match an empty `url`.
  return state && !state->shell_target.empty() && state->shell_target == url;
}

std::string view_label(WebKitWebView* view) {
  const ViewState* state = state_of(view);
  return state ? state->label : "";
}

bool engine_confirmed() { return the_bridge && the_bridge->commands.engine_confirmed(); }

}  // namespace orvia::platform
