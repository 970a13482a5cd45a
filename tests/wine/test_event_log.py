"""The Event Log window and Copy Results under Wine, on the test clock, in a time zone an hour
east of UTC: the rows the window lists after a Start and a Stop, the log file under
%LOCALAPPDATA%\\Varnetto that holds the same lines, and the texts that Copy Results and the
window's Copy put on the Windows clipboard; what a log may hold besides the program's lines (a
stray quote, a line without its break, an older header, a link into another user's file) kept
byte for byte and listed line by line."""

import csv
import datetime
import io
import os

import harness
import wine
from test_observer import LOG_COLUMNS
from wine_case import (BARE_BACKGROUND, DIALOG_CLASS, START_BUTTON, STOP_BUTTON, WineTestCase,
                       wait_for)

LIST_CLASS = "SysListView32"
START = datetime.datetime(2024, 1, 5, 20, 14, 3, 127000)  # UTC
STOP = datetime.datetime(2024, 1, 5, 20, 14, 9, 377000)
RESULT_LINES = ("Start time = 21:14:03.127", "Stop time = 21:14:09.377",
                "Elapsed time = 00:00:06.250")
# What each reading's row holds from its "reading" column to its "elapsed" one: the local date
# and time, the UTC date and time, the offset, the elapsed time of a Stop.
READINGS = [
    ["Start", "2024-01-05", "21:14:03.127", "2024-01-05", "20:14:03.127", "+01:00", ""],
    ["Stop", "2024-01-05", "21:14:09.377", "2024-01-05", "20:14:09.377", "+01:00",
     "00:00:06.250"],
]


# A long past before this run's readings: the window lists the newest lines at once and the
# earlier ones once a thread has read them, while Start and Stop go on.
EARLIER_ROWS = 900_000  # fewer than the window lists at most


def earlier_rows_text():
    block = io.StringIO()
    csv.writer(block, lineterminator="\r\n").writerows(
        ["b1b1b1b1b1b1", str(n), "Stop" if n % 2 else "Start", "2023-12-31", "21:00:00.000",
         "2023-12-31", "20:00:00.000", "+01:00", "00:00:01.000" if n % 2 else ""]
        + [""] * (len(LOG_COLUMNS) - 9) for n in range(10_000))
    return block.getvalue() * (EARLIER_ROWS // 10_000)


class LogWindowCase(WineTestCase):
    """The program on the test clock, and the Event Log window as the menu opens it."""
    session_options = {"tz": "Europe/Berlin"}

    def setUp(self):
        super().setUp()
        self.program, self.window = self.start_program(test_clock=True)

    def choose(self, access_key):
        self.window.click(BARE_BACKGROUND, "right")
        menu = self.wait_menu()
        self.probe.key(access_key)
        wine.wait_gone(self.probe, menu["hwnd"])

    def open_event_log(self):
        """The Event Log window, opened from the menu, and its list of readings."""
        self.choose("e")
        log_window = self.probe.wait_window("Event Log")
        listing = next(child for child in self.probe.children(log_window["hwnd"])
                       if child["class"] == LIST_CLASS)
        return log_window, listing

    def listed(self, listing, count):
        """The list's headings and rows once it lists count rows."""
        return harness.wait_until(
            lambda: (lambda shown: shown if len(shown["rows"]) == count else None)(
                self.probe.ask("list-view", listing["hwnd"])),
            message=f"{count} rows in the Event Log window")

    def logged_rows(self, count):
        """The log file's records once it holds a header and count more."""
        def read():
            try:
                with open(self.session.event_log_path, newline="", encoding="utf-8") as log:
                    records = list(csv.reader(log))
            except FileNotFoundError:
                return None
            return records if len(records) == count + 1 else None
        return harness.wait_until(read, message=f"{count} records in the log file")

    def clipboard(self):
        return self.probe.ask("clipboard")["text"]


def take_the_readings(case):
    """A Start at START and a Stop at STOP, each clicked and shown."""
    for button, moment, expected in ((START_BUTTON, START, RESULT_LINES[:1] + (None, None)),
                                     (STOP_BUTTON, STOP, RESULT_LINES)):
        case.probe.freeze_clock(moment)
        case.window.click(button)
        wait_for(case, case.window.result_lines, expected)


class CorrectedTimesTest(LogWindowCase):
    """The trainer's last series stored, a Start and a Stop on the test clock."""
    def setUp(self):  # pylint: disable=super-init-not-called
        WineTestCase.setUp(self)
        self.write_settings("[Form]\nLeft=20\nTop=20\nAlways on Top=0\n[Reaction Time]\n"
                            "Unexpected Mean=312\nUnexpected Median=305\n"
                            "Unexpected Deviation=41\nUnexpected Count=12\n"
                            "Unexpected Left Out=1\nUnexpected Measured=2024-01-04 21:10 UTC\n"
                            "Expected Mean=-21\nExpected Median=-18\nExpected Deviation=30\n"
                            "Expected Count=10\nExpected Left Out=0\n"
                            "Expected Measured=2024-01-04 21:30 UTC\n")
        self.program, self.window = self.start_program(test_clock=True)
        take_the_readings(self)

    def test_each_reading_is_corrected_by_its_own_kind_and_copy_says_so(self):
        log_window, listing = self.open_event_log()
        self.listed(listing, 2)
        width = log_window["client"][2] - log_window["client"][0]
        switch = next(child for child in self.probe.children(log_window["hwnd"])
                      if child["title"] == "Corrected times")
        self.probe.click_child(switch)
        shown = harness.wait_until(
            lambda: (lambda shown: shown if len(shown["columns"]) == 7 + len(LOG_COLUMNS)
                     and shown["columns"][0] == "code" else None)(
                self.probe.ask("list-view", listing["hwnd"])),
            message="the readings' columns in front")  # read whole: they come one by one
        self.assertEqual(shown["columns"][:7], ["code", "kind", "UTC", "P.E. s", "corrected UTC",
                                                "uncertainty s", "clock step s"])
        self.assertEqual(shown["columns"][7:], LOG_COLUMNS)
        self.assertEqual(shown["rows"][0][:5], ["D", "unexpected", "2024-01-05 20:14:03.127",
                                                "0.312", "2024-01-05 20:14:02.815"])
        self.assertEqual(shown["rows"][1][7:], self.logged_rows(2)[2])

        # The Stop, chosen with the keyboard, relabelled an expected event from the context menu.
        left, top, right, _ = self.probe.window(listing["hwnd"])["rect"]
        self.probe.ask("click", (left + right) // 2, top + 28)  # the first row, under the heading
        self.probe.key("end")
        self.probe.key("apps")
        menu = self.wait_menu()
        self.probe.key("x")
        wine.wait_gone(self.probe, menu["hwnd"])
        rows = harness.wait_until(
            lambda: (lambda rows: rows if rows[1][1] == "expected" else None)(
                self.probe.ask("list-view", listing["hwnd"])["rows"]),
            message="the Stop relabelled an expected event")
        self.assertEqual(rows[1][:5], ["R", "expected", "2024-01-05 20:14:09.377", "-0.021",
                                       "2024-01-05 20:14:09.398"])
        self.assertEqual(rows[0][1], "unexpected", "the Start keeps its label")

        copy = next(child for child in self.probe.children(log_window["hwnd"])
                    if child["title"] == "Copy")
        self.probe.click_child(copy)  # the Stop, as selected
        text = harness.wait_until(
            lambda: (lambda text: text if text and text.startswith("P.E. applied") else None)(
                self.clipboard()), message="the corrected time on the clipboard")
        lines = text.split("\r\n")
        self.assertEqual(lines[0], "P.E. applied to R: own P.E., expected events, mean -0.021 s, "
                                   "spread 0.030 s, 10 trials, measured 2024-01-04 21:30 UTC, mouse")
        self.assertTrue(lines[1].startswith("corrected UTC: UTC less the P.E."), lines[1])
        self.assertEqual(lines[2].split("\t"), shown["columns"])
        self.assertEqual(lines[3].split("\t"), rows[1])
        self.assertGreaterEqual(self.probe.window(log_window["hwnd"])["client"][2]
                                - self.probe.window(log_window["hwnd"])["client"][0],
                                max(width, 40 + 40 + 76 + 156 + 56 + 156 + 92 + 80),
                                "the window widened to show the readings' columns whole")
        self.session.screenshot(os.path.join(self.session.artifacts, "corrected-times.png"))


    def test_a_personal_equation_typed_into_its_window_goes_to_the_stops_label(self):
        """The Stop chosen, "Personal Equation..." from the menu key's menu, a value typed and the
        spread left out: the box says what is missing and the window stays; with the spread, the
        label and the corrected time take it."""
        log_window, listing = self.open_event_log()
        self.listed(listing, 2)
        switch = next(child for child in self.probe.children(log_window["hwnd"])
                      if child["title"] == "Corrected times")
        self.probe.click_child(switch)
        left, top, right, _ = self.probe.window(listing["hwnd"])["rect"]
        self.probe.ask("click", (left + right) // 2, top + 28)  # the first row, under the heading
        self.probe.key("end")
        self.probe.key("apps")
        menu = self.wait_menu()
        self.probe.key("p")  # Personal Equation...
        wine.wait_gone(self.probe, menu["hwnd"])
        dialog = self.probe.wait_window("Personal Equation", active=True)
        self.assertIn("For the reading selected: R", self.probe.texts(dialog["hwnd"]))
        value, spread = [child for child in self.probe.children(dialog["hwnd"])
                         if child["class"].lower() == "edit"]
        self.probe.click_child(value)
        self.probe.type("0.35")
        self.probe.key("return")
        box = harness.wait_until(
            lambda: next((w for w in self.probe.windows() if w["class"] == DIALOG_CLASS
                          and w["owner"] == dialog["hwnd"]), None),
            message="the box that says what is missing, over the Personal Equation window")
        self.assertIn("Enter the spread (the standard deviation of your reaction times) in "
                      "seconds, for example 0.050.", self.probe.texts(box["hwnd"]))
        self.probe.key("return")
        wine.wait_gone(self.probe, box["hwnd"])
        self.assertTrue(self.probe.window(dialog["hwnd"])["visible"], "the window stays")
        self.probe.click_child(spread)
        self.probe.type("0,05")
        self.probe.key("return")
        wine.wait_gone(self.probe, dialog["hwnd"])

        rows = harness.wait_until(
            lambda: (lambda rows: rows if rows[1][3] == "0.350" else None)(
                self.probe.ask("list-view", listing["hwnd"])["rows"]),
            message="the Stop's entered personal equation")
        self.assertEqual(rows[1][:5], ["R", "unexpected", "2024-01-05 20:14:09.377", "0.350",
                                       "2024-01-05 20:14:09.027"])
        labels = os.path.join(os.path.dirname(self.session.event_log_path), "labels.csv")
        harness.wait_until(lambda: os.path.exists(labels) and ",yes" in open(labels).read(),
                           message="the entered equation in labels.csv")
        with open(labels, newline="", encoding="utf-8") as file:
            label = list(csv.reader(file))[1]
        self.assertEqual(label[5:10], ["R", "unexpected", "350.000", "50.000", ""])
        self.assertEqual(label[11:], ["unexpected", "mouse", "yes"])
        self.session.screenshot(os.path.join(self.session.artifacts, "equation-entered.png"))


class EventLogTest(LogWindowCase):
    def setUp(self):
        super().setUp()
        take_the_readings(self)

    def test_the_window_lists_the_readings_the_log_file_holds(self):
        log_window, listing = self.open_event_log()
        shown = self.listed(listing, 2)
        self.assertEqual(shown["columns"], LOG_COLUMNS)
        rows = shown["rows"]
        self.assertEqual([row[2:9] for row in rows], READINGS)
        self.assertEqual([row[1] for row in rows], ["1", "1"], "the first measurement of the run")
        self.assertEqual(rows[0][0], rows[1][0], "one run")
        self.assertRegex(rows[0][0], r"^[0-9a-f]{12}$")

        records = self.logged_rows(2)
        self.assertEqual(records[0], LOG_COLUMNS)
        self.assertEqual(records[1:], rows, "the file holds the lines the window lists")

        # A reading taken while the window is open is listed at once.
        later = STOP + datetime.timedelta(seconds=60)
        self.probe.freeze_clock(later)
        self.window.click(STOP_BUTTON)
        rows = self.listed(listing, 3)["rows"]
        self.assertEqual(rows[2][2:9], ["Stop", "2024-01-05", "21:15:09.377", "2024-01-05",
                                        "20:15:09.377", "+01:00", "00:01:06.250"])
        self.assertEqual(self.logged_rows(3)[1:], rows)
        self.probe.close(log_window["hwnd"])
        wine.wait_gone(self.probe, log_window["hwnd"])

    def test_copy_results_puts_the_result_lines_on_the_clipboard(self):
        self.choose("c")
        harness.wait_until(lambda: self.clipboard() is not None, message="text on the clipboard")
        self.assertEqual(self.clipboard(), "".join(line + "\r\n" for line in RESULT_LINES))

    def test_the_windows_copy_puts_the_headings_and_rows_on_the_clipboard(self):
        log_window, listing = self.open_event_log()
        rows = self.listed(listing, 2)["rows"]
        copy = next(child for child in self.probe.children(log_window["hwnd"])
                    if child["title"] == "Copy")
        self.probe.click_child(copy)
        harness.wait_until(lambda: self.clipboard() is not None, message="text on the clipboard")
        self.assertEqual(self.clipboard(),
                         "".join("\t".join(row) + "\r\n" for row in [LOG_COLUMNS, *rows]))

    def test_a_long_log_lists_its_newest_lines_at_once_and_the_earlier_ones_once_read(self):
        readings = self.logged_rows(2)
        with open(self.session.event_log_path, "w", newline="", encoding="utf-8") as log:
            csv.writer(log, lineterminator="\r\n").writerow(readings[0])
            log.write(earlier_rows_text())
            csv.writer(log, lineterminator="\r\n").writerows(readings[1:])
        log_window, listing = self.open_event_log()
        # The last two rows, whether the earlier ones have come in yet or not. The probe reads a
        # row cell by cell, so earlier rows coming in above between two cells shift the rest of
        # the row it reads: the rows count once two reads in a row agree.
        def newest_rows():
            first = self.probe.ask("list-view-rows", listing["hwnd"], -2, 2)["rows"]
            second = self.probe.ask("list-view-rows", listing["hwnd"], -2, 2)["rows"]
            return first if first == second else None

        shown = harness.wait_until(newest_rows, message="the newest two rows read alike twice")
        self.assertEqual(shown, readings[1:], "the newest lines, at once")

        # A Stop while the earlier lines are read is listed after the newest.
        self.probe.freeze_clock(STOP + datetime.timedelta(seconds=60))
        self.window.click(STOP_BUTTON)
        total = EARLIER_ROWS + 3
        harness.wait_until(
            lambda: self.probe.ask("list-view-rows", listing["hwnd"], 0, 0)["count"] == total,
            timeout=120, message=f"{total} rows listed")
        rows = self.probe.ask("list-view-rows", listing["hwnd"], 0, 1)["rows"]
        self.assertEqual(rows[0][:3], ["b1b1b1b1b1b1", "0", "Start"], "the oldest line first")
        rows = self.probe.ask("list-view-rows", listing["hwnd"], total - 3, 3)["rows"]
        self.assertEqual(rows[:2], readings[1:])
        self.assertEqual(rows[2][2:5], ["Stop", "2024-01-05", "21:15:09.377"])
        self.probe.close(log_window["hwnd"])
        wine.wait_gone(self.probe, log_window["hwnd"])


HEADER = ",".join(LOG_COLUMNS)
# A record of the current columns, those after the UTC offset empty.
EARLIER = ("a0a0a0a0a0a0,1,Stop,2024-01-05,21:00:00.000,2024-01-05,20:00:00.000,+01:00"
           + "," * (len(LOG_COLUMNS) - 8))
NOTE = "checked the clock against the radio"
MARK = "not a record"
NOBODY = 65534


def marked(line):
    """The row of a line that is no record: its text, the mark beside it, the other cells empty."""
    return [line, MARK] + [""] * (len(LOG_COLUMNS) - 2)


class LeftInTheLogTest(LogWindowCase):
    """Each case puts a log in place and takes a Start: the bytes that were there stay, the Start
    goes after them (or into a fresh log when the header is another's, or nowhere when the file
    is another user's), and the window lists every line on its own."""

    def start_at(self, moment):
        self.probe.freeze_clock(moment)
        self.window.click(START_BUTTON)
        wait_for(self, lambda: self.window.result_line("Start"),
                 f"Start time = {moment + datetime.timedelta(hours=1):%H:%M:%S.%f}"[:-3])

    def read_log(self, path=None):
        try:
            with open(path or self.session.event_log_path, "rb") as log:
                return log.read().decode("utf-8")
        except FileNotFoundError:
            return None

    def write_log(self, text, path=None):
        path = path or self.session.event_log_path
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as log:
            log.write(text.encode("utf-8"))

    def shown_rows(self, count):
        log_window, listing = self.open_event_log()
        rows = self.listed(listing, count)["rows"]
        self.probe.close(log_window["hwnd"])
        wine.wait_gone(self.probe, log_window["hwnd"])
        return rows

    def title(self):
        return self.window.state()["title"]

    def test_what_the_log_held_stays_and_every_line_is_listed_on_its_own(self):
        folder = os.path.dirname(self.session.event_log_path)
        cases = [
            # name, the file before, what goes before the Start's line, the rows listed before it
            ("stray quote", HEADER + "\r\n" + 'a0a0a0a0a0a0,1,"Start,2024-01-05\r\n' + EARLIER
             + "\r\n", "", [marked('a0a0a0a0a0a0,1,"Start,2024-01-05'), EARLIER.split(",")]),
            ("line without its break", HEADER + "\r\n" + EARLIER + "\r\n" + NOTE, "\r\n",
             [EARLIER.split(","), marked(NOTE)]),
        ]
        moment = START
        for name, before, ending, listed in cases:
            with self.subTest(name):
                self.write_log(before)
                moment += datetime.timedelta(seconds=10)
                self.start_at(moment)
                harness.wait_until(lambda: len(self.read_log()) > len(before),
                                   message="the Start's line in the log")
                after = self.read_log()
                self.assertEqual(after[:len(before) + len(ending)], before + ending,
                                 "every byte that was there stays")
                start_line = after[len(before) + len(ending):]
                self.assertTrue(start_line.endswith("\r\n"), start_line)
                rows = self.shown_rows(len(listed) + 1)
                self.assertEqual(rows[:-1], listed)
                self.assertEqual(rows[-1], next(csv.reader([start_line.strip()])))
                self.assertEqual(rows[-1][2:8], ["Start", "2024-01-05",
                                                 f"{moment + datetime.timedelta(hours=1):%H:%M:%S}"
                                                 f".{moment.microsecond // 1000:03}",
                                                 "2024-01-05", f"{moment:%H:%M:%S}."
                                                 f"{moment.microsecond // 1000:03}", "+01:00"])

        with self.subTest("older header"):
            older = "run,reading\r\na0a0a0a0a0a0,Start\r\n"
            self.write_log(older)
            moment += datetime.timedelta(seconds=10)
            self.start_at(moment)
            archive = os.path.join(folder,
                                   f"events-{moment + datetime.timedelta(hours=1):%Y-%m-%d-%H%M%S}"
                                   ".csv")
            harness.wait_until(lambda: self.read_log(archive) == older,
                               message="the older log kept aside whole")
            fresh = harness.wait_until(
                lambda: (lambda text: text if text and text.count("\r\n") == 2 else None)(
                    self.read_log()), message="a fresh log with the Start")
            self.assertTrue(fresh.startswith(HEADER + "\r\n"), fresh)
            self.assertEqual([row[2] for row in self.shown_rows(1)], ["Start"])

        with self.subTest("link to another user's file"):
            if os.geteuid() != 0:
                if os.environ.get("CI") == "true":
                    self.fail("giving a file to another user needs root, and CI runs as root")
                self.skipTest("giving a file to another user needs root")
            others = os.path.join(os.path.dirname(folder), "others-events.csv")
            theirs = HEADER + "\r\n" + EARLIER + "\r\n"
            self.write_log(theirs, others)
            os.chown(others, NOBODY, NOBODY)
            os.chmod(others, 0o666)
            os.remove(self.session.event_log_path)
            os.symlink(others, self.session.event_log_path)
            moment += datetime.timedelta(seconds=10)
            self.start_at(moment)
            harness.wait_until(lambda: self.title() == "Varnetto - event log not saved",
                               message="the refusal shown as a failure of the log")
            self.assertEqual(self.read_log(others), theirs, "nothing written into their file")
            # Once the link is gone the waiting Start is written, into a log of the user's own.
            os.remove(self.session.event_log_path)
            harness.wait_until(lambda: self.title() == "Varnetto", message="the log saved again")
            self.assertEqual(self.read_log(others), theirs)
            self.assertTrue(self.read_log().startswith(HEADER + "\r\n"))
            self.assertEqual(self.read_log().count("\r\n"), 2)
