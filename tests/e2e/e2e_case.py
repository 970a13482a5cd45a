"""The base of every end-to-end test case: a fresh Session per test, and what the tests read back.

CTest passes the program under test in VARNETTO_PROGRAM. When a test fails, its screenshot and the
logs of the session go to VARNETTO_E2E_ARTIFACTS/<test id>, if that is set.
"""

import configparser
import os
import re
import shutil
import unittest

import harness

MAIN_WINDOW = "^Varnetto$"

# Client coordinates of the controls, as the main window lays them out.
START_BUTTON = (68, 58)
STOP_BUTTON = (220, 58)
BARE_BACKGROUND = (144, 114)

RESULT_LINE = re.compile(r"^(Start|Stop|Elapsed) time = (\d\d):(\d\d):(\d\d)\.(\d\d\d)$")


class SessionTestCase(unittest.TestCase):
    """Each test gets its own private desktop session in self.session."""

    session_options = {}

    def setUp(self):
        self.program_path = os.environ.get("VARNETTO_PROGRAM")
        if not self.program_path:
            self.fail("VARNETTO_PROGRAM names no program to test")
        self.session = harness.Session(**self.session_options)
        self.addCleanup(self._close_session)

    def _close_session(self):
        target = os.environ.get("VARNETTO_E2E_ARTIFACTS")
        if target and self._failed():
            try:
                self.session.screenshot(os.path.join(self.session.artifacts, "at-failure.png"))
            except harness.HarnessError:
                pass
            destination = os.path.join(target, self.id())
            shutil.rmtree(destination, ignore_errors=True)
            shutil.copytree(self.session.artifacts, destination)
            print(f"artifacts of the failed test: {destination}")
        self.session.close()

    def _failed(self):
        """Whether this test has failed so far (its sub-tests included)."""
        result = self._outcome.result if self._outcome else None
        problems = (result.failures + result.errors) if result else []
        return any(getattr(test, "test_case", test) is self for test, _ in problems)

    def start_program(self, **kwargs):
        """Starts the program under test and waits for its main window; returns both."""
        program = self.session.start(self.program_path, **kwargs)
        return program, program.wait_window(MAIN_WINDOW)

    # ----- the settings file ---------------------------------------------------------------

    def write_settings(self, text):
        with open(self.session.settings_path, "w", encoding="ascii") as settings:
            settings.write(text)

    def read_settings_bytes(self):
        with open(self.session.settings_path, "rb") as settings:
            return settings.read()

    def settings_lines(self):
        return self.read_settings_bytes().decode("ascii").splitlines()

    @staticmethod
    def settings_text(left, top, on_top):
        return f"[Form]\nLeft={left}\nTop={top}\nAlways on Top={int(on_top)}\n"


def result_line(program, kind):
    """The text of the Start, Stop or Elapsed line, or None while that line is empty."""
    prefix = f"{kind} time = "
    lines = [text for text in program.texts() if text.startswith(prefix)]
    if len(lines) > 1:
        raise AssertionError(f"more than one {kind} line: {lines}")
    return lines[0] if lines else None


def milliseconds_of_day(line):
    """The time of day that a result line shows, in milliseconds; fails on a malformed line."""
    match = RESULT_LINE.match(line or "")
    if not match:
        raise AssertionError(f"malformed result line: {line!r}")
    hours, minutes, seconds, millis = (int(group) for group in match.groups()[1:])
    if hours > 23 or minutes > 59 or seconds > 59:
        raise AssertionError(f"result line out of range: {line!r}")
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + millis


def milliseconds_of(moment):
    """The time of day of a datetime in milliseconds, truncated as the program's clock reads."""
    return ((moment.hour * 60 + moment.minute) * 60 + moment.second) * 1000 \
        + moment.microsecond // 1000


def parse_settings(data):
    """The [Form] keys of a settings file's bytes; fails when the file is not a sound INI file."""
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read_string(data.decode("ascii"))
    return dict(parser["Form"])


def never_retried(test):
    """Marks a test that must pass on its first run: a retry would hide a lost click."""
    test.never_retried = True
    return test
