"""Windows programs under Wine in a private desktop session, seen and driven from inside Wine.

A WineSession is a harness.Session (Xvfb, D-Bus, openbox; no accessibility bus) with a Wine prefix
of its own, copied from a template prefix that is made once per build tree (make_template). Its
Probe is the cross-built probe program running in that prefix: it lists the windows, reads their
texts with WM_GETTEXT, gives mouse and keyboard input with SendInput and sets the test clock.
tests/wine/README.md describes the API.
"""

import datetime
import fcntl
import json
import os
import re
import shutil
import subprocess

import harness



def _program(variable, *candidates):
    """The program that variable names (CMake passes the ones it found), else the first of the
    candidates found, else the last candidate's bare name."""
    if os.environ.get(variable):
        return os.environ[variable]
    for candidate in candidates:
        found = shutil.which(candidate)
        if found:
            return found
    return candidates[-1]


# Debian's /usr/bin/wine asks for the 32-bit loader too; the 64-bit one is all the tests need.
WINE = _program("VARNETTO_WINE", "/usr/lib/wine/wine64", "wine64", "wine")
WINESERVER = _program("VARNETTO_WINESERVER", "/usr/lib/wine/wineserver64", "wineserver")
# No Mono or Gecko installer dialogs when a prefix is made; no debug chatter in the logs. No
# debugger either: with winedbg a crashed program can end with exit code 0, without it the crash
# is its exit code.
WINE_ENVIRONMENT = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=;winedbg.exe=d"}
TEMPLATE_STAMP = ".varnetto-template"
# The prefix's folder of DLLs and programs: hard-linked from the template, never written.
SHARED_FOLDER = os.path.join("drive_c", "windows", "system32")
EPOCH = datetime.datetime(1970, 1, 1)


def available():
    """Whether Wine is installed here."""
    return all(shutil.which(program) for program in (WINE, WINESERVER))


def wine_version():
    return subprocess.run([WINE, "--version"], capture_output=True, text=True,
                          check=True).stdout.strip()


def make_template(path):
    """Makes the template prefix at path unless a complete one for this Wine is there already.

    Serialised by a lock beside it; the stamp, written last, holds the Wine version, so a prefix
    left half made by a killed run, or made by another Wine, is made again.
    """
    path = os.path.abspath(path)  # Wine takes no relative WINEPREFIX
    os.makedirs(os.path.dirname(path), exist_ok=True)
    version = wine_version()
    with open(path + ".lock", "w", encoding="ascii") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        stamp = os.path.join(path, TEMPLATE_STAMP)
        if os.path.exists(stamp):
            with open(stamp, encoding="ascii") as existing:
                if existing.read() == version:
                    return
        shutil.rmtree(path, ignore_errors=True)
        home = path + ".home"
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, WINEPREFIX=path, WINEARCH="win64", HOME=home, **WINE_ENVIRONMENT)
        env.pop("DISPLAY", None)
        subprocess.run([WINE, "wineboot", "--init"], env=env, check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
        subprocess.run([WINESERVER, "--wait"], env=env, check=True, timeout=600)
        with open(stamp, "w", encoding="ascii") as written:
            written.write(version)


def copy_prefix(template, target, home):
    """A private prefix: the DLL folder hard-linked, every other file copied; the user's folders
    that Wine links to the home of the template's maker point to this session's home."""
    shutil.copytree(template, target, symlinks=True,
                    ignore=lambda folder, names: [SHARED_FOLDER.rsplit(os.sep, 1)[1]]
                    if os.path.samefile(folder, os.path.join(template, "drive_c", "windows"))
                    else [])
    subprocess.run(["cp", "-al", os.path.join(template, SHARED_FOLDER),
                    os.path.join(target, SHARED_FOLDER)], check=True)
    users = os.path.join(target, "drive_c", "users")
    for user in os.listdir(users):
        for entry in os.scandir(os.path.join(users, user)):
            if entry.is_symlink():
                os.unlink(entry.path)
                os.symlink(home, entry.path)


class ProbeError(harness.HarnessError):
    """The probe refused a command or ended."""


class Probe:
    """The probe program in the session's prefix; one command a line, one JSON answer a line."""

    def __init__(self, session, path):
        self.session = session
        log = open(os.path.join(session.artifacts, "probe.log"), "wb")  # pylint: disable=consider-using-with
        self._process = subprocess.Popen(  # pylint: disable=consider-using-with
            [WINE, path], env=session.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=log, preexec_fn=harness._die_with_parent)  # pylint: disable=protected-access
        self._log = log

    def ask(self, *words):
        """Sends one command; returns its answer as a dict, or raises ProbeError."""
        line = " ".join(str(word) for word in words)
        try:
            self._process.stdin.write(line.encode() + b"\n")
            self._process.stdin.flush()
            answer = self._process.stdout.readline()
        except (BrokenPipeError, OSError) as error:
            raise ProbeError(f"the probe is gone ({error})") from None
        if not answer:
            raise ProbeError(f"the probe ended (code {self._process.poll()}) at: {line}")
        reply = json.loads(answer)
        if not reply.pop("ok"):
            raise ProbeError(f"{line}: {reply['error']}")
        return reply

    # ----- windows --------------------------------------------------------------------------

    def windows(self, title=None, visible=True, pid=None):
        """The top-level windows (dicts, see README), optionally those with this exact title."""
        return [window for window in self.ask("windows")["windows"]
                if (title is None or window["title"] == title)
                and (not visible or window["visible"])
                and (pid is None or window["pid"] == pid)]

    def window(self, hwnd):
        return self.ask("window", hwnd)["window"]

    def wait_window(self, title, timeout=harness.DEFAULT_TIMEOUT, pid=None, active=False):
        """Waits for a shown top-level window with this exact title; returns its dict.

        With active, waits also until the window manager has framed it and made it the active
        window, and until Wine has its client area where X has it; returns the window as it is
        then. A dialog's first click given before openbox has done so is lost (Wine routes it to
        the disabled main window), in some ten runs of twelve on a loaded machine; and until Wine
        has taken the frame's place from openbox, its place may be a passing one (seen as -3, -22
        for a dialog centred at 543, 488)."""
        found = harness.wait_until(lambda: next(iter(self.windows(title, pid=pid)), None),
                                   timeout, message=f"a Win32 window titled {title!r}")
        if not active:
            return found
        framed = harness.Window(self.session, harness.wait_until(
            lambda: self.session.active_window_titled(title), timeout,
            message=f"the window manager activating {title!r}"))

        def placed_as_x_has_it():
            shown = self.window(found["hwnd"])
            return shown if tuple(shown["client"][:2]) == framed.client_geometry()[:2] else None
        return harness.wait_until(placed_as_x_has_it, timeout,
                                  message=f"Wine to place {title!r} where openbox framed it")

    def place(self, hwnd, left, top):
        """Moves a top-level window's outer top-left corner to left, top (SetWindowPos) and waits
        until X has its client area where Wine has it: Wine takes the new place at once and asks
        openbox to move the frame, and a click aimed at the new place before openbox has done so
        goes to whatever X still shows there (seen as a right click that opened no menu)."""
        self.ask("place", hwnd, left, top)

        def placed():
            shown = self.window(hwnd)
            return tuple(shown["rect"][:2]) == (left, top) and any(
                harness.Window(self.session, window).client_geometry()[:2] ==
                tuple(shown["client"][:2])
                for window in self.session.find_windows(f"^{re.escape(shown['title'])}$"))
        harness.wait_until(placed, message=f"window {hwnd} at {left}, {top}, on X too")

    def children(self, hwnd):
        return self.ask("children", hwnd)["children"]

    def texts(self, hwnd):
        """The texts of the window's shown child windows, in the order Windows lists them."""
        return [child["title"] for child in self.children(hwnd) if child["visible"]]

    def child_at(self, hwnd, x, y):
        """The innermost shown child window of hwnd over client point x, y, or None."""
        origin = self.window(hwnd)["client"]
        px, py = origin[0] + x, origin[1] + y
        found = None
        for child in self.children(hwnd):
            left, top, right, bottom = child["rect"]
            if child["visible"] and left <= px < right and top <= py < bottom:
                found = child  # children come after their parents
        return found

    # ----- input ----------------------------------------------------------------------------

    def screen_point(self, hwnd, x, y):
        origin = self.window(hwnd)["client"]
        return origin[0] + x, origin[1] + y

    def click(self, hwnd, x, y, button="left"):
        """A press and a release at client point x, y of the window."""
        self.ask("click", *self.screen_point(hwnd, x, y), button)

    def click_child(self, child, timeout=harness.DEFAULT_TIMEOUT):
        """A left click in the middle of a child window (a dict from children()), once a click
        there goes to it: a window just shown may still stand behind another for the system's
        hit test, where openbox's late restacking leaves it, and the press would go to that."""
        left, top, right, bottom = child["rect"]
        x, y = (left + right) // 2, (top + bottom) // 2
        harness.wait_until(lambda: self.ask("window-at", x, y)["hwnd"] == child["hwnd"], timeout,
                           message=f"a click at {x}, {y} going to {child['title']!r}")
        self.ask("click", x, y)

    def press(self, hwnd, x, y, button="left"):
        point = self.screen_point(hwnd, x, y)
        self.ask("move", *point)
        self.ask("press", button, *point)

    def move(self, hwnd, x, y):
        self.ask("move", *self.screen_point(hwnd, x, y))

    def release(self, hwnd=None, x=None, y=None, button="left"):
        """Releases the button at client point x, y of the window, or where the pointer is."""
        self.ask("release", button, *(self.screen_point(hwnd, x, y) if hwnd else ()))

    def key(self, combination):
        """Keys such as "alt+f4", "shift+f10", "apps", "escape", "a" (see README)."""
        self.ask("key", combination)

    def type(self, text):
        """Types text (any characters, one line) into the focused window."""
        self.ask("type", text)

    def close(self, hwnd):
        """What the close button, Alt+F4 and the system menu's Close send (SC_CLOSE)."""
        self.ask("close", hwnd)

    # ----- the test clock -------------------------------------------------------------------

    def freeze_clock(self, moment):
        """The test clock shows moment (a naive datetime in UTC) until it is set again."""
        self.ask("clock-freeze", round((moment - EPOCH).total_seconds() * 1000))

    def release_clock(self):
        """The test clock follows the system's clock again."""
        self.ask("clock-offset", 0)

    def offset_clock(self, milliseconds):
        """The test clock runs milliseconds ahead of the system's clock (behind when negative),
        beside the true monotonic clock: a new offset is a step of the clock."""
        self.ask("clock-offset", milliseconds)

    def quit(self):
        if self._process.poll() is None:
            try:
                self._process.stdin.write(b"quit\n")
                self._process.stdin.close()
                self._process.wait(timeout=10)
            except (OSError, subprocess.TimeoutExpired):
                self._process.kill()
                self._process.wait()
        self._process.stdout.close()
        self._log.close()


class WineSession(harness.Session):
    """A private desktop with a private Wine prefix and the probe running in it.

    template: the template prefix (make_template); probe: the probe program's path. The session's
    time zone is UTC unless tz says otherwise, which Wine takes from TZ.
    """

    def __init__(self, template, probe, **kwargs):
        super().__init__(accessibility=False, **kwargs)
        self.probe = None
        try:
            self.prefix = os.path.join(self.root, "prefix")
            copy_prefix(template, self.prefix, self.home)
            self.env.update(WINE_ENVIRONMENT, WINEPREFIX=self.prefix)
            self.probe = Probe(self, probe)
            self.probe.ask("now")  # the prefix's wineserver is up and the probe answers
        except BaseException:
            self.close()
            raise

    def start_exe(self, path, args=(), env=None):
        """Starts a Windows program under Wine in the session; returns its harness.Program."""
        return self.start(WINE, [path, *args], env=env)

    def active_window_titled(self, title):
        """The X window that the window manager has made active, when it is a framed one with
        this exact title; else None."""
        ids = self.find_windows(f"^{re.escape(title)}$")
        active = re.search(r"0x[0-9a-f]+", self.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"],
                                                    check=False))
        window = int(active.group(0), 16) if active else None
        framed = window in ids and \
            harness.Window(self, window).property("_NET_FRAME_EXTENTS") is not None
        return window if framed else None

    @property
    def user_folder(self):
        users = os.path.join(self.prefix, "drive_c", "users")
        names = [name for name in os.listdir(users) if name.lower() != "public"]
        if len(names) != 1:
            raise harness.HarnessError(f"expected one user in the prefix, found {names}")
        return os.path.join(users, names[0])

    @property
    def settings_path(self):
        """Where the program keeps Kelsbrook.INI: %APPDATA% of the prefix's user."""
        return os.path.join(self.user_folder, "AppData", "Roaming", "Kelsbrook.INI")

    @property
    def event_log_path(self):
        return os.path.join(self.user_folder, "AppData", "Local", "Varnetto", "events.csv")

    def close(self):
        if getattr(self, "probe", None):
            self.probe.quit()
            self.probe = None
        if "WINEPREFIX" in self.env:
            subprocess.run([WINESERVER, "--kill"], env=self.env, check=False, timeout=30,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        super().close()


def wait_gone(probe, hwnd, timeout=harness.DEFAULT_TIMEOUT):
    """Waits until the window no longer shows (hidden or destroyed)."""
    def gone():
        try:
            return not probe.window(hwnd)["visible"]
        except ProbeError:
            return True
    harness.wait_until(gone, timeout, message=f"window {hwnd} to go")

