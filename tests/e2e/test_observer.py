"""The observer's record on the real desktop: Universal Time and Copy Results from the menu, the
event log on disk (also after a kill -9 and while it cannot be written), a daylight-saving
shift crossed under faketime, and Esc closing the program's own windows."""

import csv
import datetime
import os
import re
import select
import shutil
import signal
import threading
import time
import zoneinfo

import harness
from e2e_case import (START_BUTTON, STOP_BUTTON, SessionTestCase, milliseconds_of_day,
                      never_retried, result_line, skip_or_fail_in_ci)
from test_menu_stay_on_top import choose_from_menu

LOG_COLUMNS = ["run", "measurement", "reading", "local date", "local time", "UTC date",
               "UTC time", "UTC offset", "elapsed", "clock synchronised",
               "clock maximum error ms", "clock estimated error ms", "clock step ms",
               "time service", "time source", "time source age s", "time source root delay ms",
               "time source root dispersion ms", "device"]
LOG_MARK = "Event log not saved"
UTC_LINE = re.compile(r"^(Start|Stop) time = (\d\d:\d\d:\d\d\.\d\d\d) UTC$")


class ObserverTest(SessionTestCase):
    session_options = {"tz": "Europe/Berlin"}

    def log_records(self):
        """The event log as CSV records; [] while there is no file."""
        if not os.path.exists(self.session.event_log_path):
            return []
        with open(self.session.event_log_path, newline="", encoding="utf-8") as log:
            data = log.read()
        self.assertTrue(data.endswith("\r\n"), "every line of the log is whole")
        return list(csv.reader(data.splitlines()))

    def wait_log(self, count):
        """The log's records once it holds the header and count lines."""
        return harness.wait_until(
            lambda: (lambda records: records if len(records) == count + 1 else None)(
                self.log_records()), message=f"{count} lines in the event log")

    def click_for(self, program, window, button, kind, previous=None):
        window.click(*button)
        return harness.wait_until(
            lambda: (lambda line: line if line and line != previous else None)(
                result_line(program, kind)), message=f"the {kind} line")

    def windows_besides_tooltips(self, program):
        """The program's visible top-level windows, its hint left out."""
        return [found for found in self.session.find_windows(".*", pid=program.pid)
                if "TOOLTIP" not in (harness.Window(self.session, found).property(
                    "_NET_WM_WINDOW_TYPE") or "")]

    def clipboard(self):
        return self.session.run(["xclip", "-selection", "clipboard", "-o"], check=False)

    def test_esc_closes_the_programs_own_windows(self):
        program, window = self.start_program()
        for key, title in (("e", "^Event Log$"), ("l", "^Clock Status$"),
                           ("r", "^Reaction Time$")):
            with self.subTest(window=title):
                window.activate()
                choose_from_menu(self.session, program, window, key)
                opened = program.wait_window(title)
                opened.activate()
                self.session.key("Escape")
                harness.wait_until(lambda t=title: not self.session.find_windows(
                    t, pid=program.pid), message=f"Esc closing {title}")
        self.assertTrue(program.running(), "Esc never ends the program")
        self.assertEqual(self.windows_besides_tooltips(program), [window.id])

    def test_universal_time_copy_results_and_the_option_kept(self):
        program, window = self.start_program(fake_time=datetime.datetime(2024, 1, 5, 10, 0, 0))
        start = self.click_for(program, window, START_BUTTON, "Start")
        stop = self.click_for(program, window, STOP_BUTTON, "Stop")
        elapsed = harness.wait_until(lambda: result_line(program, "Elapsed"),
                                     message="the elapsed line")

        choose_from_menu(self.session, program, window, "c")
        harness.wait_until(lambda: self.clipboard() == f"{start}\n{stop}\n{elapsed}\n",
                           message="the three lines on the clipboard")

        choose_from_menu(self.session, program, window, "u")
        harness.wait_until(lambda: "UTC:" in program.texts(), message="the UTC caption")
        texts = program.texts()
        self.assertNotIn("Time:", texts)
        utc_start = [t for t in texts if t.startswith("Start time = ")][0]
        utc_stop = [t for t in texts if t.startswith("Stop time = ")][0]
        self.assertRegex(utc_start, UTC_LINE)
        self.assertRegex(utc_stop, UTC_LINE)
        hour = 3600 * 1000
        self.assertEqual(milliseconds_of_day(utc_start[:-4]), milliseconds_of_day(start) - hour)
        self.assertEqual(milliseconds_of_day(utc_stop[:-4]), milliseconds_of_day(stop) - hour)
        self.assertEqual(result_line(program, "Elapsed"), elapsed, "a duration stays")

        window.activate()
        self.session.key("ctrl+c")
        harness.wait_until(lambda: self.clipboard() == f"{utc_start}\n{utc_stop}\n{elapsed}\n",
                           message="Ctrl+C: the lines as shown now")

        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0, program.output())
        self.assertIn("[Options]", self.settings_lines())
        self.assertIn("Universal Time=1", self.settings_lines())

        program, _ = self.start_program()
        harness.wait_until(lambda: "UTC:" in program.texts(), message="UTC from the settings")

    def test_a_program_whose_options_never_changed_writes_four_lines(self):
        program, window = self.start_program()
        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0, program.output())
        self.assertEqual(len(self.settings_lines()), 4, self.settings_lines())

    def test_readings_are_logged_as_shown(self):
        program, window = self.start_program(fake_time=datetime.datetime(2024, 1, 5, 23, 0, 0))
        start = self.click_for(program, window, START_BUTTON, "Start")
        stop = self.click_for(program, window, STOP_BUTTON, "Stop")
        elapsed = harness.wait_until(lambda: result_line(program, "Elapsed"),
                                     message="the elapsed line")
        records = self.wait_log(2)
        self.assertEqual(records[0], LOG_COLUMNS)
        first, second = records[1], records[2]
        self.assertEqual(first[0], second[0], "one run")
        self.assertRegex(first[0], r"^[0-9a-f]{12}$")
        self.assertEqual((first[1], first[2], first[8]), ("1", "Start", ""))
        self.assertEqual((second[1], second[2]), ("1", "Stop"))
        self.assertEqual(first[3], "2024-01-05")
        self.assertEqual(first[4], start.split(" = ")[1])
        self.assertEqual(second[4], stop.split(" = ")[1])
        self.assertEqual(second[8], elapsed.split(" = ")[1])
        self.assertEqual(first[7], "+01:00")
        self.assertEqual(milliseconds_of_day("Start time = " + first[6]),
                         milliseconds_of_day(start) - 3600 * 1000)
        # The machine's own kernel state: what each state writes is test_clock_status's.
        self.assertIn(first[9], ("yes", "no", "unknown"))
        self.assertEqual(first[9:12], second[9:12], "one state, read once a second")

    @never_retried
    def test_a_kill_one_second_after_a_stop_loses_no_line(self):
        program, window = self.start_program()
        self.click_for(program, window, START_BUTTON, "Start")
        stop = self.click_for(program, window, STOP_BUTTON, "Stop")
        time.sleep(1)
        program.signal(signal.SIGKILL)
        self.assertEqual(program.wait_exit(), -signal.SIGKILL)
        records = self.log_records()
        self.assertEqual(len(records), 3, records)
        self.assertEqual(records[2][2], "Stop")
        self.assertEqual(records[2][4], stop.split(" = ")[1])

    def images(self, program):
        return [name for _, name in program.accessible_items(roles=("image",))]

    def test_a_log_that_cannot_be_written_shows_in_the_caption_and_the_window(self):
        state = os.path.dirname(os.path.dirname(self.session.event_log_path))
        os.makedirs(state)
        with open(os.path.join(state, "varnetto"), "w", encoding="ascii") as blocker:
            blocker.write("in the way\n")
        program, window = self.start_program()
        program.accessible()
        self.assertNotIn(LOG_MARK, self.images(program))
        self.click_for(program, window, START_BUTTON, "Start")
        failing = program.wait_window("^Varnetto - event log not saved$")
        self.assertEqual(failing.id, window.id)
        harness.wait_until(lambda: LOG_MARK in self.images(program),
                           message="the window's own mark for the log")
        stop = self.click_for(program, window, STOP_BUTTON, "Stop")
        self.assertEqual(self.windows_besides_tooltips(program), [window.id], "no box comes up")
        os.remove(os.path.join(state, "varnetto"))
        program.wait_window("^Varnetto$")
        harness.wait_until(lambda: LOG_MARK not in self.images(program),
                           message="the log's mark gone once the log is written")
        records = self.wait_log(2)
        self.assertEqual(records[2][4], stop.split(" = ")[1])

    @never_retried
    def test_a_daylight_saving_shift_between_start_and_stop_does_not_enter(self):
        # 02:59:55 summer time; at 03:00:00 the clocks go back to 02:00:00.
        summer = datetime.datetime(2024, 10, 27, 2, 59, 55,
                                   tzinfo=datetime.timezone(datetime.timedelta(hours=2)))
        program, window = self.start_program(fake_time=summer)
        start = self.click_for(program, window, START_BUTTON, "Start")
        shift = summer + datetime.timedelta(seconds=5)
        harness.wait_until(lambda: time.time() + program.fake_offset > shift.timestamp() + 0.5,
                           timeout=20, interval=0.05, message="the shift on the program's clock")
        stop = self.click_for(program, window, STOP_BUTTON, "Stop")
        elapsed = harness.wait_until(lambda: result_line(program, "Elapsed"),
                                     message="the elapsed line")
        self.assertTrue(start.startswith("Start time = 02:59:"), start)
        self.assertTrue(stop.startswith("Stop time = 02:00:0"), stop)
        hour = 3600 * 1000
        self.assertEqual(milliseconds_of_day(elapsed),
                         milliseconds_of_day(stop) + hour - milliseconds_of_day(start))
        self.assertLess(milliseconds_of_day(elapsed), 20 * 1000, elapsed)
        records = self.wait_log(2)
        self.assertEqual((records[1][7], records[2][7]), ("+02:00", "+01:00"))
        self.assertEqual(records[2][8], elapsed.split(" = ")[1])


class ZoneChangeTest(SessionTestCase):
    """The system's time zone changed while the program runs: /etc/localtime, in a mount
    namespace of the program's own, is a file whose content the test replaces."""

    session_options = {"lang": "en_GB.UTF-8"}

    def clock_hour(self, program):
        shown = [text for text in program.texts() if re.match(r"^\d\d:\d\d:\d\d$", text)]
        return int(shown[0][:2]) if shown else None

    @staticmethod
    def hours_now(zone):
        """The hours of the zone's clock a moment ago and now (an hour may turn meanwhile)."""
        now = datetime.datetime.now(zoneinfo.ZoneInfo(zone))
        return {(now - datetime.timedelta(seconds=2)).hour, now.hour}

    def test_the_clock_and_the_readings_follow_a_new_zone(self):
        if os.geteuid() != 0:
            skip_or_fail_in_ci(self, "a mount namespace of the program's own needs root")
        zone_file = os.path.join(self.session.root, "localtime")
        shutil.copyfile("/usr/share/zoneinfo/Europe/Berlin", zone_file)
        program = self.session.start(
            "/usr/bin/unshare",
            args=["--mount", "--propagation", "private", "sh", "-c",
                  f"mount --bind {zone_file} /etc/localtime && exec {self.program_path}"],
            env={"TZ": None})
        window = program.wait_window("^Varnetto$")
        harness.wait_until(lambda: self.clock_hour(program) in self.hours_now("Europe/Berlin"),
                           message="the clock in Berlin time")
        shutil.copyfile("/usr/share/zoneinfo/Asia/Tokyo", zone_file)  # same file, new content
        harness.wait_until(lambda: self.clock_hour(program) in self.hours_now("Asia/Tokyo"),
                           message="the clock in Tokyo time")
        window.click(*START_BUTTON)
        start = harness.wait_until(lambda: result_line(program, "Start"), message="the Start")
        self.assertIn(int(start.split(" = ")[1][:2]), self.hours_now("Asia/Tokyo"), start)


class ClipboardManager(threading.Thread):
    """The least of a desktop's clipboard manager: it owns CLIPBOARD_MANAGER and, asked to save
    the clipboard (SAVE_TARGETS) by a program that is about to end, takes its text over."""

    def __init__(self, display_name):
        super().__init__(daemon=True)
        from Xlib import X, display  # pylint: disable=import-outside-toplevel
        self.X = X
        self.connection = display.Display(display_name)
        self.window = self.connection.screen().root.create_window(
            0, 0, 1, 1, 0, X.CopyFromParent)
        atom = self.connection.intern_atom
        self.manager, self.save_targets = atom("CLIPBOARD_MANAGER"), atom("SAVE_TARGETS")
        self.clipboard, self.utf8, self.keep = atom("CLIPBOARD"), atom("UTF8_STRING"), atom("KEPT")
        self.window.set_selection_owner(self.manager, X.CurrentTime)
        self.connection.flush()
        self.saved = None
        self.request = None
        self.ending = threading.Event()

    def run(self):
        from Xlib.protocol import event  # pylint: disable=import-outside-toplevel
        while not self.ending.is_set():
            select.select([self.connection.fileno()], [], [], 0.1)
            while self.connection.pending_events():
                got = self.connection.next_event()
                if got.type == self.X.SelectionRequest and got.target == self.save_targets:
                    self.request = got
                    self.window.convert_selection(self.clipboard, self.utf8, self.keep,
                                                  self.X.CurrentTime)
                elif got.type == self.X.SelectionNotify and self.request is not None:
                    if got.property != self.X.NONE:
                        value = self.window.get_full_property(self.keep, self.X.AnyPropertyType)
                        self.saved = value.value.decode() if value else None
                    asked = self.request
                    asked.requestor.send_event(event.SelectionNotify(
                        time=asked.time, requestor=asked.requestor, selection=asked.selection,
                        target=asked.target, property=asked.property))
                    self.request = None
                self.connection.flush()

    def stop(self):
        self.ending.set()
        self.join()
        self.connection.close()


class ClipboardManagerTest(SessionTestCase):
    def test_copied_lines_stay_with_the_clipboard_manager_after_the_end(self):
        manager = ClipboardManager(self.session.env["DISPLAY"])
        manager.start()
        self.addCleanup(manager.stop)
        program, window = self.start_program(fake_time=datetime.datetime(2024, 1, 5, 10, 0, 0))
        window.click(*START_BUTTON)
        start = harness.wait_until(lambda: result_line(program, "Start"), message="the Start")
        window.activate()
        self.session.key("ctrl+c")
        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0, program.output())
        harness.wait_until(lambda: manager.saved is not None, message="the manager's copy")
        self.assertEqual(manager.saved, f"{start}\n")
