/*
 * Turns an accelerator string into a keycode and modifier mask, grabs that pair on the root
 * window, and reports its presses and releases under the same string. A grab joins the list only
 * once the server has accepted all its variants; key events then go from the root filter through
 * handle_key, which looks them up in that list, to the handler. The filter is added with the first
 * successful grab and holds this object's address, so it stays until the destructor removes it.
 */
#include "platform/hotkey_x11.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>

#include "log/log.h"
#include "platform/accelerator.h"
#include "platform/owned.h"

namespace orvia::platform {
namespace {

// An event's state also carries lock and pointer-button bits; masking with these four leaves only
// what a grab's `modifiers` can hold.
constexpr unsigned kShortcutModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

Display* x11_display() {
  GdkDisplay* display = gdk_display_get_default();
  return display && GDK_IS_X11_DISPLAY(display) ? GDK_DISPLAY_XDISPLAY(display) : nullptr;
}

// The modifier bit that Num Lock sets on this keyboard (Mod2 on most), 0 if none.
unsigned num_lock_mask(Display* display) {
  const KeyCode num_lock = XKeysymToKeycode(display, XK_Num_Lock);
  const Owned<XModifierKeymap, XFreeModifiermap> owned_map(XGetModifierMapping(display));
  const XModifierKeymap* map = owned_map.get();
  unsigned mask = 0;
  // Unused slots of the map hold 0, so a keyboard without Num Lock (keycode 0) would otherwise
  // match one of them.
  if (map && num_lock != 0) {
    for (int modifier = 0; modifier < 8 && mask == 0; ++modifier) {
      for (int k = 0; k < map->max_keypermod; ++k) {
        // Each modifier has a row of max_keypermod keycodes: with 4 per row, index 17 lies in row
        // 4, and 1 << 4 is Mod2Mask.
        if (map->modifiermap[modifier * map->max_keypermod + k] == num_lock) {
          mask = 1u << modifier;
          break;
        }
      }
    }
  }
  return mask;
}

// The grab's modifiers with every combination of Caps Lock and Num Lock.
std::vector<unsigned> lock_variants(Display* display, unsigned modifiers) {
  // X compares a grab's modifiers exactly. Alt+Shift is 9; with Num Lock on Mod2 (16) the masks
  // are 9, 11, 25 and 27.
  std::vector<unsigned> variants{modifiers, modifiers | LockMask};
  if (const unsigned num = num_lock_mask(display)) {
    variants.push_back(modifiers | num);
    variants.push_back(modifiers | num | LockMask);
  }
  return variants;
}

GdkFilterReturn filter_root_keys(GdkXEvent* native, GdkEvent*, gpointer data) {
  const auto* event = static_cast<const XEvent*>(native);
  if (event->type != KeyPress && event->type != KeyRelease) return GDK_FILTER_CONTINUE;
  auto* shortcuts = static_cast<X11GlobalShortcuts*>(data);
  return shortcuts->handle_key(event->xkey.keycode, event->xkey.state, event->type == KeyPress)
             ? GDK_FILTER_REMOVE
             : GDK_FILTER_CONTINUE;
}

}  // namespace

X11GlobalShortcuts::~X11GlobalShortcuts() {
  for (const Grab& grab : grabs_) ungrab(grab);
  if (filter_installed_)
    gdk_window_remove_filter(gdk_get_default_root_window(), filter_root_keys, this);
}

std::string X11GlobalShortcuts::register_shortcut(std::string_view accelerator) {
  Display* display = x11_display();
  if (!display) {
    std::string failure = "global shortcuts need an X11 display, and this session has none";
    if (!told_unavailable_)
      log::warn("global shortcut " + std::string(accelerator) + " unavailable: " + failure);
    told_unavailable_ = true;
    return failure;
  }
  // The server refuses only another client's grab, so a repeat from this program must be caught
  // here.
  if (std::ranges::any_of(grabs_, [&](const Grab& g) { return g.accelerator == accelerator; }))
    return std::string(accelerator) + " is already registered";
  const auto parsed = parse_accelerator(accelerator);
  if (!parsed) return parsed.error();
  const Accelerator& a = parsed.value();
  const KeySym keysym = XStringToKeysym(a.key.c_str());
  const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
  // Keycode 0 is AnyKey to XGrabKey and would grab the whole keyboard under these modifiers.
  if (keycode == 0) return "no key `" + a.key + "` on this keyboard";
  Grab grab{std::string(accelerator),
            keycode,
            (a.alt ? Mod1Mask : 0u) | (a.shift ? ShiftMask : 0u) | (a.control ? ControlMask : 0u) |
                (a.super ? Mod4Mask : 0u),
            {}};
  grab.variants = lock_variants(display, grab.modifiers);

  GdkDisplay* gdk_display = gdk_display_get_default();
  const Window root = DefaultRootWindow(display);
  gdk_x11_display_error_trap_push(gdk_display);
  for (const unsigned modifiers : grab.variants)
    XGrabKey(display, keycode, modifiers, root, False, GrabModeAsync, GrabModeAsync);
  // XGrabKey only queues its request; the sync brings any refusal back while the trap is still
  // there to catch it.
  XSync(display, False);
  if (gdk_x11_display_error_trap_pop(gdk_display) != 0) {
    // Some variants may have been granted before one was refused, so all are released.
    ungrab(grab);
    return std::string(accelerator) + " is taken by another program";
  }

  if (!filter_installed_) {
    gdk_window_add_filter(gdk_get_default_root_window(), filter_root_keys, this);
    filter_installed_ = true;
  }
  grabs_.push_back(grab);
  return {};
}

std::string X11GlobalShortcuts::unregister_shortcut(std::string_view accelerator) {
  const auto found = std::ranges::find(grabs_, accelerator, &Grab::accelerator);
  if (found == grabs_.end()) return std::string(accelerator) + " is not registered";
  // Ungrab first: `found` points into the list and is invalid after the erase.
  ungrab(*found);
  grabs_.erase(found);
  return {};
}

bool X11GlobalShortcuts::handle_key(unsigned keycode, unsigned state, bool pressed) {
  const auto found = std::ranges::find_if(grabs_, [&](const Grab& g) {
    // With Num Lock on, Alt+Shift arrives as 25, and the mask reduces it to the stored 9.
    return g.keycode == keycode && (state & kShortcutModifiers) == g.modifiers;
  });
  if (found == grabs_.end()) return false;
  // The handler may unregister shortcuts; keep the name apart from the list.
  const std::string accelerator = found->accelerator;
  if (on_key_)
    on_key_(accelerator, pressed ? capture::KeyState::Pressed : capture::KeyState::Released);
  return true;
}

void X11GlobalShortcuts::ungrab(const Grab& grab) {
  Display* display = x11_display();
  if (!display) return;
  GdkDisplay* gdk_display = gdk_display_get_default();
  gdk_x11_display_error_trap_push(gdk_display);
  for (const unsigned modifiers : grab.variants)
    XUngrabKey(display, static_cast<int>(grab.keycode), modifiers, DefaultRootWindow(display));
  XSync(display, False);
  gdk_x11_display_error_trap_pop_ignored(gdk_display);
}

}  // namespace orvia::platform
