"""A private desktop session for the end-to-end tests and the benchmarks of a real X11 program.

A Session owns a temporary HOME and XDG_CONFIG_HOME, an Xvfb server on a display of its own, a
D-Bus session bus, the accessibility bus and openbox. Programs started in it get that environment,
optionally with libfaketime in front of their clock. Everything is torn down when the session
closes, also after a failed test. tests/e2e/README.md describes the API.

Runs with /usr/bin/python3, whose pyatspi comes from Debian.
"""

import ctypes
import datetime
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time

FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
ATSPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# libatspi binds to one accessibility bus per process, for good: one such session per process.
_accessibility_session = None

# Generous on purpose: the tests must hold on a loaded two-core machine.
DEFAULT_TIMEOUT = 30.0


class HarnessError(AssertionError):
    """A condition the test waited for did not come, or a session service failed."""


def wait_until(condition, timeout=DEFAULT_TIMEOUT, interval=0.05, message="condition"):
    """Polls condition() until it returns a true value, which is returned; raises on timeout.

    An exception inside condition() counts as "not yet" (windows and accessible objects come
    and go while a program starts or ends); the last one is reported on timeout.
    """
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # pylint: disable=broad-except
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise HarnessError(f"timed out after {timeout:.0f} s waiting for {message}{detail}")
        time.sleep(interval)


class _ClientMessage(ctypes.Structure):
    """Xlib's XClientMessageEvent, padded to the size of an XEvent."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def _xlib():
    """libX11, with the prototypes of the few calls the harness makes itself."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


class _WindowManagerNudge:
    """Wakes openbox ten times a second with a client message that only it receives.

    Openbox now and then leaves an event it has already read from the X connection unhandled
    until the next one arrives (seen with a map request on a busy machine: the window stays
    unframed, Alt+F4 does nothing). A message with an empty event mask goes to the client that
    created the target window alone, so the program under test never sees it.
    """

    CLIENT_MESSAGE = 33

    def __init__(self, display, window):
        self._xlib = _xlib()
        self._display = self._xlib.XOpenDisplay(display.encode())
        if not self._display:
            raise HarnessError(f"cannot open display {display} to nudge the window manager")
        self._message = _ClientMessage(
            type=self.CLIENT_MESSAGE, window=window, format=32,
            message_type=self._xlib.XInternAtom(self._display, b"_VARNETTO_E2E_NUDGE", 0))
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, name="openbox nudge", daemon=True)
        self._thread.start()

    def _run(self):
        while not self._stop.wait(0.1):
            self._xlib.XSendEvent(self._display, self._message.window, 0, 0,
                                  ctypes.byref(self._message))
            self._xlib.XFlush(self._display)

    def close(self):
        self._stop.set()
        self._thread.join()
        self._xlib.XCloseDisplay(self._display)


def _die_with_parent():
    """Run in each child before exec: it gets SIGKILL when the harness itself dies."""

    pr_set_pdeathsig = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(pr_set_pdeathsig, signal.SIGKILL)


class Session:
    """One private desktop: use as a context manager, or call close() yourself."""

    def __init__(self, screen="1280x1024x24", accessibility=True, window_manager=True,
                 tz="UTC", lang="C.UTF-8"):
        self.accessibility = accessibility
        self.window_manager = window_manager
        self._services = []
        self._programs = []
        self._nudge = None
        self._atspi = None
        self.root = tempfile.mkdtemp(prefix="varnetto-e2e-")
        try:
            self.home = os.path.join(self.root, "home")
            self.config_dir = os.path.join(self.home, ".config")
            self.runtime_dir = os.path.join(self.root, "run")
            self.artifacts = os.path.join(self.root, "artifacts")
            for folder in (self.config_dir, self.runtime_dir, self.artifacts):
                os.makedirs(folder, mode=0o700)
            self.env = self._base_environment(tz, lang)
            self._start_x(screen)
            self._take_the_typing_keyboard()
            self._start_dbus()
            if window_manager:
                self._start_openbox()
            if accessibility:
                self._start_accessibility()
        except BaseException:
            self.close()
            raise

    # ----- set-up ---------------------------------------------------------------------------

    def _base_environment(self, tz, lang):
        keep = ("PATH", "USER", "LOGNAME", "SHELL", "TERM", "ASAN_OPTIONS", "UBSAN_OPTIONS",
                "LSAN_OPTIONS")
        env = {key: os.environ[key] for key in keep if key in os.environ}
        env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.config_dir,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_STATE_HOME": os.path.join(self.home, ".local", "state"),
            "TZ": tz,
            "LANG": lang,
            "QT_QPA_PLATFORM": "xcb",
            # Marks every process of this session, the services that D-Bus starts included,
            # so that close() can find the ones that left our process tree.
            "VARNETTO_E2E_SESSION": self.root,
        })
        if self.accessibility:
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        return env

    def _spawn_service(self, name, argv, **kwargs):
        log = open(os.path.join(self.artifacts, name + ".log"), "wb")  # pylint: disable=consider-using-with
        process = subprocess.Popen(  # pylint: disable=consider-using-with
            argv, env=self.env, stdin=subprocess.DEVNULL, stderr=log,
            stdout=kwargs.pop("stdout", log), preexec_fn=_die_with_parent, **kwargs)
        self._services.append((name, process, log))
        return process

    def start_service(self, name, argv, **kwargs):
        """A service of the session that a test needs (a sound server, say), in the session's
        environment, its output in the artifacts; it is stopped with the session."""
        return self._spawn_service(name, argv, **kwargs)

    def _read_line(self, process, name, pipe):
        """Reads one line that a service prints at start-up, failing if it dies first."""
        line = pipe.readline()
        if not line:
            process.wait(timeout=5)
            raise HarnessError(f"{name} ended at start (code {process.returncode}); "
                               f"see {self.artifacts}/{name}.log")
        return line.decode().strip()

    def _start_x(self, screen):
        read_end, write_end = os.pipe()
        try:
            xvfb = self._spawn_service(
                "Xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                         "-nolisten", "tcp", "-noreset", "+extension", "XTEST"],
                pass_fds=(write_end,))
        finally:
            os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            number = self._read_line(xvfb, "Xvfb", pipe)
        self.display = ":" + number
        self.env["DISPLAY"] = self.display

    def _take_the_typing_keyboard(self):
        """Types one key before any client but ours is there, so that no later key changes the
        keyboard mapping.

        The X server gives the core keyboard the keymap of the device that typed last, and tells
        every client that the mapping changed. xdotool types on the XTEST device, so the first
        key it types changes the mapping: openbox then lets go of its key bindings while it binds
        them again, and an Alt+F4 typed meanwhile goes to the program as plain keys (seen under
        load: a program that was never asked to close).
        """
        self.key("shift")

    def _start_dbus(self):
        dbus = self._spawn_service(
            "dbus-session", ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(dbus, "dbus-session", dbus.stdout)

    def _start_openbox(self):
        """Starts openbox and waits until it frames new windows.

        Openbox announces itself on the root window before it manages anything, so a probe
        window must get its frame first. From then on the nudge keeps it answering.
        """
        self._spawn_service("openbox", ["openbox", "--sm-disable"])
        check = wait_until(lambda: re.search(r"window id # (0x[0-9a-f]+)", self.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)),
            message="openbox to announce itself")
        self._nudge = _WindowManagerNudge(self.display, int(check.group(1), 16))
        self._wait_for_a_frame()

    def start_wayland(self):
        """Starts a headless Wayland compositor (weston) beside the X server; returns the name
        of its socket in the session's XDG_RUNTIME_DIR, for WAYLAND_DISPLAY. The session's
        own environment does not name it."""
        socket = "wayland-e2e"
        self._spawn_service("weston", ["weston", "--backend=headless-backend.so",
                                       f"--socket={socket}", "--idle-time=0", "--no-config"])
        wait_until(lambda: os.path.exists(os.path.join(self.runtime_dir, socket)),
                   message="weston's socket")
        return socket

    def _wait_for_a_frame(self):
        probe = subprocess.Popen(  # pylint: disable=consider-using-with
            ["xmessage", "-title", "varnetto-e2e-probe", "ready"], env=self.env,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_die_with_parent)
        try:
            wait_until(lambda: any(Window(self, w).property("_NET_FRAME_EXTENTS")
                                   for w in self.find_windows("^varnetto-e2e-probe$")),
                       message="openbox to frame a window")
        finally:
            _stop(probe)

    def _start_accessibility(self):
        """Starts the accessibility bus and its registry before any program runs.

        A Qt program looks for the bus once, at start; asking the registry here makes the
        session bus start the launcher, which starts the bus and the registry.
        """
        global _accessibility_session  # pylint: disable=global-statement
        if _accessibility_session is not None:
            raise HarnessError("only one session per process can have accessibility: run each "
                               "test in a process of its own (CTest does)")
        _accessibility_session = self
        # libatspi takes the buses from the environment of this process, once.
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "HOME"):
            os.environ[key] = self.env[key]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        import pyatspi  # pylint: disable=import-outside-toplevel

        self._atspi = pyatspi
        wait_until(lambda: pyatspi.Registry.getDesktop(0) is not None,
                   message="the accessibility registry")
        wait_until(lambda: "AT_SPI_BUS" in self.run(["xprop", "-root", "AT_SPI_BUS"],
                                                    check=False),
                   message="the accessibility bus address on the root window")

    # ----- running things ------------------------------------------------------------------

    def run(self, argv, check=True, timeout=DEFAULT_TIMEOUT):
        """Runs a short command (xdotool, xprop ...) in the session; returns its output."""
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True,
                                timeout=timeout, check=False)
        if check and result.returncode != 0:
            raise HarnessError(f"{' '.join(argv)} failed ({result.returncode}): "
                               f"{result.stderr.strip()}")
        return result.stdout

    def run_bytes(self, argv, timeout=DEFAULT_TIMEOUT):
        """Runs a command in the session that prints binary data (import ... ppm:-); returns it."""
        result = subprocess.run(argv, env=self.env, capture_output=True, timeout=timeout,
                                check=False)
        if result.returncode != 0:
            raise HarnessError(f"{' '.join(argv)} failed ({result.returncode}): "
                               f"{result.stderr.decode(errors='replace').strip()}")
        return result.stdout

    def start(self, program, args=(), fake_time=None, env=None):
        """Starts program in the session and returns its Program.

        fake_time: a datetime (naive = in the session's TZ) that the program's clock shows
        right now; its clock then runs on at the normal rate (libfaketime, relative offset).
        env: variables to set for the program alone; a value of None unsets the variable.
        """
        program_env = dict(self.env)
        offset = 0
        if fake_time is not None:
            if not os.path.exists(FAKETIME_LIBRARY):
                raise HarnessError(f"libfaketime not found at {FAKETIME_LIBRARY}")
            offset = round(self._timestamp(fake_time) - time.time())
            program_env.update({
                "LD_PRELOAD": FAKETIME_LIBRARY,
                "FAKETIME": f"{offset:+d}",
                # Timers and event loops keep the true monotonic clock.
                "FAKETIME_DONT_FAKE_MONOTONIC": "1",
            })
        for key, value in (env or {}).items():
            if value is None:
                program_env.pop(key, None)
            else:
                program_env[key] = value
        index = len(self._programs)
        log = open(os.path.join(self.artifacts, f"program-{index}.log"), "wb")  # pylint: disable=consider-using-with
        process = subprocess.Popen(  # pylint: disable=consider-using-with
            [program, *args], env=program_env, stdin=subprocess.DEVNULL, stdout=log,
            stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        started = Program(self, process, log, offset)
        self._programs.append(started)
        return started

    def _timestamp(self, moment):
        if moment.tzinfo is not None:
            return moment.timestamp()
        return _with_tz(self.env["TZ"], moment.timestamp)

    def x_server_pid(self):
        """The process id of the session's X server."""
        return next(process.pid for name, process, _ in self._services if name == "Xvfb")

    def local_time(self, timestamp):
        """The session's local date and time of a POSIX timestamp."""
        return _with_tz(self.env["TZ"], lambda: datetime.datetime.fromtimestamp(timestamp))

    # ----- the desktop ---------------------------------------------------------------------

    def find_windows(self, name, pid=None, visible=True):
        """Ids of the top-level windows whose title matches the regular expression name,
        optionally only those of the process pid (by _NET_WM_PID)."""
        argv = ["xdotool", "search"]
        if visible:
            argv.append("--onlyvisible")
        ids = [int(line) for line in self.run(argv + ["--name", name], check=False).split()]
        if pid is None:
            return ids
        return [window for window in ids if Window(self, window).pid() == pid]

    def request_close(self, *window_ids):
        """Asks each window to close as the window manager does for Alt+F4 (WM_DELETE_WINDOW),
        all in one flush: no focus needed, so several programs can be asked at the same moment.
        Returns time.monotonic() right after the requests left."""
        xlib = _xlib()
        display = xlib.XOpenDisplay(self.env["DISPLAY"].encode())
        if not display:
            raise HarnessError(f"cannot open display {self.env['DISPLAY']}")
        try:
            protocols = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
            delete = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            for window in window_ids:
                message = _ClientMessage(type=_WindowManagerNudge.CLIENT_MESSAGE, window=window,
                                         format=32, message_type=protocols)
                message.data[0] = delete
                xlib.XSendEvent(display, window, 0, 0, ctypes.byref(message))
            xlib.XFlush(display)
            return time.monotonic()
        finally:
            xlib.XCloseDisplay(display)

    def key(self, *keys):
        """Types keys (xdotool names, e.g. "alt+F4") to whatever has the focus."""
        self.run(["xdotool", "key", "--clearmodifiers", *keys])

    def type_text(self, text):
        """Types text to whatever has the focus. A character the keyboard map lacks (ë on the
        server's US map) is put on a spare key of the map first: xdotool would map it for each
        key press and take it away again, and a program reading the key after that gets none."""
        missing = sorted({char for char in text if ord(char) > 127})
        if missing:
            spare = [int(line.split()[1]) for line in self.run(["xmodmap", "-pke"]).splitlines()
                     if line.partition("=")[2].strip() == ""]
            if len(spare) < len(missing):
                raise HarnessError(f"no spare keys for {missing}")
            for char, keycode in zip(missing, spare):
                self.run(["xmodmap", "-e", f"keycode {keycode} = U{ord(char):04X}"])
        self.run(["xdotool", "type", "--delay", "20", text])

    def pointer(self):
        values = dict(line.split("=", 1) for line in
                      self.run(["xdotool", "getmouselocation", "--shell"]).split())
        return int(values["X"]), int(values["Y"])

    def screenshot(self, path=None):
        """Saves the whole screen as PNG; returns the path."""
        path = path or os.path.join(self.artifacts, f"screen-{time.monotonic_ns()}.png")
        self.run(["import", "-window", "root", path])
        return path

    @property
    def settings_path(self):
        return os.path.join(self.config_dir, "Kelsbrook.INI")

    @property
    def event_log_path(self):
        return os.path.join(self.home, ".local", "state", "varnetto", "events.csv")

    @property
    def atspi(self):
        if self._atspi is None:
            raise HarnessError("this session was made without accessibility")
        return self._atspi

    # ----- tear-down -----------------------------------------------------------------------

    def close(self):
        # The X server goes last, once every client of this session is gone: a later session
        # may get the same display number, and a straggler of ours (a service that D-Bus
        # started late, say) that connected then would join that session's desktop.
        for program in self._programs:
            program.kill()
        if self._nudge:
            self._nudge.close()
            self._nudge = None
        clients = [entry for entry in self._services if entry[0] != "Xvfb"]
        x_server = [entry for entry in self._services if entry[0] == "Xvfb"]
        for _, process, log in reversed(clients):
            _stop(process)
            log.close()
        _kill_marked_processes(self.root, spare={process.pid for _, process, _ in x_server})
        for _, process, log in x_server:
            _stop(process)
            log.close()
        self._services.clear()
        if os.environ.get("VARNETTO_E2E_KEEP"):
            print(f"session files kept in {self.root}")
        else:
            shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Program:
    """A program started in a Session."""

    def __init__(self, session, process, log, fake_offset):
        self.session = session
        self.process = process
        self._log = log
        self.fake_offset = fake_offset

    @property
    def pid(self):
        return self.process.pid

    def fake_now(self):
        """The program's clock right now, as a local datetime of the session."""
        return self.session.local_time(time.time() + self.fake_offset)

    def running(self):
        return self.process.poll() is None

    def wait_window(self, name="^Varnetto$", timeout=DEFAULT_TIMEOUT):
        """Waits until the program shows a top-level window whose title matches, framed by the
        window manager when there is one (until then its frame's place is not known); returns
        it."""
        def framed(window):
            return not self.session.window_manager or \
                Window(self.session, window).property("_NET_FRAME_EXTENTS") is not None

        def mapped():
            if not self.running():
                raise HarnessError(f"the program ended with code {self.process.returncode}")
            ids = [window for window in self.session.find_windows(name, pid=self.pid)
                   if framed(window)]
            return ids[0] if ids else None
        try:
            return Window(self.session, wait_until(mapped, timeout,
                                                   message=f"a window named {name}"))
        except HarnessError as error:
            raise HarnessError(f"{error}\n{self.diagnosis()}") from None

    def diagnosis(self):
        """Where the program's threads wait (their backtraces too), the active window and the
        named windows of the display."""
        lines = [f"{name}: {'running' if process.poll() is None else process.returncode}"
                 for name, process, _ in self.session._services]  # pylint: disable=protected-access
        lines.append(f"process {self.pid}, code {self.process.poll()}:")
        for task in sorted(os.listdir(f"/proc/{self.pid}/task")) if self.running() else []:
            try:
                with open(f"/proc/{self.pid}/task/{task}/comm", encoding="utf-8") as comm, \
                        open(f"/proc/{self.pid}/task/{task}/wchan", encoding="utf-8") as wchan:
                    lines.append(f"  thread {task} {comm.read().strip()}: {wchan.read()}")
            except OSError:
                pass
        if self.running():
            lines.append(self._stacks())
        active = self.session.run(["xdotool", "getactivewindow"], check=False).strip()
        lines.append(f"active window: {active}")
        tree = self.session.run(["xwininfo", "-root", "-tree"], check=False)
        lines += [line for line in tree.splitlines() if '"' in line]
        return "\n".join(lines)

    def _stacks(self):
        """Every thread's backtrace, by gdb, or why there is none."""
        try:
            result = subprocess.run(
                ["gdb", "-p", str(self.pid), "-batch", "-nx", "-ex", "thread apply all bt 30"],
                capture_output=True, text=True, timeout=DEFAULT_TIMEOUT, check=False)
        except (OSError, subprocess.TimeoutExpired) as error:
            return f"no backtrace: {error}"
        return "\n".join(line for line in result.stdout.splitlines()
                         if line.startswith(("Thread ", "#")))

    def signal(self, number):
        self.process.send_signal(number)

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end; returns its exit code (negative: killed by signal)."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"the program did not end within {timeout:.0f} s\n"
                               f"{self.diagnosis()}") from None

    def kill(self):
        if self.running():
            self.process.kill()
        self.process.wait()
        self._log.close()

    def output(self):
        """What the program wrote to stdout and stderr so far."""
        self._log.flush()
        with open(self._log.name, "rb") as log:
            return log.read().decode(errors="replace")

    # ----- accessibility -------------------------------------------------------------------

    def accessible(self, timeout=DEFAULT_TIMEOUT):
        """The program's application object on the accessibility bus, found by process id."""
        desktop = self.session.atspi.Registry.getDesktop(0)

        def find():
            desktop.clear_cache()
            for index in range(desktop.childCount):
                app = desktop.getChildAtIndex(index)
                if app is not None and app.get_process_id() == self.pid:
                    return app
            return None
        return wait_until(find, timeout, interval=0.1,
                          message=f"process {self.pid} on the accessibility bus")

    def accessible_items(self, roles=("label", "push button")):
        """(role, name) of every showing object of the given role names, in tree order.

        The cache is cleared first, so the names are what the program shows now.
        """
        app = self.accessible()
        app.clear_cache()
        found = []

        def walk(node):
            for index in range(node.childCount):
                child = node.getChildAtIndex(index)
                if child is None:
                    continue
                role = child.getRoleName()
                if role in roles and child.getState().contains(
                        self.session.atspi.STATE_SHOWING):
                    found.append((role, child.name))
                walk(child)
        walk(app)
        return found

    def texts(self):
        """The names of the showing labels and buttons, in tree order."""
        return [name for _, name in self.accessible_items()]


class Window:
    """A top-level X window of a program, by its id."""

    def __init__(self, session, window_id):
        self.session = session
        self.id = window_id

    def __repr__(self):
        return f"Window(0x{self.id:x})"

    def info(self):
        """xwininfo's fields: absolute_x/y (client area), width, height, map_state ..."""
        text = self.session.run(["xwininfo", "-id", str(self.id)])
        fields = {}
        for line in text.splitlines():
            if ":" in line:
                key, value = line.split(":", 1)
                fields[key.strip().lower().replace(" ", "_").replace("-", "_")] = value.strip()
        return fields

    def client_geometry(self):
        """(x, y, width, height) of the client area, in root coordinates."""
        fields = self.info()
        return (int(fields["absolute_upper_left_x"]), int(fields["absolute_upper_left_y"]),
                int(fields["width"]), int(fields["height"]))

    def frame_extents(self):
        """(left, right, top, bottom) of the window manager's frame (_NET_FRAME_EXTENTS)."""
        values = self.property("_NET_FRAME_EXTENTS")
        return tuple(int(v) for v in values.split(",")) if values else (0, 0, 0, 0)

    def frame_position(self):
        """The outer frame's top-left corner in root coordinates, as X reports it."""
        x, y, _, _ = self.client_geometry()
        left, _, top, _ = self.frame_extents()
        return x - left, y - top

    def property(self, name):
        """The value text of a window property as xprop prints it, or None when unset."""
        text = self.session.run(["xprop", "-id", str(self.id), name], check=False)
        match = re.search(r"[=:]\s*(.*)$", text.strip())
        if "not found" in text or "no such atom" in text or not match:
            return None
        return match.group(1)

    def pid(self):
        value = self.property("_NET_WM_PID")
        return int(value) if value and value.isdigit() else None

    def title(self):
        value = self.property("_NET_WM_NAME") or self.property("WM_NAME")
        return value.strip('"') if value else None

    def states(self):
        """The set of _NET_WM_STATE atoms, e.g. {"_NET_WM_STATE_ABOVE"}."""
        value = self.property("_NET_WM_STATE")
        return {atom.strip() for atom in value.split(",")} if value else set()

    def exists(self):
        return not self.session.run(["xwininfo", "-id", str(self.id)], check=False) == ""

    def activate(self):
        self.session.run(["xdotool", "windowactivate", "--sync", str(self.id)])
        wait_until(lambda: int(self.session.run(["xdotool", "getactivewindow"])) == self.id,
                   message=f"{self} to be active")

    def move_pointer(self, x, y):
        """Puts the pointer at client coordinates x, y."""
        self.session.run(["xdotool", "mousemove", "--window", str(self.id), str(x), str(y)])

    def click(self, x, y, button=1):
        """Clicks at client coordinates x, y."""
        self.move_pointer(x, y)
        self.session.run(["xdotool", "click", str(button)])

    def press(self, x, y, button=1):
        self.move_pointer(x, y)
        self.session.run(["xdotool", "mousedown", str(button)])

    def release(self, button=1):
        self.session.run(["xdotool", "mouseup", str(button)])

    def move(self, x, y):
        """Asks the window manager to move the window (client position, its frame follows)."""
        self.session.run(["xdotool", "windowmove", "--sync", str(self.id), str(x), str(y)])

    def close_by_keyboard(self):
        """Alt+F4 to the window, which openbox turns into a close request."""
        self.activate()
        self.session.key("alt+F4")


def _with_tz(tz, function):
    """Runs function with the process time zone set to tz (the session's, not the machine's)."""
    saved = os.environ.get("TZ")
    os.environ["TZ"] = tz
    time.tzset()
    try:
        return function()
    finally:
        if saved is None:
            os.environ.pop("TZ", None)
        else:
            os.environ["TZ"] = saved
        time.tzset()


def _stop(process, grace=5.0):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    for pipe in (process.stdout, process.stderr):
        if pipe:
            pipe.close()


def _kill_marked_processes(marker, spare=()):
    """Kills the processes whose environment carries this session's marker, but for those in
    spare, by pid, and waits until they are gone."""
    needle = f"VARNETTO_E2E_SESSION={marker}".encode()
    killed = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid() or int(entry) in spare:
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if needle in environ.read().split(b"\0"):
                    os.kill(int(entry), signal.SIGKILL)
                    killed.append(int(entry))
        except (OSError, ProcessLookupError):
            pass
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline and any(_alive(pid) for pid in killed):
        time.sleep(0.02)


def _alive(pid):
    """Whether pid still runs (a zombie has ended: its parent just has not reaped it)."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as stat:
            return stat.read().rsplit(b")", 1)[1].split()[0] != b"Z"
    except OSError:
        return False
