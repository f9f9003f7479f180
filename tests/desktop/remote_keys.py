# Holds a remote-desktop session of a headless mutter (on the session bus) and presses the A
# key in the window that has the focus for each line read; says "ready" once the session's
# keyboard exists, "pressed" after each key. The session ends with this process.
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib

SERVICE = "org.gnome.Mutter.RemoteDesktop"
SESSION = SERVICE + ".Session"
KEY_A, KEY_LEFTSHIFT = 30, 42  # evdev key codes

bus = Gio.bus_get_sync(Gio.BusType.SESSION)


def call(path, interface, method, args=None):
    return bus.call_sync(SERVICE, path, interface, method, args, None,
                         Gio.DBusCallFlags.NONE, 10000, None)


def press(session, code):
    for down in (True, False):
        call(session, SESSION, "NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, down)))


# mutter takes its bus name a moment after its Wayland socket appears.
deadline = time.monotonic() + 30
while True:
    try:
        session = call("/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession").unpack()[0]
        break
    except GLib.Error as error:
        if time.monotonic() > deadline:
            sys.exit(f"remote_keys: {error.message}")
        time.sleep(0.1)
call(session, SESSION, "Start")
# The keyboard comes with its first key: a Shift that types nothing, so that the windows
# have their keyboard before the key that counts.
press(session, KEY_LEFTSHIFT)
print("ready", flush=True)
for _ in sys.stdin:
    press(session, KEY_A)
    print("pressed", flush=True)
