"""The About and Instructions dialogs under Wine: owned by the main window, which they disable
while they show; centred over it at their first showing, at their former place afterwards; the
main window's stay-on-top suspended meanwhile."""

import harness
import wine
from wine_case import BARE_BACKGROUND, WineTestCase, centred

DIALOGS = (("About", "a"), ("Instructions", "i"))


class DialogTest(WineTestCase):
    def open_dialog(self, window, access_key, title):
        window.click(BARE_BACKGROUND, "right")
        menu = self.wait_menu()
        self.probe.key(access_key)
        wine.wait_gone(self.probe, menu["hwnd"])
        return self.probe.wait_window(title, active=True)

    def close_with_ok(self, dialog):
        ok = next(child for child in self.probe.children(dialog["hwnd"]) if child["title"] == "OK")
        self.probe.click_child(ok)
        wine.wait_gone(self.probe, dialog["hwnd"])

    def test_dialog_disables_the_main_window_and_suspends_stay_on_top_while_it_shows(self):
        program, window = self.start_program()
        for title, key in DIALOGS:
            with self.subTest(title):
                self.assertTrue(window.state()["topmost"])
                dialog = self.open_dialog(window, key, title)
                self.assertEqual(dialog["owner"], window.hwnd)
                main = window.state()
                self.assertFalse(main["enabled"], "the main window takes no input")
                self.assertFalse(main["topmost"], "stay-on-top is suspended")
                self.close_with_ok(dialog)
                harness.wait_until(lambda: window.state()["enabled"] and window.state()["topmost"],
                                   message="the main window enabled and on top again")
        self.close_and_wait(program, window)

    def test_first_showing_centred_over_the_main_window_later_ones_where_it_was(self):
        program, window = self.start_program()
        for title, key in DIALOGS:
            with self.subTest(title):
                dialog = self.open_dialog(window, key, title)
                self.assertEqual(tuple(dialog["rect"][:2]),
                                 centred(window.state()["rect"], dialog["rect"]))
                first_place = dialog["rect"]
                self.close_with_ok(dialog)
                self.probe.place(window.hwnd, 100, 80)
                again = self.open_dialog(window, key, title)
                self.assertEqual(again["rect"], first_place)
                self.close_with_ok(again)
                self.probe.place(window.hwnd, 500, 400)
        self.close_and_wait(program, window)

    def test_a_main_window_past_the_screens_corner_puts_the_dialog_at_0_0(self):
        # Moved there once it shows: a stored place that puts the title bar off the screen would
        # be brought onto it.
        _, window = self.start_program()
        self.probe.place(window.hwnd, -250, -200)
        for title, key in DIALOGS:
            with self.subTest(title):
                dialog = self.open_dialog(window, key, title)
                self.assertEqual(tuple(dialog["rect"][:2]), (0, 0))
                self.close_with_ok(dialog)

    def test_the_main_windows_clock_ticks_while_about_shows(self):
        _, window = self.start_program()
        dialog = self.open_dialog(window, "a", "About")
        before = window.texts()
        harness.wait_until(lambda: window.texts() != before, timeout=5,
                           message="the live clock to move on")
        self.close_with_ok(dialog)

    def test_esc_leaves_instructions_open_and_typed_text_stays_for_the_next_showing(self):
        _, window = self.start_program()
        dialog = self.open_dialog(window, "i", "Instructions")
        memo = next(child for child in self.probe.children(dialog["hwnd"])
                    if child["title"].startswith("This simple timer is effectively"))
        self.probe.key("tab")
        self.probe.key("escape")
        # Z is typed after Esc: once it shows, Esc has been handled.
        self.probe.key("shift+z")
        harness.wait_until(lambda: "Z" in self.probe.window(memo["hwnd"])["title"],
                           message="the typed letter in the text box")
        self.assertTrue(self.probe.window(dialog["hwnd"])["visible"], "Esc leaves it open")
        edited = self.probe.window(memo["hwnd"])["title"]
        self.close_with_ok(dialog)
        again = self.open_dialog(window, "i", "Instructions")
        self.assertEqual(self.probe.window(memo["hwnd"])["title"], edited)
        self.close_with_ok(again)
