"""The report's windows on the real desktop: the Observer window opened from the menu before any
reading keeps the profile through the close; opened from the report it names a box that is wrong
in the error box and keeps what was typed, while Start and Stop still take their clicks; at night
the report window, its open list of outcomes and the Observer window keep the night rule."""

import harness
from e2e_case import START_BUTTON, STOP_BUTTON, SessionTestCase, result_line
from night_colours import capture, night_rule_broken
from test_event_log_window import (LOG_WINDOW, OBSERVER_NAME_BOX, OBSERVER_OK_BUTTON,
                                   REPORT_BUTTON, REPORT_COPY_BUTTON, REPORT_OBSERVER_BUTTON,
                                   SECOND_ROW)
from test_menu_stay_on_top import choose_from_menu

REPORT_WINDOW = "^Observation Report$"
OBSERVER_WINDOW = "^Observer$"
# Client places, at the windows' first sizes: the report's list of outcomes; the Observer
# window's latitude boxes (degrees, minutes, seconds).
REPORT_EVENT_LIST = (274, 38)
LATITUDE_BOXES = ((180, 196), (230, 196), (280, 196))


class ReportWindowsTest(SessionTestCase):
    def program_windows(self, program):
        return set(self.session.find_windows(".*", pid=program.pid))

    def open_report(self, program, window):
        """A Start and a Stop clicked, the Stop chosen in the Event Log window, Report...."""
        window.click(*START_BUTTON)
        harness.wait_until(lambda: result_line(program, "Start"), message="the Start line")
        window.click(*STOP_BUTTON)
        harness.wait_until(lambda: result_line(program, "Stop"), message="the Stop line")
        window.activate()
        choose_from_menu(self.session, program, window, "e")
        log_window = program.wait_window(LOG_WINDOW)
        harness.wait_until(
            lambda: "Stop" in [name for _, name in program.accessible_items(("table cell",))],
            message="the Stop listed")
        log_window.click(*SECOND_ROW)
        log_window.click(*REPORT_BUTTON)
        return program.wait_window(REPORT_WINDOW)

    def type(self, window, place, text):
        """Text typed into the box at place, over what it held."""
        window.click(*place)
        self.session.key("ctrl+a")
        self.session.type_text(text)

    def assert_night(self, window, what):
        """Every pixel of the window keeps the night rule, and something is drawn in it."""
        self.assertEqual(night_rule_broken(self.session, window.id), "", what)
        self.assertGreater(len(capture(self.session, window.id).colours()), 2,
                           f"something drawn in {what}")

    def clipboard(self):
        return self.session.run(["xclip", "-selection", "clipboard", "-o"], check=False)

    def test_the_profile_given_from_the_menu_before_any_reading_is_kept_through_the_close(self):
        program, window = self.start_program()
        window.activate()
        choose_from_menu(self.session, program, window, "b")
        observer = program.wait_window(OBSERVER_WINDOW)
        self.type(observer, OBSERVER_NAME_BOX, "Zoë Okafor")
        observer.click(*OBSERVER_OK_BUTTON)
        harness.wait_until(lambda: not self.session.find_windows(OBSERVER_WINDOW, pid=program.pid),
                           message="the Observer window closed by OK")
        window.close_by_keyboard()
        self.assertEqual(program.wait_exit(), 0, program.output())
        self.assertIn("[Observer]\nName=Zoë Okafor\n", self.read_settings_bytes().decode("utf-8"))

    def test_a_wrong_box_is_named_what_was_typed_stays_and_start_still_clicks(self):
        program, window = self.start_program()
        report = self.open_report(program, window)
        report.click(*REPORT_OBSERVER_BUTTON)
        observer = program.wait_window(OBSERVER_WINDOW)
        self.type(observer, OBSERVER_NAME_BOX, "Zoë Okafor")
        for place, text in zip(LATITUDE_BOXES, ("95", "34", "8.9")):
            self.type(observer, place, text)

        # The Observer window holds nothing else up: a Start is taken meanwhile.
        before_start = result_line(program, "Start")
        window.click(*START_BUTTON)
        harness.wait_until(lambda: result_line(program, "Start") != before_start,
                           message="a Start while the Observer window is open")

        before = self.program_windows(program)
        observer.click(*OBSERVER_OK_BUTTON)
        harness.wait_until(lambda: self.program_windows(program) - before, message="the error box")
        harness.wait_until(
            lambda: "Latitude: the degrees are a whole number from 0 to 90." in program.texts(),
            message="the error naming the latitude's degrees")
        self.session.key("Return")
        harness.wait_until(lambda: not self.program_windows(program) - before,
                           message="the error box closed")
        self.assertTrue(self.session.find_windows(OBSERVER_WINDOW, pid=program.pid),
                        "the Observer window stays open")

        self.type(observer, LATITUDE_BOXES[0], "38")
        observer.click(*OBSERVER_OK_BUTTON)
        harness.wait_until(lambda: not self.session.find_windows(OBSERVER_WINDOW, pid=program.pid),
                           message="the Observer window closed by OK")
        report.click(*REPORT_COPY_BUTTON)
        text = harness.wait_until(
            lambda: (lambda t: t if "\n  Name: " in t else None)(self.clipboard()),
            message="the report on the clipboard")
        self.assertIn("\n  Name: Zoë Okafor\n", text, "what was typed before the error stays")
        self.assertIn("\n  Latitude: N 38 34 08.9 (WGS84)\n", text)

    def test_at_night_the_report_its_open_list_and_the_observer_window_keep_the_rule(self):
        self.write_settings("[Form]\nLeft=100\nTop=100\nAlways on Top=1\n"
                            "[Options]\nNight Colours=1\n")
        program, window = self.start_program()
        report = self.open_report(program, window)
        harness.wait_until(lambda: night_rule_broken(self.session, report.id) == "",
                           message="the report window in night colours")
        before = self.program_windows(program)
        report.click(*REPORT_EVENT_LIST)
        dropped = harness.Window(self.session, harness.wait_until(
            lambda: next(iter(self.program_windows(program) - before), None),
            message="the list of outcomes open"))
        self.assert_night(dropped, "the open list")
        self.session.key("Escape")
        self.assert_night(report, "the report window")

        report.click(*REPORT_OBSERVER_BUTTON)
        observer = program.wait_window(OBSERVER_WINDOW)
        self.type(observer, OBSERVER_NAME_BOX, "Zoë Okafor")
        self.assert_night(observer, "the Observer window")
