"""The Event Log window on the real desktop: opened from the menu, above the main window and
modeless (Start and Stop go on while it is open), its lines read over the accessibility bus, its
Clear question and its file dialog held to it alone, Save As writing a CSV file, and a line that is
no record (a stray quote, a note typed in) listed on its own and kept in the file."""

import configparser
import csv
import datetime
import io
import math
import os
import re
import time

import harness
from e2e_case import START_BUTTON, STOP_BUTTON, SessionTestCase, result_line
from main_window import milliseconds_of
from test_menu_stay_on_top import ABOVE, above, choose_from_menu
from test_observer import LOG_COLUMNS

LOG_WINDOW = "^Event Log$"
EQUATION_WINDOW = "^Personal Equation$"
EQUATION_VALUE_BOX = (200, 47)  # the personal equation's box in its window
# Client coordinates of the window's buttons, as it lays them out at its first size.
COPY_BUTTON = (48, 259)
SAVE_AS_BUTTON = (136, 259)
CLEAR_BUTTON = (224, 259)
REPORT_BUTTON = (632, 259)
SECOND_ROW = (100, 45)
CORRECTED_TIMES = (20, 228)  # the switch's box
# The report window's Star box, Observer... and Copy, at its first size; the Observer window's Name
# box and OK.
REPORT_STAR_BOX = (178, 64)
REPORT_OBSERVER_BUTTON = (53, 579)
REPORT_COPY_BUTTON = (336, 579)
OBSERVER_NAME_BOX = (309, 40)
OBSERVER_OK_BUTTON = (380, 394)

EARLIER_RUN = [
    ["a0a0a0a0a0a0", "1", "Start", "2024-01-05", "21:14:03.127", "2024-01-05", "20:14:03.127",
     "+01:00", "", "", "", ""],
    ["a0a0a0a0a0a0", "1", "Stop", "2024-01-05", "21:14:09.377", "2024-01-05", "20:14:09.377",
     "+01:00", "00:00:06.250", "", "", ""],
]
# The later columns empty, as a run that knew nothing of the clock's state wrote them.
EARLIER_RUN = [record + [""] * (len(LOG_COLUMNS) - len(record)) for record in EARLIER_RUN]


# The trainer's last series of each kind, as the settings file keeps them.
TRAINER_RESULTS = ("[Reaction Time]\n"
                   "Unexpected Mean=312\nUnexpected Median=305\nUnexpected Deviation=41\n"
                   "Unexpected Count=12\nUnexpected Left Out=1\n"
                   "Unexpected Measured=2024-01-04 21:10 UTC\n"
                   "Expected Mean=-21\nExpected Median=-18\nExpected Deviation=30\n"
                   "Expected Count=10\nExpected Left Out=0\n"
                   "Expected Measured=2024-01-04 21:30 UTC\n")


def utc_ms(date, time_text):
    """Milliseconds of an ISO date and time of the log since 2000-01-01."""
    year, month, day = (int(part) for part in date.split("-"))
    hours, minutes, seconds = time_text.split(":")
    days = (datetime.date(year, month, day) - datetime.date(2000, 1, 1)).days
    return ((days * 24 + int(hours)) * 60 + int(minutes)) * 60000 + round(float(seconds) * 1000)


def utc_text(ms):
    moment = datetime.datetime(2000, 1, 1) + datetime.timedelta(milliseconds=ms)
    return moment.strftime("%Y-%m-%d %H:%M:%S.") + f"{moment.microsecond // 1000:03}"


def uncertainty_text(reading, spread_ms):
    """The uncertainty as the window states it, from the log's own figures of the reading: the
    series' spread, the clock's error (while the kernel says it is synchronised, the service's
    figures from an account at most 128 s old, grown by 15 ppm of its age, else the kernel's
    estimate; else its bound as an even spread), 2 ms of input chain and 3 of rounding, rounded
    up to hundredths; empty where the clock's error is not known, as in the report."""
    field = dict(zip(LOG_COLUMNS, reading))
    number = (lambda name: float(field[name]) if field.get(name) else None)
    delay, dispersion = number("time source root delay ms"), number("time source root dispersion ms")
    estimated, maximum = number("clock estimated error ms"), number("clock maximum error ms")
    age = number("time source age s")
    synchronised = field["clock synchronised"] == "yes"
    vouched = synchronised and None not in (delay, dispersion, age) and age <= 128
    clock = (delay / 2 + dispersion + 0.015 * age if vouched
             else estimated if synchronised and estimated
             else maximum / math.sqrt(3) if maximum is not None else None)
    if field["clock synchronised"] not in ("yes", "no"):
        clock = None
    total = math.sqrt(spread_ms ** 2 + (clock or 0) ** 2 + 2 ** 2 + 3 ** 2)
    hundredths = math.ceil(total / 10 - 1e-9)
    return f"{hundredths // 100}.{hundredths % 100:02}" if clock is not None else ""


# A long log, made by the test in its own home: the window opens it at once and reads the rest in
# the background, with a reading never held up and the memory bounded, whatever its size.
LONG_LOG_BYTES = 200 * 1000 * 1000
READING_WITHIN_S = 0.050
MEMORY_BOUND_BYTES = 300 * 1000 * 1000
LISTED_ROWS_MOST = 1_000_000  # the newest lines the window lists of a longer log


def csv_text(records):
    out = io.StringIO()
    csv.writer(out, lineterminator="\r\n").writerows(records)
    return out.getvalue()


class EventLogWindowTest(SessionTestCase):
    def write_log(self, records):
        os.makedirs(os.path.dirname(self.session.event_log_path), exist_ok=True)
        with open(self.session.event_log_path, "w", newline="", encoding="utf-8") as log:
            log.write(csv_text([LOG_COLUMNS, *records]))

    def write_long_log(self, size):
        """A log of at least size bytes: the header, then runs of Starts and Stops."""
        block = csv_text([["b1b1b1b1b1b1", str(n), "Stop" if n % 2 else "Start", "2024-01-05",
                           "21:14:03.127", "2024-01-05", "20:14:03.127", "+01:00",
                           "00:00:06.250" if n % 2 else "", "yes", "12.5", "3.1"]
                          + [""] * (len(LOG_COLUMNS) - 12) for n in range(8000)])
        os.makedirs(os.path.dirname(self.session.event_log_path), exist_ok=True)
        with open(self.session.event_log_path, "w", newline="", encoding="utf-8") as log:
            log.write(csv_text([LOG_COLUMNS]))
            for _ in range(size // len(block) + 1):
                log.write(block)

    def last_logged(self):
        """The log file's last record, read from its end."""
        with open(self.session.event_log_path, "rb") as log:
            log.seek(max(0, os.path.getsize(self.session.event_log_path) - 4096))
            tail = log.read().decode()
        return next(csv.reader([tail.rstrip("\r\n").rsplit("\r\n", 1)[-1]]))

    @staticmethod
    def listed_rows(program):
        """The rows of the Event Log's table, asked of the table alone: its cells are not walked."""
        def table_in(node):
            for index in range(node.childCount):
                child = node.getChildAtIndex(index)
                if child is None:
                    continue
                if child.getRoleName() == "table":
                    return child
                found = table_in(child)
                if found is not None:
                    return found
            return None
        app = program.accessible()
        app.clear_cache()
        table = table_in(app)
        return table.queryTable().nRows if table is not None else 0

    @staticmethod
    def thread_names(pid):
        names = []
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/comm", encoding="utf-8") as comm:
                    names.append(comm.read().strip())
            except FileNotFoundError:
                pass  # ended meanwhile
        return names

    @staticmethod
    def status(pid, key):
        """A field of /proc/PID/status, in bytes for the memory ones."""
        with open(f"/proc/{pid}/status", encoding="ascii") as status:
            for line in status:
                if line.startswith(key + ":"):
                    value = line.split()[1]
                    return int(value) * 1024 if line.rstrip().endswith("kB") else int(value)
        raise AssertionError(f"no {key} in /proc/{pid}/status")

    def open_log_window(self, program, window):
        window.activate()
        choose_from_menu(self.session, program, window, "e")
        return program.wait_window(LOG_WINDOW)

    def cells(self, program):
        return [name for _, name in program.accessible_items(roles=("table cell",))]

    def wait_cells(self, program, count):
        return harness.wait_until(
            lambda: (lambda cells: cells if cells.count("Start") + cells.count("Stop") == count
                     else None)(self.cells(program)),
            message=f"{count} readings listed in the Event Log window")

    def new_window(self, program, before, what):
        """A window of the program that was not there before, its hint (a tooltip) left out."""
        def found():
            return [window for window in
                    set(self.session.find_windows(".*", pid=program.pid)) - before
                    if "TOOLTIP" not in (harness.Window(self.session, window).property(
                        "_NET_WM_WINDOW_TYPE") or "")]
        return harness.Window(self.session, harness.wait_until(found, message=what)[0])

    def window_named(self, program, pattern):
        return harness.Window(self.session, harness.wait_until(
            lambda: self.session.find_windows(pattern, pid=program.pid),
            message=f"a window named {pattern}")[0])

    def test_it_lists_the_log_stays_above_and_start_and_stop_go_on(self):
        self.write_log(EARLIER_RUN)
        program, window = self.start_program()
        harness.wait_until(lambda: ABOVE in window.states(), message="stay on top at start")
        log_window = self.open_log_window(program, window)

        cells = self.wait_cells(program, 2)
        self.assertIn("21:14:03.127", cells)
        self.assertIn("20:14:09.377", cells)
        self.assertIn(("table", "Event log"), program.accessible_items(roles=("table",)))
        self.assertEqual(
            [name for _, name in program.accessible_items(roles=("push button", "check box"))
             if name not in ("Start", "Stop")],
            ["Copy", "Save As...", "Clear", "Write the log to disk", "Report...",
             "Corrected times"])
        self.assertEqual(int(log_window.property("WM_TRANSIENT_FOR").split("#")[1], 16),
                         window.id, "the window belongs to the main window")

        # Clicking the main window brings it forward, yet the log window stays above it, and the
        # main window stays on top of everything else.
        window.click(*START_BUTTON)
        harness.wait_until(lambda: result_line(program, "Start"), message="the Start line")
        window.click(*STOP_BUTTON)
        harness.wait_until(lambda: result_line(program, "Stop"), message="the Stop line")
        cells = self.wait_cells(program, 4)
        self.assertTrue(above(self.session, log_window, window))
        self.assertIn(ABOVE, window.states())
        self.assertEqual(cells.count("Stop"), 2)

        before = log_window.frame_position()
        log_window.move(40, 60)
        place = harness.wait_until(
            lambda: (lambda now: now if now != before else None)(log_window.frame_position()),
            message="the Event Log window moved")
        size = log_window.client_geometry()[2:]
        log_window.close_by_keyboard()
        harness.wait_until(lambda: not self.session.find_windows(LOG_WINDOW, pid=program.pid),
                           message="Alt+F4 closing the Event Log window")
        self.assertTrue(program.running(), "closing it never ends the program")
        window.activate()
        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0)
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read_string(self.read_settings_bytes().decode("ascii"))
        self.assertEqual(dict(parser["Event Log"]),
                         {"Left": str(place[0]), "Top": str(place[1]), "Width": str(size[0]),
                          "Height": str(size[1])})
        self.assertNotIn("Options", parser, "no option was changed")

        program, window = self.start_program()
        log_window = self.open_log_window(program, window)
        harness.wait_until(lambda: log_window.frame_position() == place,
                           message="the Event Log window at its stored place")
        self.assertEqual(log_window.client_geometry()[2:], size)

    def test_a_stray_quote_or_a_note_hides_no_later_line_and_stays_in_the_file(self):
        header = ",".join(LOG_COLUMNS)
        stray = 'a0a0a0a0a0a0,1,"Start,2024-01-05'
        note = "checked the clock against the radio"
        before = (header + "\r\n" + stray + "\r\n" + csv_text(EARLIER_RUN[1:]) + note)
        os.makedirs(os.path.dirname(self.session.event_log_path), exist_ok=True)
        with open(self.session.event_log_path, "wb") as log:
            log.write(before.encode("utf-8"))
        program, window = self.start_program()
        window.click(*START_BUTTON)
        harness.wait_until(lambda: result_line(program, "Start"), message="the Start line")
        self.open_log_window(program, window)
        cells = self.wait_cells(program, 2)  # the earlier Stop and the Start just taken
        self.assertEqual(cells.count("not a record"), 2, cells)
        self.assertIn(stray, cells)
        self.assertIn(note, cells)
        self.assertIn("21:14:09.377", cells, "the line after the stray quote is read")
        def read_log():
            with open(self.session.event_log_path, "rb") as log:
                return log.read().decode("utf-8")
        after = harness.wait_until(lambda: (lambda text: text if text.endswith("\r\n") else None)(
            read_log()), message="the Start's line in the log")
        self.assertTrue(after.startswith(before + "\r\n"), "the note stays, a line of its own")
        self.assertEqual(next(csv.reader([after[len(before) + 2:]]))[2], "Start")

    def test_a_long_log_opens_without_holding_up_a_stop_or_taking_the_memory(self):
        self.write_long_log(LONG_LOG_BYTES)
        program, window = self.start_program()
        window.activate()
        resident = self.status(program.pid, "VmRSS")
        # The menu's entry chosen, and Stop clicked at once while the window reads the log.
        choose_from_menu(self.session, program, window, "e")
        window.move_pointer(*STOP_BUTTON)
        before = time.time()
        self.session.run(["xdotool", "click", "1"])
        after = time.time()
        stop = harness.wait_until(
            lambda: (lambda last: last if last[2] == "Stop" and last[0] != "b1b1b1b1b1b1"
                     else None)(self.last_logged()), message="the Stop in the log")
        hours, minutes, seconds = stop[4].split(":")
        taken = (int(hours) * 60 + int(minutes)) * 60_000 + round(float(seconds) * 1000)
        clicked_from = milliseconds_of(self.session.local_time(before))
        clicked_by = milliseconds_of(self.session.local_time(after))
        self.assertGreaterEqual(taken, clicked_from)
        self.assertLessEqual(taken - clicked_by, READING_WITHIN_S * 1000,
                             f"the Stop was read {taken - clicked_by} ms after the click")

        log_window = self.window_named(program, LOG_WINDOW)
        harness.wait_until(lambda: "log reader" not in self.thread_names(program.pid),
                           timeout=60, message="the reading thread to finish")
        harness.wait_until(lambda: self.listed_rows(program) >= LISTED_ROWS_MOST,
                           message="the earlier lines listed")
        grown = self.status(program.pid, "VmHWM") - resident
        self.assertLess(grown, MEMORY_BOUND_BYTES, f"the window took {grown // 1000000} MB")
        log_window.close_by_keyboard()
        harness.wait_until(lambda: not self.session.find_windows(LOG_WINDOW, pid=program.pid),
                           message="the window closed")
        self.assertLess(self.status(program.pid, "VmRSS") - resident, MEMORY_BOUND_BYTES)

    def test_the_clear_question_holds_the_log_window_alone(self):
        self.write_log(EARLIER_RUN)
        program, window = self.start_program()
        log_window = self.open_log_window(program, window)
        self.wait_cells(program, 2)

        before = set(self.session.find_windows(".*", pid=program.pid))
        log_window.click(*CLEAR_BUTTON)
        question = self.new_window(program, before, "the Clear question")
        self.assertEqual(int(question.property("WM_TRANSIENT_FOR").split("#")[1], 16),
                         log_window.id, "the question belongs to the Event Log window")
        window.click(*START_BUTTON)
        harness.wait_until(lambda: result_line(program, "Start"),
                           message="a Start while the question is open")
        self.wait_cells(program, 3)

        question.activate()
        self.session.key("Return")  # the default answer is No
        harness.wait_until(
            lambda: question.id not in self.session.find_windows(".*", pid=program.pid),
            message="No closing the question")
        folder = os.path.dirname(self.session.event_log_path)
        self.assertEqual(os.listdir(folder), ["events.csv"], "No leaves the log as it was")

        log_window.click(*CLEAR_BUTTON)
        question = self.new_window(program, before, "the Clear question again")
        question.activate()
        self.session.key("alt+y")
        archived = harness.wait_until(
            lambda: [name for name in os.listdir(folder) if name.startswith("events-")],
            message="the old log moved aside")
        self.assertRegex(archived[0], r"^events-\d{4}-\d\d-\d\d-\d{6}\.csv$")
        with open(os.path.join(folder, archived[0]), newline="", encoding="utf-8") as old:
            self.assertEqual(list(csv.reader(old))[1:3], EARLIER_RUN)
        harness.wait_until(lambda: not self.cells(program), message="the list emptied")

        window.click(*STOP_BUTTON)
        self.wait_cells(program, 1)
        with open(self.session.event_log_path, newline="", encoding="utf-8") as fresh:
            records = list(csv.reader(fresh))
        self.assertEqual(records[0], LOG_COLUMNS, "a fresh log starts with its header")
        self.assertEqual(records[1][2], "Stop")

    def test_copy_ctrl_c_and_the_context_menu_put_tab_separated_lines_on_the_clipboard(self):
        self.write_log(EARLIER_RUN)
        program, window = self.start_program()
        log_window = self.open_log_window(program, window)
        self.wait_cells(program, 2)
        expected = "\n".join("\t".join(record) for record in [LOG_COLUMNS, *EARLIER_RUN]) + "\n"

        def clipboard():
            return self.session.run(["xclip", "-selection", "clipboard", "-o"], check=False)

        log_window.click(*COPY_BUTTON)
        harness.wait_until(lambda: clipboard() == expected, message="Copy on the clipboard")

        window.click(*START_BUTTON)  # something else on the clipboard first: Copy Results
        harness.wait_until(lambda: result_line(program, "Start"), message="the Start line")
        window.activate()
        self.session.key("ctrl+c")
        harness.wait_until(lambda: clipboard().startswith("Start time = "),
                           message="Copy Results from the main window")
        log_window.activate()
        self.session.key("ctrl+c")
        harness.wait_until(lambda: clipboard().startswith("run\tmeasurement\t"),
                           message="Ctrl+C in the Event Log window")
        self.assertEqual(clipboard().count("\n"), 4, "the header, two lines and the Start")

        window.activate()
        self.session.key("ctrl+c")
        harness.wait_until(lambda: clipboard().startswith("Start time = "),
                           message="Copy Results again")
        before = set(self.session.find_windows(".*", pid=program.pid))
        log_window.click(200, 120, button=3)
        self.new_window(program, before, "the Event Log window's context menu")
        self.session.key("c")
        harness.wait_until(lambda: clipboard().startswith("run\tmeasurement\t"),
                           message="Copy from the context menu")

    def test_a_relabelled_reading_goes_into_the_report_that_copy_puts_on_the_clipboard(self):
        program, window = self.start_program()
        window.click(*START_BUTTON)
        start = harness.wait_until(lambda: result_line(program, "Start"), message="the Start line")
        window.click(*STOP_BUTTON)
        stop = harness.wait_until(lambda: result_line(program, "Stop"), message="the Stop line")
        log_window = self.open_log_window(program, window)
        self.wait_cells(program, 2)

        log_window.click(*SECOND_ROW)
        before = set(self.session.find_windows(".*", pid=program.pid))
        log_window.click(*SECOND_ROW, button=3)
        self.new_window(program, before, "the Event Log window's context menu")
        self.session.key("x")  # Expected event
        labels = os.path.join(os.path.dirname(self.session.event_log_path), "labels.csv")
        harness.wait_until(lambda: os.path.exists(labels) and ",Stop," in open(labels).read(),
                           message="the Stop's label in labels.csv")
        with open(labels, newline="", encoding="utf-8") as file:
            rows = list(csv.reader(file))
        self.assertEqual(rows[1][2], "Stop")
        self.assertEqual(rows[1][5:7], ["R", "expected"])

        log_window.click(*REPORT_BUTTON)
        report = program.wait_window("^Observation Report$")
        # The star in its box, the observer's name in the Observer window, both typed.
        report.click(*REPORT_STAR_BOX)
        self.session.type_text("TYC 5815-00341-1")
        report.click(*REPORT_OBSERVER_BUTTON)
        observer = program.wait_window("^Observer$")
        observer.click(*OBSERVER_NAME_BOX)
        self.session.type_text("Zoë Okafor")
        observer.click(*OBSERVER_OK_BUTTON)
        harness.wait_until(lambda: not self.session.find_windows("^Observer$", pid=program.pid),
                           message="the Observer window closed by OK")
        report.click(*REPORT_COPY_BUTTON)

        def clipboard():
            return self.session.run(["xclip", "-selection", "clipboard", "-o"], check=False)

        text = harness.wait_until(
            lambda: (lambda t: t if t.startswith("ASTEROIDAL OCCULTATION - REPORT FORM\n") else None)(
                clipboard()), message="the report on the clipboard")
        # No personal equation measured: the times are the readings in UTC, to the hundredth.
        with open(self.session.event_log_path, newline="", encoding="utf-8") as log:
            readings = list(csv.reader(log))[1:]
        self.assertEqual([row[2] for row in readings], ["Start", "Stop"], (start, stop))
        for code, row in (("D", readings[0]), ("R", readings[1])):
            hours, minutes, seconds = row[6].split(":")
            ms = (int(hours) * 60 + int(minutes)) * 60000 + round(float(seconds) * 1000)
            hundredths = (ms + 5) // 10
            shown = (f"{hundredths // 360000 % 24:02}:{hundredths // 6000 % 60:02}:"
                     f"{hundredths // 100 % 60:02}.{hundredths % 100:02}")
            self.assertRegex(text, rf"\n  {code} +{re.escape(shown)} +- +\d+\.\d\d\n")
        self.assertIn("Was your reaction time applied to the above timings? no\n", text)
        self.assertIn("\n  STAR: TYC 5815-00341-1\n", text)
        self.assertIn("\n  Name: Zoë Okafor\n", text)
        self.assertIn("\n  ASTEROID:\n", text, "an empty field stays, empty")

    def test_each_reading_is_corrected_by_its_own_label_and_copy_says_what_was_applied(self):
        """Start and Stop clicked, the corrected times switched on by a click on their box, the
        Stop relabelled an expected event from the context menu: the columns, read back through
        Copy, give each reading less the series of its own kind, and stand in the window."""
        self.write_settings("[Form]\nLeft=20\nTop=20\nAlways on Top=0\n" + TRAINER_RESULTS)
        program, window = self.start_program()
        window.click(*START_BUTTON)
        harness.wait_until(lambda: result_line(program, "Start"), message="the Start line")
        window.click(*STOP_BUTTON)
        harness.wait_until(lambda: result_line(program, "Stop"), message="the Stop line")
        log_window = self.open_log_window(program, window)
        self.wait_cells(program, 2)
        width_before = log_window.client_geometry()[2]

        log_window.click(*CORRECTED_TIMES)
        harness.wait_until(lambda: "D" in self.cells(program), message="the readings' columns")
        log_window.click(*SECOND_ROW)
        before = set(self.session.find_windows(".*", pid=program.pid))
        log_window.click(*SECOND_ROW, button=3)
        self.new_window(program, before, "the Event Log window's context menu")
        self.session.key("x")  # Expected event
        harness.wait_until(lambda: "expected" in self.cells(program),
                           message="the Stop relabelled expected")
        log_window.click(*SECOND_ROW, button=1)
        self.session.key("ctrl+a")
        log_window.click(*COPY_BUTTON)

        def copied():
            text = self.session.run(["xclip", "-selection", "clipboard", "-o"], check=False)
            return text if text.startswith("P.E. applied to") and "\nR\texpected" in text else None

        text = harness.wait_until(copied, message="the corrected times on the clipboard")
        lines = text.split("\n")
        self.assertEqual(lines[:2], [
            "P.E. applied to D: own P.E., unexpected events, mean 0.312 s, spread 0.041 s, "
            "12 trials, measured 2024-01-04 21:10 UTC, mouse",
            "P.E. applied to R: own P.E., expected events, mean -0.021 s, spread 0.030 s, "
            "10 trials, measured 2024-01-04 21:30 UTC, mouse"])
        self.assertTrue(lines[2].startswith("corrected UTC: UTC less the P.E."), lines[2])
        header = lines[3].split("\t")
        self.assertEqual(header[:7], ["code", "kind", "UTC", "P.E. s", "corrected UTC",
                                      "uncertainty s", "clock step s"])
        self.assertEqual(header[7:], LOG_COLUMNS)
        with open(self.session.event_log_path, newline="", encoding="utf-8") as log:
            readings = list(csv.reader(log))[1:]
        rows = [line.split("\t") for line in lines[4:] if line]
        self.assertEqual(len(rows), 2)
        for row, reading, code, kind, equation in (
                (rows[0], readings[0], "D", "unexpected", 312),
                (rows[1], readings[1], "R", "expected", -21)):
            ms = utc_ms(reading[5], reading[6])
            self.assertEqual(row[:5], [code, kind, utc_text(ms), f"{equation / 1000:.3f}",
                                       utc_text(ms - equation)], row)
            self.assertEqual(row[5], uncertainty_text(reading, 41 if kind == "unexpected" else 30))
            self.assertEqual(row[7:], reading, "the log's own columns follow")

        # The columns stand in the window, which widened for them where it had to.
        width = log_window.client_geometry()[2]
        self.assertGreaterEqual(width, width_before)
        self.assertGreaterEqual(width, 40 + 40 + 76 + 156 + 56 + 156 + 92 + 80)
        self.session.screenshot(os.path.join(self.session.artifacts, "corrected-times.png"))

    def enter_equation_for_the_stop(self, program, log_window, value, spread):
        """The Stop's line chosen, "Personal Equation..." from the context menu, the figures typed
        into its window and Return pressed; the window, and the program's windows before Return."""
        log_window.click(*SECOND_ROW)
        before = set(self.session.find_windows(".*", pid=program.pid))
        log_window.click(*SECOND_ROW, button=3)
        self.new_window(program, before, "the Event Log window's context menu")
        self.session.key("p")  # Personal Equation...
        dialog = program.wait_window(EQUATION_WINDOW)
        dialog.activate()
        self.session.run(["xdotool", "type", "--delay", "20", value])
        self.session.key("Tab")
        self.session.run(["xdotool", "type", "--delay", "20", spread])
        before = set(self.session.find_windows(".*", pid=program.pid))
        self.session.key("Return")
        return dialog, before

    def test_a_personal_equation_entered_by_hand_goes_to_the_label_and_the_columns(self):
        """Start and Stop clicked; the Stop's personal equation typed into its window from the
        context menu: a figure finer than a millisecond is refused in a box of its own, the
        corrected one goes to labels.csv and to the corrected times, read back through Copy."""
        program, window = self.start_program()
        window.click(*START_BUTTON)
        harness.wait_until(lambda: result_line(program, "Start"), message="the Start line")
        window.click(*STOP_BUTTON)
        harness.wait_until(lambda: result_line(program, "Stop"), message="the Stop line")
        log_window = self.open_log_window(program, window)
        self.wait_cells(program, 2)
        log_window.click(*CORRECTED_TIMES)
        harness.wait_until(lambda: "D" in self.cells(program), message="the readings' columns")

        dialog, before = self.enter_equation_for_the_stop(program, log_window, "0.3521", "0.05")
        box = self.new_window(program, before, "the refusal's box")
        harness.wait_until(
            lambda: any(name.startswith("Give the personal equation to the millisecond")
                        for _, name in program.accessible_items(roles=("label",))),
            message="the refusal said")
        self.session.screenshot(os.path.join(self.session.artifacts, "equation-refused.png"))
        box.activate()
        self.session.key("Return")  # the box's OK
        harness.wait_until(
            lambda: box.id not in self.session.find_windows(".*", pid=program.pid),
            message="the refusal answered")
        self.assertEqual(dialog.info().get("map_state"), "IsViewable", "the window stays")
        dialog.click(*EQUATION_VALUE_BOX)
        self.session.key("ctrl+a")
        self.session.run(["xdotool", "type", "--delay", "20", "0.35"])
        self.session.key("Return")
        harness.wait_until(lambda: dialog.info().get("map_state") != "IsViewable",
                           message="the Personal Equation window closed")

        labels = os.path.join(os.path.dirname(self.session.event_log_path), "labels.csv")
        harness.wait_until(lambda: os.path.exists(labels) and ",yes" in open(labels).read(),
                           message="the entered equation in labels.csv")
        with open(labels, newline="", encoding="utf-8") as file:
            rows = list(csv.reader(file))
        self.assertEqual(rows[1][2], "Stop")
        self.assertEqual(rows[1][5:10], ["R", "unexpected", "350.000", "50.000", ""])
        self.assertRegex(rows[1][10], r"^\d{4}-\d\d-\d\d \d\d:\d\d UTC$")
        self.assertEqual(rows[1][11:], ["unexpected", "mouse", "yes"])

        log_window.activate()
        log_window.click(*COPY_BUTTON)  # the Stop, as selected
        text = harness.wait_until(
            lambda: (lambda t: t if t.startswith("P.E. applied to R") else None)(
                self.session.run(["xclip", "-selection", "clipboard", "-o"], check=False)),
            message="the Stop's corrected time on the clipboard")
        lines = text.split("\n")
        self.assertEqual(lines[0], "P.E. applied to R: P.E. entered by the observer, unexpected "
                                   f"events, mean 0.350 s, spread 0.050 s, entered {rows[1][10]}, "
                                   "mouse")
        with open(self.session.event_log_path, newline="", encoding="utf-8") as log:
            stop = list(csv.reader(log))[2]
        ms = utc_ms(stop[5], stop[6])
        row = lines[3].split("\t")
        self.assertEqual(row[:5], ["R", "unexpected", utc_text(ms), "0.350", utc_text(ms - 350)])
        self.assertEqual(row[5], uncertainty_text(stop, 50))
        self.session.screenshot(os.path.join(self.session.artifacts, "equation-entered.png"))

    def test_save_as_writes_the_lines_as_csv(self):
        self.write_log(EARLIER_RUN)
        program, window = self.start_program()
        log_window = self.open_log_window(program, window)
        self.wait_cells(program, 2)

        log_window.click(*SAVE_AS_BUTTON)
        dialog = self.window_named(program, "^Save the Event Log As$")
        self.assertEqual(int(dialog.property("WM_TRANSIENT_FOR").split("#")[1], 16),
                         log_window.id, "the dialog belongs to the Event Log window")
        window.click(*START_BUTTON)
        harness.wait_until(lambda: result_line(program, "Start"),
                           message="a Start while the dialog is open")

        dialog.activate()
        target = os.path.join(self.session.home, "occultation")
        self.session.run(["xdotool", "type", "--delay", "20", target])
        self.session.key("Return")
        saved = target + ".csv"
        harness.wait_until(lambda: os.path.exists(saved), message="the saved file")
        with open(saved, newline="", encoding="utf-8") as copy:
            records = list(csv.reader(copy))
        self.assertEqual(records[0], LOG_COLUMNS)
        self.assertEqual(records[1:3], EARLIER_RUN)
        self.assertEqual(records[3][2], "Start", "the Start taken meanwhile is listed and saved")

    def test_a_stored_place_off_every_screen_opens_on_the_screen(self):
        """The place in [Event Log] is asked for as stored where the title bar shows on the screen
        (openbox itself then pulls a dialog partly off the screen onto it), and moved onto the
        screen by the program where it lies off it."""
        rows = (("partly off the screen", 1000, 900), ("beyond the bottom right corner", 3000, 3000))
        for name, left, top in rows:
            with self.subTest(name):
                self.write_settings(f"[Event Log]\nLeft={left}\nTop={top}\nWidth=500\n"
                                    "Height=300\n")
                program, window = self.start_program()
                log_window = self.open_log_window(program, window)
                hints = self.session.run(["xprop", "-id", str(log_window.id), "WM_NORMAL_HINTS"])
                asked = re.search(r"user specified location: (-?\d+), (-?\d+)", hints)
                self.assertIsNotNone(asked, hints)
                asked = tuple(map(int, asked.groups()))
                if left < 1280:
                    self.assertEqual(asked, (left, top))
                else:
                    # Its frame taken to be the main window's: its title bar and client area.
                    _, _, width, height = log_window.client_geometry()
                    _, _, frame_top, _ = log_window.frame_extents()
                    self.assertTrue(0 <= asked[0] and 0 <= asked[1]
                                    and asked[0] + width <= 1280
                                    and asked[1] + frame_top + height <= 1024,
                                    f"asked for {asked}, {width}x{height}")
                window.close_by_keyboard()
                self.assertEqual(program.wait_exit(), 0, program.output())

if __name__ == "__main__":
    import unittest
    unittest.main()
