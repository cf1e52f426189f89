"""A desktop portal that holds only the settings a title bar reads: GNOME's
button layout, as org.freedesktop.portal.Settings gives it on the session
bus. Prints "ready" once the bus has given it the portal's name, and serves
until it is ended.
Usage: portal_settings.py BUTTON-LAYOUT (GNOME's own is "appmenu:close")
"""

import sys

from gi.repository import Gio, GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
INTERFACE = "org.freedesktop.portal.Settings"
INTROSPECTION = f"""
<node>
  <interface name="{INTERFACE}">
    <method name="ReadAll">
      <arg type="as" name="namespaces" direction="in"/>
      <arg type="a{{sa{{sv}}}}" name="value" direction="out"/>
    </method>
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="ReadOne">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
  </interface>
</node>
"""


def serve(layout):
    settings = {"org.gnome.desktop.wm.preferences": {"button-layout": GLib.Variant("s", layout)}}

    def call(_connection, _sender, _path, _interface, method, parameters, invocation):
        if method == "ReadAll":
            (namespaces,) = parameters.unpack()
            found = {name: keys for name, keys in settings.items() if not namespaces or name in namespaces}
            invocation.return_value(GLib.Variant("(a{sa{sv}})", (found,)))
            return
        namespace, key = parameters.unpack()
        value = settings.get(namespace, {}).get(key)
        if value is None:
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", f"no {namespace} {key}")
        elif method == "Read":
            # The portal's first version wraps the value in a second variant.
            invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value),)))
        else:
            invocation.return_value(GLib.Variant("(v)", (value,)))

    def property_of(*_):
        return GLib.Variant("u", 2)

    loop = GLib.MainLoop()
    interface = Gio.DBusNodeInfo.new_for_xml(INTROSPECTION).interfaces[0]

    def connected(connection, _name):
        connection.register_object(PATH, interface, call, property_of, None)

    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, connected,
                     lambda *_: print("ready", flush=True), lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(f"usage: {sys.argv[0]} BUTTON-LAYOUT")
    serve(sys.argv[1])
