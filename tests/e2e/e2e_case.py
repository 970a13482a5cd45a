"""The base of every end-to-end test case: a fresh Session per test and the settings-file readers;
the main window's places and result-line readers, from tools/xsession, handed on to the tests.

CTest passes the program under test in VARNETTO_PROGRAM. When a test fails, its screenshot and the
logs of the session go to VARNETTO_E2E_ARTIFACTS/<test id>, if that is set.
"""

import configparser
import os
import shutil
import unittest

import harness
import sound
# The tests import the main window's places and result-line readers from here; they are written
# once, in tools/xsession/main_window.py, which the benchmarks share.
from main_window import (  # noqa: F401  pylint: disable=unused-import
    BARE_BACKGROUND, CLOCK_MARK, MAIN_WINDOW, START_BUTTON, STOP_BUTTON, milliseconds_of,
    milliseconds_of_day, result_line)


def never_retried(test):
    """Marks a test that a second run would defeat, such as one that checks that no click is lost:
    the test command gives every other failed e2e test one more run, never this one."""
    test.never_retried = True
    return test


def skip_or_fail_in_ci(test, reason):
    """Skips test, saying why this machine cannot run it; under CI=true, where every test must
    run, fails it instead."""
    if os.environ.get("CI") == "true":
        test.fail(f"this test may not skip in CI (CI=true): {reason}")
    raise unittest.SkipTest(reason)


class SessionTestCase(unittest.TestCase):
    """Each test gets its own private desktop session in self.session."""

    session_options = {}
    program_variable = "VARNETTO_PROGRAM"

    def setUp(self):
        self.program_path = os.environ.get(self.program_variable)
        if not self.program_path:
            self.fail(f"{self.program_variable} names no program to test")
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

    def start_sound_server(self, sink=sound.SINK):
        """Starts the session's own sound server (tools/xsession/sound.py) and returns its process;
        skips where none can start here, failing under CI=true."""
        try:
            return sound.start_server(self.session, sink)
        except harness.HarnessError as error:
            skip_or_fail_in_ci(self, str(error))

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


def parse_settings(data):
    """The [Form] keys of a settings file's bytes; fails when the file is not a sound INI file."""
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read_string(data.decode("ascii"))
    return dict(parser["Form"])
