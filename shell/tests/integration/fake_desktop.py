"""A window manager and a system tray for the desktop tests, as small as they can be and still do
what a user's desktop does to the program's windows: the window manager frames every window with
a title bar (it announces the frame through _NET_FRAME_EXTENTS before it maps the window, as
framing window managers do), and the tray (the XEmbed system tray protocol) shows the program's
tray icon as a window of its own, which the toolkit names after the program ("orvia").

    fake_desktop.py TITLE_BAR_PIXELS

Prints "ready" once both are in place; runs until it is ended."""

import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
Window = ctypes.c_ulong
Atom = ctypes.c_ulong

MAP_REQUEST, CONFIGURE_REQUEST, CLIENT_MESSAGE = 20, 23, 33
SUBSTRUCTURE_REDIRECT, SUBSTRUCTURE_NOTIFY, STRUCTURE_NOTIFY = 1 << 20, 1 << 19, 1 << 17
PROP_MODE_REPLACE = 0
XA_ATOM, XA_CARDINAL, XA_WINDOW = 4, 6, 33
SYSTEM_TRAY_REQUEST_DOCK = 0
XEMBED_EMBEDDED_NOTIFY = 0


class AnyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window)]


class MapRequestEvent(ctypes.Structure):
    _fields_ = AnyEvent._fields_[:4] + [("parent", Window), ("window", Window)]


class ConfigureRequestEvent(ctypes.Structure):
    _fields_ = AnyEvent._fields_[:4] + [
        ("parent", Window), ("window", Window), ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
        ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("above", Window), ("detail", ctypes.c_int),
        ("value_mask", ctypes.c_ulong)]


class ClientMessageEvent(ctypes.Structure):
    _fields_ = AnyEvent._fields_ + [("message_type", Atom), ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("map_request", MapRequestEvent), ("configure", ConfigureRequestEvent),
                ("client", ClientMessageEvent), ("pad", ctypes.c_long * 24)]


class WindowChanges(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("sibling", Window), ("stack_mode", ctypes.c_int)]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = Atom
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSelectInput.argtypes = [ctypes.c_void_p, Window, ctypes.c_long]
x11.XCreateSimpleWindow.restype = Window
x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                    ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, Window, Atom, Atom, ctypes.c_int, ctypes.c_int, ctypes.c_void_p,
                                ctypes.c_int]
x11.XMapWindow.argtypes = [ctypes.c_void_p, Window]
x11.XReparentWindow.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int]
x11.XConfigureWindow.argtypes = [ctypes.c_void_p, Window, ctypes.c_uint, ctypes.POINTER(WindowChanges)]
x11.XSetSelectionOwner.argtypes = [ctypes.c_void_p, Atom, Window, ctypes.c_ulong]
x11.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]

# A window that goes away while it is handled is no reason to end.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, error: 0)
x11.XSetErrorHandler(ERROR_HANDLER)


def main():
    title_bar = int(sys.argv[1])
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the X display")
    root = x11.XDefaultRootWindow(display)

    def atom(name):
        return x11.XInternAtom(display, name.encode(), 0)

    def set_longs(window, name, kind, values):
        data = (ctypes.c_long * len(values))(*values)
        x11.XChangeProperty(display, window, atom(name), kind, 32, PROP_MODE_REPLACE, data, len(values))

    def client_message(window, kind, values, mask=0):
        event = Event()
        event.client.type = CLIENT_MESSAGE
        event.client.window = window
        event.client.message_type = atom(kind)
        event.client.format = 32
        for i, value in enumerate(values):
            event.client.data[i] = value
        x11.XSendEvent(display, window, 0, mask, ctypes.byref(event))

    # The window manager: it takes the root's map and configure requests, and says it sets frame extents.
    x11.XSelectInput(display, root, SUBSTRUCTURE_REDIRECT | SUBSTRUCTURE_NOTIFY)
    check = x11.XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0)
    set_longs(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, [check])
    set_longs(check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, [check])
    set_longs(root, "_NET_SUPPORTED", XA_ATOM,
              [atom("_NET_SUPPORTING_WM_CHECK"), atom("_NET_FRAME_EXTENTS"), atom("_NET_WM_NAME")])

    # The tray: its own shown window, the owner of the screen's tray selection.
    tray = x11.XCreateSimpleWindow(display, root, 0, 0, 128, 32, 0, 0, 0)
    set_longs(tray, "_NET_SYSTEM_TRAY_ORIENTATION", XA_CARDINAL, [0])
    x11.XMapWindow(display, tray)
    selection = atom("_NET_SYSTEM_TRAY_S0")
    x11.XSetSelectionOwner(display, selection, tray, 0)
    client_message(root, "MANAGER", [0, selection, tray, 0, 0], STRUCTURE_NOTIFY)
    x11.XSync(display, 0)
    print("ready", flush=True)

    event = Event()
    while True:
        x11.XNextEvent(display, ctypes.byref(event))
        if event.type == MAP_REQUEST:
            window = event.map_request.window
            set_longs(window, "_NET_FRAME_EXTENTS", XA_CARDINAL, [0, 0, title_bar, 0])
            x11.XMapWindow(display, window)
        elif event.type == CONFIGURE_REQUEST:
            request = event.configure
            changes = WindowChanges(request.x, request.y, request.width, request.height, request.border_width,
                                    request.above, request.detail)
            x11.XConfigureWindow(display, request.window, request.value_mask & 0x7F, ctypes.byref(changes))
        elif (event.type == CLIENT_MESSAGE and event.client.message_type == atom("_NET_SYSTEM_TRAY_OPCODE")
              and event.client.data[1] == SYSTEM_TRAY_REQUEST_DOCK):
            icon = event.client.data[2]
            x11.XReparentWindow(display, icon, tray, 0, 0)
            x11.XMapWindow(display, icon)
            client_message(icon, "_XEMBED", [0, XEMBED_EMBEDDED_NOTIFY, 0, tray, 0])
        x11.XFlush(display)


if __name__ == "__main__":
    main()
