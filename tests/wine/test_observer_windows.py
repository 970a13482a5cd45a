"""The observer's windows under Wine: the main window's clock mark, the Clock Status window, the
reaction-time trainer and night colours, each opened from the main window's menu as a user
opens it, and closed with Esc."""

import os

import harness
import wine
from night_colours import capture_screen_rect, rule_broken_in
from wine_case import BARE_BACKGROUND, START_BUTTON, WineTestCase

MARK_CLASS = "VarnettoMark"
# Wine's clock gives no error bound and Wine has no time service: the state is unknown.
UNKNOWN_MARK = "Clock state unknown"
LOG_MARK = "Event log not saved"


class ObserverWindowsTest(WineTestCase):
    def setUp(self):
        super().setUp()
        self.program, self.window = self.start_program()

    def choose(self, access_key):
        self.window.click(BARE_BACKGROUND, "right")
        menu = self.wait_menu()
        self.probe.key(access_key)
        wine.wait_gone(self.probe, menu["hwnd"])

    def marks(self, hwnd):
        """The marks shown in the window."""
        return [child for child in self.probe.children(hwnd)
                if child["class"] == MARK_CLASS and child["visible"]]

    def test_the_main_window_shows_the_clock_mark_by_its_state(self):
        marks = self.marks(self.window.hwnd)
        self.assertEqual([mark["title"] for mark in marks], [UNKNOWN_MARK])
        self.assertTrue(marks[0]["visible"])

    def test_a_log_that_cannot_be_written_shows_in_the_window(self):
        # A folder where the log's file goes: no line can be written.
        if os.path.exists(self.session.event_log_path):
            os.remove(self.session.event_log_path)
        os.makedirs(self.session.event_log_path)
        self.window.click(START_BUTTON)
        harness.wait_until(lambda: self.window.state()["title"] == "Varnetto - event log not saved",
                           message="the title saying so")
        harness.wait_until(
            lambda: [mark["title"] for mark in self.marks(self.window.hwnd)] == [UNKNOWN_MARK,
                                                                               LOG_MARK],
            message="the log's mark in the window")
        os.rmdir(self.session.event_log_path)
        harness.wait_until(lambda: self.window.state()["title"] == "Varnetto",
                           message="the log written again")
        harness.wait_until(
            lambda: [mark["title"] for mark in self.marks(self.window.hwnd)] == [UNKNOWN_MARK],
            message="the log's mark gone")

    def test_a_right_click_on_the_mark_opens_the_windows_menu(self):
        mark = self.marks(self.window.hwnd)[0]
        client = self.window.state()["client"]
        left, top, right, bottom = mark["rect"]
        self.window.click(((left + right) // 2 - client[0], (top + bottom) // 2 - client[1]),
                          "right")
        menu = self.wait_menu()
        self.probe.key("escape")
        wine.wait_gone(self.probe, menu["hwnd"])

    def test_clock_status_says_unknown_and_stays_beside_the_main_window(self):
        self.choose("l")  # the menu gives "Copy Results" the C, so "Clock Status..." its L
        status = self.probe.wait_window("Clock Status")
        texts = self.probe.texts(status["hwnd"])
        self.assertIn("Unknown", texts)
        self.assertTrue(any(text.startswith("no answer: no error bound; ")
                            for text in texts), texts)
        self.assertEqual([mark["title"] for mark in self.marks(status["hwnd"])], [UNKNOWN_MARK])
        self.assertTrue(self.window.state()["enabled"], "the Clock Status window is modeless")
        self.probe.close(status["hwnd"])
        wine.wait_gone(self.probe, status["hwnd"])

    def test_clock_status_names_the_configured_server_of_a_service_that_does_not_run(self):
        # Wine's clock is adjusted by nothing and it has no Windows Time service; the prefix is
        # this test's own, so its registry takes the service's parameters.
        self.session.run([wine.WINE, "reg", "add",
                          r"HKLM\SYSTEM\CurrentControlSet\Services\W32Time\Parameters",
                          "/v", "NtpServer", "/t", "REG_SZ", "/d",
                          "ntp.example.org,0x9 time.example.org,0x9", "/f"])
        self.choose("l")
        status = self.probe.wait_window("Clock Status")
        texts = harness.wait_until(
            lambda: (lambda found: found if any("ntp.example.org" in text for text in found)
                     else None)(self.probe.texts(status["hwnd"])),
            message="Clock Status naming the configured server")
        self.assertIn("none running", texts)
        self.assertIn("ntp.example.org (configured, not necessarily the one used)", texts)
        self.assertIn("no answer: no error bound; clock not adjusted", texts)
        self.probe.close(status["hwnd"])
        wine.wait_gone(self.probe, status["hwnd"])

    def test_reaction_time_opens_its_modal_dialog(self):
        self.choose("r")
        dialog = self.probe.wait_window("Reaction Time")
        self.assertEqual(dialog["owner"], self.window.hwnd)
        harness.wait_until(lambda: not self.window.state()["enabled"],
                           message="the main window disabled while the trainer shows")
        self.probe.close(dialog["hwnd"])
        wine.wait_gone(self.probe, dialog["hwnd"])
        harness.wait_until(lambda: self.window.state()["enabled"],
                           message="the main window enabled again")

    def test_esc_closes_the_programs_own_windows(self):
        for key, title in (("e", "Event Log"), ("l", "Clock Status"), ("r", "Reaction Time")):
            with self.subTest(window=title):
                self.choose(key)
                opened = self.probe.wait_window(title)
                self.probe.ask("foreground", opened["hwnd"])
                harness.wait_until(lambda h=opened["hwnd"]: self.probe.window(h)["foreground"],
                                   message=f"{title} in front")
                self.probe.key("escape")
                wine.wait_gone(self.probe, opened["hwnd"])
                harness.wait_until(lambda: self.window.state()["enabled"],
                                   message="the main window taking input again")

    def night_rule_broken(self, hwnd, what):
        """"" once the window's client area keeps the night rule, else what breaks it."""
        left, top, right, bottom = self.probe.window(hwnd)["client"]
        pixels = capture_screen_rect(self.session, left, top, right, bottom)
        return rule_broken_in(pixels, what), pixels

    def wait_night(self, hwnd, what):
        harness.wait_until(lambda: self.night_rule_broken(hwnd, what)[0] == "",
                           message=f"{what} in night colours")
        problem, pixels = self.night_rule_broken(hwnd, what)
        self.assertEqual(problem, "")
        self.assertGreater(len(pixels.colours()), 1, f"something drawn in {what}")
        return pixels

    def test_night_colours_draw_the_main_window_deep_red_on_black(self):
        self.choose("n")
        pixels = self.wait_night(self.window.hwnd, "the main window")
        self.assertEqual(pixels.at(*BARE_BACKGROUND), (0, 0, 0), "a black background")

    def test_night_colours_reach_the_clock_status_window_and_the_trainer(self):
        self.choose("n")
        self.choose("l")
        status = self.probe.wait_window("Clock Status")
        self.wait_night(status["hwnd"], "the Clock Status window")
        self.probe.close(status["hwnd"])
        wine.wait_gone(self.probe, status["hwnd"])
        self.choose("r")
        trainer = self.probe.wait_window("Reaction Time")
        self.wait_night(trainer["hwnd"], "the Reaction Time dialog")
        self.probe.close(trainer["hwnd"])
        wine.wait_gone(self.probe, trainer["hwnd"])
