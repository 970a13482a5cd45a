"""A stand-in for systemd-timesyncd on a private bus: org.freedesktop.timesync1's Manager object
with the three properties the program reads, their values given as GVariant texts on the
command line. Prints "ready" once it owns its name; ends with its standard input."""

import sys
import threading

from gi.repository import Gio, GLib

INTERFACE = """<node><interface name="org.freedesktop.timesync1.Manager">
<property name="ServerName" type="s" access="read"/>
<property name="ServerAddress" type="(iay)" access="read"/>
<property name="NTPMessage" type="(uuuuittayttttbtt)" access="read"/>
</interface></node>"""


def main():
    address, server_name, server_address, message = sys.argv[1:5]
    values = {
        "ServerName": GLib.Variant.parse(GLib.VariantType("s"), server_name),
        "ServerAddress": GLib.Variant.parse(GLib.VariantType("(iay)"), server_address),
        "NTPMessage": GLib.Variant.parse(GLib.VariantType("(uuuuittayttttbtt)"), message),
    }
    connection = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    interface = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
    connection.register_object("/org/freedesktop/timesync1", interface, None,
                               lambda *args: values[args[4]], None)
    loop = GLib.MainLoop()
    Gio.bus_own_name_on_connection(connection, "org.freedesktop.timesync1", 0,
                                   lambda *_: print("ready", flush=True), lambda *_: loop.quit())
    threading.Thread(target=lambda: (sys.stdin.read(), GLib.idle_add(loop.quit)),
                     daemon=True).start()
    loop.run()


if __name__ == "__main__":
    main()
