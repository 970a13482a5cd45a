"""The observation report under Wine, from the clicks of the night to the text on the clipboard:
Start and Stop clicked on the test clock, the Start chosen in the Event Log window, "Report...",
the star typed into its box and the observer's name into the Observer window, then Copy; the
Windows clipboard holds the report with the times of the clicks, the star and the name, each line
ended CR LF, and the close keeps the name in the settings file as UTF-8. At night the report window
and the Observer window keep the night rule, their drop-down lists closed, focused and open."""

import re

import harness
import wine
from test_event_log import LIST_CLASS, RESULT_LINES, START, STOP, LogWindowCase
from wine_case import START_BUTTON, STOP_BUTTON, wait_for

# Client places in layout units (the prefix's 96 dpi): the Event Log window's first row; the
# report window's Star box and its list of outcomes; the Observer window's Name box.
FIRST_ROW = (100, 38)
REPORT_STAR_BOX = (178, 64)
OBSERVER_NAME_BOX = (309, 40)
EVENT_LIST = (270, 38)


class ReportCase(LogWindowCase):
    def open_report(self):
        """Start, Stop, the Start chosen in the Event Log window and Report...; the report."""
        for button, moment, expected in ((START_BUTTON, START, RESULT_LINES[:1] + (None, None)),
                                         (STOP_BUTTON, STOP, RESULT_LINES)):
            self.probe.freeze_clock(moment)
            self.window.click(button)
            wait_for(self, self.window.result_lines, expected)
        log_window, listing = self.open_event_log()
        self.listed(listing, 2)
        self.probe.click(log_window["hwnd"], *FIRST_ROW)
        self.probe.click_child(self.child_titled(log_window["hwnd"], "Report..."))
        return self.probe.wait_window("Observation Report")

    def child_titled(self, hwnd, title):
        return harness.wait_until(
            lambda: next((child for child in self.probe.children(hwnd)
                          if child["title"] == title and child["visible"]), None),
            message=f"the control {title!r}")

    def click_box(self, hwnd, place):
        box = self.probe.child_at(hwnd, *place)
        self.assertIsNotNone(box, f"a box at {place}")
        self.assertEqual(box["class"], "Edit", f"the box at {place}")
        self.probe.click_child(box)



class ReportTest(ReportCase):
    def test_the_report_made_from_the_clicks_goes_on_the_clipboard_with_what_was_typed(self):
        report = self.open_report()

        self.click_box(report["hwnd"], REPORT_STAR_BOX)
        self.probe.type("TYC 5815-00341-1")
        self.probe.click_child(self.child_titled(report["hwnd"], "Observer..."))
        observer = self.probe.wait_window("Observer")
        self.click_box(observer["hwnd"], OBSERVER_NAME_BOX)
        self.probe.type("Zoë Okafor")
        self.probe.click_child(self.child_titled(observer["hwnd"], "OK"))
        wine.wait_gone(self.probe, observer["hwnd"])

        self.probe.click_child(self.child_titled(report["hwnd"], "Copy"))
        text = harness.wait_until(
            lambda: (lambda t: t if t and t.startswith("ASTEROIDAL OCCULTATION") else None)(
                self.clipboard()), message="the report on the clipboard")
        self.assertNotIn("\n", text.replace("\r\n", ""), "every line ended CR LF")
        lines = text.split("\r\n")
        self.assertIn("1 DATE: 2024/01/05", lines)
        self.assertIn("  STAR: TYC 5815-00341-1", lines)
        self.assertIn("  ASTEROID:", lines, "an empty field stays in the text, empty")
        self.assertIn("  Name: Zoë Okafor", lines)
        self.assertIn("  EVENT REPORTED: POSITIVE", lines)
        # The readings in UTC to the hundredth, no personal equation measured. Windows keeps no
        # error bound a program can read, so the clock's error is not known and Unc. stays empty,
        # never a figure that leaves it out; within the duration the clock's error cancels.
        self.assertTrue(any(re.fullmatch(r"  D +20:14:03\.13 +-", line) for line in lines), text)
        self.assertTrue(any(re.fullmatch(r"  R +20:14:09\.38 +-", line) for line in lines), text)
        self.assertIn("  The clock's error is not known at the readings whose Unc. is left empty.",
                      lines)
        self.assertTrue(any(re.fullmatch(r"  Duration : 6\.25 \+/- \d+\.\d\d s", line)
                            for line in lines), text)
        self.assertIn("  Was your reaction time applied to the above timings? no", lines)
        memo = next(child for child in self.probe.children(report["hwnd"])
                    if child["class"] == "Edit" and child["title"].startswith("ASTEROIDAL"))
        self.assertEqual(memo["title"], text, "the clipboard holds the text as shown")

        self.close_and_wait(self.program, self.window)
        self.assertRegex(self.read_settings().decode("utf-8"), r"\[Observer\]\r?\nName=Zoë Okafor\r?\n")


class ReportAtNightTest(ReportCase):
    def start_program(self, test_clock=False, title="Varnetto"):
        self.write_settings("[Options]\nNight Colours=1\n")
        return super().start_program(test_clock, title)

    def test_the_report_and_observer_windows_keep_the_night_rule(self):
        report = self.open_report()
        self.wait_night(report["client"], "the report window")
        event_list = self.probe.child_at(report["hwnd"], *EVENT_LIST)
        self.assertEqual(event_list["class"], "ComboBox")
        self.probe.click_child(event_list)
        dropped = harness.wait_until(
            lambda: next((w for w in self.probe.windows() if w["class"] == "ComboLBox"), None),
            message="the event's list dropped down")
        self.wait_night(dropped["rect"], "the event's open list")
        self.probe.key("escape")
        self.wait_night(report["client"], "the report window, its list focused")

        self.probe.click_child(self.child_titled(report["hwnd"], "Observer..."))
        observer = self.probe.wait_window("Observer")
        self.click_box(observer["hwnd"], OBSERVER_NAME_BOX)
        self.probe.type("Zoë Okafor")
        self.wait_night(observer["client"], "the Observer window")
        self.probe.key("return")  # Enter in a box is OK
        wine.wait_gone(self.probe, observer["hwnd"])
        harness.wait_until(
            lambda: any("\r\n  Name: Zoë Okafor\r\n" in child["title"]
                        for child in self.probe.children(report["hwnd"])
                        if child["class"] == "Edit"),
            message="the name Enter kept, in the report")
