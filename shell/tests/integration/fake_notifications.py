#!/usr/bin/python3
"""A stand-in for the desktop's notification service (org.freedesktop.Notifications) on the
session bus, for tests: it answers like a notification daemon (a notification that names the
id of one still shown replaces it) and, after each change, appends what the desktop shows as a
JSON line {"shown": [[app, summary, body], ...]} to the file given as its first argument. It refuses
a notification titled "refused by the desktop". With "--markup" after the file it announces
"body-markup", as most desktops do, and records bodies as they arrive.

Runs with the system Python, which has the D-Bus and GLib bindings (python3-dbus, python3-gi).
"""

import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
REFUSED = "refused by the desktop"


class Refused(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.Notifications.Error.Refused"


class Notifications(dbus.service.Object):
    def __init__(self, bus, record, markup):
        super().__init__(bus, PATH)
        self.record = record
        self.markup = markup
        self.last_id = 0
        self.shown = {}

    def changed(self):
        with open(self.record, "a", encoding="utf-8") as out:
            out.write(json.dumps({"shown": [self.shown[i] for i in sorted(self.shown)]}) + "\n")

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body", "body-markup", "actions"] if self.markup else ["body", "actions"]

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("fake-notifications", "orvia tests", "1.0", "1.2")

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces_id, icon, summary, body, actions, hints, timeout):
        if summary == REFUSED:
            raise Refused("the desktop refuses it")
        if replaces_id not in self.shown:
            self.last_id += 1
            replaces_id = self.last_id
        self.shown[int(replaces_id)] = [str(app), str(summary), str(body)]
        self.changed()
        return replaces_id

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, notification_id):
        if self.shown.pop(int(notification_id), None):
            self.changed()


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    service = Notifications(bus, sys.argv[1], "--markup" in sys.argv[2:])
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, service


if __name__ == "__main__":
    main()
