"""Night colours under Wine in the parts of the program the system would draw in the desktop's
colours: the pop-up menu, the message boxes, the check boxes, the list's headers, frame and
scroll bar, each checked pixel by pixel against the night rule; the menu keeps its access keys, its check
marks and the system menu's size, and by day the menu is the system's own."""

import os

import harness
import wine
from night_colours import rule_broken_in
from main_window import CLOCK_MARK, START_BUTTON, STOP_BUTTON
from wine_case import BARE_BACKGROUND, DIALOG_CLASS, WineTestCase, application_title

SS_TYPEMASK, SS_ICON = 0x1F, 0x03
BS_TYPEMASK, BS_AUTOCHECKBOX = 0x0F, 0x03
WS_HSCROLL = 0x00100000
HINT_CLASS = "tooltips_class32"
ERROR_TEXT = "Unable to write to Kelsbrook.INI."
# The entries of the main window's menu in order, a separator as None, each with the access key
# the menu gives it; the checked ones as the program starts at night with no other setting.
MENU = (("About", "a"), ("Instructions", "i"), ("Stay on Top", "s"), None,
        ("Universal Time (UTC)", "u"), ("Copy Results", "c"), ("Event Log...", "e"),
        ("Clock Status...", "l"), ("Reaction Time...", "r"), ("Reading Keys...", "d"),
        ("Night Colours", "n"), ("Reading Tones (no sound)", "g"),
        ("Second Beeps (no sound)", "o"), ("Spoken Results (no sound)", "p"),
        ("Observer...", "b"))
# Greyed, and so chosen by no key: the session has no sound server.
GREYED = {("Reading Tones (no sound)", "g"), ("Second Beeps (no sound)", "o"),
          ("Spoken Results (no sound)", "p")}
CHECKED_AT_NIGHT = {"Stay on Top", "Night Colours"}


def background_of(pixels):
    colours = {}
    for index in range(0, len(pixels.data), 3):
        colour = tuple(pixels.data[index:index + 3])
        colours[colour] = colours.get(colour, 0) + 1
    return max(colours, key=colours.get)


def menu_rows(pixels, margin=3):
    """The menu's rows as the pixels show them, top to bottom, inside its margin: ("line", top)
    for a separator (drawn across nearly the whole width), ("text", top, bottom, left)
    for an entry (its caption and the underline beneath, left its first drawn column)."""
    paper = background_of(pixels)
    rows = []
    for y in range(margin, pixels.height - margin):
        drawn = [x for x in range(margin, pixels.width - margin) if pixels.at(x, y) != paper]
        if not drawn:
            continue
        kind = "line" if len(drawn) > (pixels.width - 2 * margin) * 0.8 else "text"
        last = rows[-1] if rows else None
        # An underline is one blank row below its caption.
        if last and last[0] == kind and y - last[2] <= (1 if kind == "text" else 0):
            last[2] = y + 1
            last[3] = min(last[3], drawn[0])
        else:
            rows.append([kind, y, y + 1, drawn[0]])
    # A separator's light line is the paper's colour by day: its top is where it is.
    return [tuple(row[:2]) if row[0] == "line" else tuple(row) for row in rows]


class NightColoursTest(WineTestCase):
    def start_at_night(self):
        self.write_settings("[Options]\nNight Colours=1\n")
        return self.start_program()

    def open_menu(self, window):
        window.click(BARE_BACKGROUND, "right")
        return self.wait_menu()

    def close_menu(self, menu):
        self.probe.key("escape")
        wine.wait_gone(self.probe, menu["hwnd"])

    def check_marked_entries(self, pixels):
        """The entries whose check-mark column has something drawn in it, read off the pixels."""
        rows = menu_rows(pixels)
        self.assertEqual([row[0] for row in rows],
                         ["line" if entry is None else "text" for entry in MENU], rows)
        text_left = min(row[3] for row, entry in zip(rows, MENU)
                        if entry and entry[0] not in CHECKED_AT_NIGHT)
        paper = background_of(pixels)
        marked = set()
        for row, entry in zip(rows, MENU):
            if entry and any(pixels.at(x, y) != paper for y in range(row[1], row[2])
                             for x in range(3, text_left - 1)):
                marked.add(entry[0])
        return marked, [row[:3] for row in rows]

    def test_the_menu_at_night_keeps_the_rule_its_check_marks_and_the_day_menus_layout(self):
        _, window = self.start_at_night()
        menu = self.open_menu(window)
        night = self.wait_night(menu["rect"], "the pop-up menu")
        self.assertEqual(background_of(night), (0, 0, 0), "black paper")
        marked, night_rows = self.check_marked_entries(night)
        self.assertEqual(marked, CHECKED_AT_NIGHT)
        night_size = (menu["rect"][2] - menu["rect"][0], menu["rect"][3] - menu["rect"][1])
        self.probe.key("n")  # day colours, through the night menu's own access key
        wine.wait_gone(self.probe, menu["hwnd"])
        menu = self.open_menu(window)
        day = self.capture(menu["rect"])
        self.assertNotEqual(rule_broken_in(day, "the day menu"), "",
                            "by day the system draws the menu in the desktop's colours")
        self.assertEqual((menu["rect"][2] - menu["rect"][0], menu["rect"][3] - menu["rect"][1]),
                         night_size, "the same size as the system's menu")
        day_marked, day_rows = self.check_marked_entries(day)
        self.assertEqual(day_rows, night_rows, "every entry where the system puts it")
        self.assertEqual(day_marked, {"Stay on Top"})
        self.close_menu(menu)

    def test_every_access_key_of_the_night_menu_chooses_its_entry(self):
        _, window = self.start_at_night()

        def opens(title):
            def check():
                shown = self.probe.wait_window(title)
                self.probe.close(shown["hwnd"])
                wine.wait_gone(self.probe, shown["hwnd"])
            return check

        def day_colours():
            harness.wait_until(
                lambda: self.capture(window.state()["client"]).at(*BARE_BACKGROUND) != (0, 0, 0),
                message="the main window in day colours")

        # "Copy Results" (c) shows nothing: that the menu closes is what is checked for it (a key
        # the menu does not know leaves it open).
        rows = (
            ("About", "a", opens("About")),
            ("Instructions", "i", opens("Instructions")),
            ("Stay on Top", "s", lambda: harness.wait_until(
                lambda: not window.state()["topmost"], message="an ordinary window")),
            ("Universal Time (UTC)", "u", lambda: harness.wait_until(
                lambda: "UTC:" in window.texts(), message="the clock's UTC caption")),
            ("Copy Results", "c", lambda: None),
            ("Event Log...", "e", opens("Event Log")),
            ("Clock Status...", "l", opens("Clock Status")),
            ("Reaction Time...", "r", opens("Reaction Time")),
            ("Reading Keys...", "d", opens("Reading Keys")),
            ("Night Colours", "n", day_colours),
            ("Observer...", "b", opens("Observer")),
        )
        self.assertEqual([row[:2] for row in rows],
                         [entry for entry in MENU if entry and entry not in GREYED])
        for name, key, check in rows:
            with self.subTest(name):
                menu = self.open_menu(window)
                self.probe.key(key)
                wine.wait_gone(self.probe, menu["hwnd"])
                check()

    def test_the_error_box_at_night_is_red_on_black_with_its_stop_icon_and_answers_enter_and_esc(
            self):
        program, window = self.start_at_night()
        os.remove(self.session.settings_path)
        os.makedirs(self.session.settings_path)
        for key in ("return", "escape"):
            with self.subTest(key):
                self.probe.close(window.hwnd)
                box = harness.wait_until(
                    lambda: next((w for w in self.probe.windows()
                                  if w["class"] == DIALOG_CLASS), None),
                    message="the error box")
                self.assertEqual(box["title"], application_title(self.paths["PROGRAM"]))
                self.assertIn(ERROR_TEXT, self.probe.texts(box["hwnd"]))
                self.assertEqual(box["owner"], window.hwnd)
                self.assertFalse(window.state()["enabled"], "the main window waits for the box")
                self.wait_night(box["client"], "the error box")
                icons = [child for child in self.probe.children(box["hwnd"])
                         if child["class"].lower() == "static"
                         and child["style"] & SS_TYPEMASK == SS_ICON]
                self.assertEqual(len(icons), 1, "the stop icon")
                icon = self.capture(icons[0]["rect"])
                self.assertGreater(len(icon.colours()), 2, "the icon is drawn")
                self.probe.key(key)
                wine.wait_gone(self.probe, box["hwnd"])
                harness.wait_until(lambda: window.state()["enabled"], message="the box dismissed")
                self.assertTrue(program.running())
        os.rmdir(self.session.settings_path)
        self.close_and_wait(program, window)

    def open_clear_question(self, log):
        clear = next(child for child in self.probe.children(log["hwnd"])
                     if child["title"] == "Clear")
        left, top, right, bottom = clear["rect"]
        self.probe.click(log["hwnd"], (left + right) // 2 - log["client"][0],
                         (top + bottom) // 2 - log["client"][1])
        return harness.wait_until(
            lambda: next((w for w in self.probe.windows()
                          if w["class"] == DIALOG_CLASS and w["owner"] == log["hwnd"]), None),
            message="the question")

    def test_a_question_at_night_is_red_on_black_and_esc_and_its_close_button_answer_no(self):
        _, window = self.start_at_night()
        menu = self.open_menu(window)
        self.probe.key("e")
        wine.wait_gone(self.probe, menu["hwnd"])
        log = self.probe.wait_window("Event Log")
        for name, answer in (("Esc", lambda box: self.probe.key("escape")),
                             ("close button", lambda box: self.probe.close(box["hwnd"]))):
            with self.subTest(name):
                box = self.open_clear_question(log)
                self.assertIn("Clear the event log?", " ".join(self.probe.texts(box["hwnd"])))
                buttons = [child["title"].replace("&", "") for child in
                           self.probe.children(box["hwnd"]) if child["class"].lower() == "button"]
                self.assertEqual(buttons, ["Yes", "No"], "no Cancel button")
                self.wait_night(box["client"], "the question")
                answer(box)
                wine.wait_gone(self.probe, box["hwnd"])
                harness.wait_until(lambda: self.probe.window(log["hwnd"])["enabled"],
                                   message="the Event Log window enabled again")
                self.assertEqual(self.archived_logs(), [], "No keeps the log as it is")

    def test_the_corrected_times_and_the_personal_equation_window_at_night(self):
        """The Event Log window with the corrected times switched on, and the Personal Equation
        window for the Stop with a figure typed into it, red on black."""
        self.write_settings("[Options]\nNight Colours=1\n[Event Log]\nCorrected Times=1\n")
        _, window = self.start_program()
        window.click(START_BUTTON)
        window.click(STOP_BUTTON)
        harness.wait_until(lambda: window.result_line("Stop"), message="the Stop line")
        menu = self.open_menu(window)
        self.probe.key("e")
        wine.wait_gone(self.probe, menu["hwnd"])
        log = self.probe.wait_window("Event Log")
        listing = next(child for child in self.probe.children(log["hwnd"])
                       if child["class"] == "SysListView32")
        left, top, right, _ = listing["rect"]
        harness.wait_until(lambda: len(self.probe.ask("list-view", listing["hwnd"])["rows"]) == 2,
                           message="the two readings listed")
        self.probe.ask("click", (left + right) // 2, top + 28)
        self.probe.key("end")
        self.probe.key("apps")
        menu = self.wait_menu()
        self.probe.key("p")
        wine.wait_gone(self.probe, menu["hwnd"])
        dialog = self.probe.wait_window("Personal Equation", active=True)
        value = next(child for child in self.probe.children(dialog["hwnd"])
                     if child["class"].lower() == "edit")
        self.probe.click_child(value)
        self.probe.type("0.35")
        self.wait_night(self.probe.window(dialog["hwnd"])["client"], "the Personal Equation window")
        self.wait_night(self.probe.window(log["hwnd"])["client"],
                        "the Event Log window with the corrected times")
        self.session.screenshot(os.path.join(self.session.artifacts, "equation-night.png"))

    def archived_logs(self):
        folder, log = os.path.split(self.session.event_log_path)
        return [name for name in os.listdir(folder) if name != log] if os.path.isdir(folder) else []

    def test_the_event_log_at_night_is_red_on_black_its_scroll_bar_too_as_it_scrolls(self):
        _, window = self.start_at_night()
        menu = self.open_menu(window)
        self.probe.key("e")
        wine.wait_gone(self.probe, menu["hwnd"])
        log = self.probe.wait_window("Event Log")
        children = self.probe.children(log["hwnd"])
        boxes = [child for child in children if child["class"].lower() == "button"
                 and child["style"] & BS_TYPEMASK == BS_AUTOCHECKBOX and child["visible"]]
        self.assertIn("Write the log to disk", [box["title"] for box in boxes])
        lists = [child for child in children if child["class"] == "SysListView32"]
        self.assertEqual(len(lists), 1)
        self.assertTrue(lists[0]["style"] & WS_HSCROLL, "the columns are wider than the list")
        before = self.wait_night(log["client"], "the Event Log window")
        # A click on the track right of the thumb pages the columns along.
        left, top, right, bottom = lists[0]["rect"]
        self.probe.click(log["hwnd"], right - 40 - log["client"][0], bottom - 10 - log["client"][1])
        harness.wait_until(lambda: self.capture(log["client"]).data != before.data,
                           message="the list scrolled")
        self.wait_night(log["client"], "the scrolled Event Log window")

    def test_every_window_at_night_keeps_the_rule_in_its_client_area_a_selected_row_too(self):
        """About, Instructions (its box's sunken edge) and the Event Log with a row selected."""
        _, window = self.start_at_night()
        window.click(START_BUTTON)
        window.click(STOP_BUTTON)
        for key, title in (("a", "About"), ("i", "Instructions")):
            with self.subTest(title):
                menu = self.open_menu(window)
                self.probe.key(key)
                wine.wait_gone(self.probe, menu["hwnd"])
                shown = self.probe.wait_window(title)
                self.wait_night(shown["client"], f"the {title} window")
                self.probe.close(shown["hwnd"])
                wine.wait_gone(self.probe, shown["hwnd"])
        menu = self.open_menu(window)
        self.probe.key("e")
        wine.wait_gone(self.probe, menu["hwnd"])
        log = self.probe.wait_window("Event Log")
        listing = next(child for child in self.probe.children(log["hwnd"])
                       if child["class"] == "SysListView32")
        harness.wait_until(lambda: len(self.probe.ask("list-view", listing["hwnd"])["rows"]) == 2,
                           message="the two readings listed")
        before = self.wait_night(log["client"], "the Event Log window")
        # The first row lies below the column headings, which are one text line high.
        left, top, _, _ = listing["rect"]
        self.probe.click(log["hwnd"], left + 30 - log["client"][0], top + 30 - log["client"][1])
        harness.wait_until(lambda: self.capture(log["client"]).data != before.data,
                           message="the selected row drawn")
        # The focus moves on: the list's focus outline, which the system inverts over the row, goes
        # (README); the row stays selected and drawn as a selected row.
        self.probe.key("tab")
        self.wait_night(log["client"], "the Event Log window with a row selected")
        self.assertNotEqual(self.capture(log["client"]).data, before.data, "the row selected")
        # The selected row reads as the rows around it: its text in full night red on a block of
        # dark red, not black on red.
        row = self.capture((left + 4, top + 26, left + 200, top + 34))
        colours = [row.at(x, y) for x in range(row.width) for y in range(row.height)]
        self.assertGreater(colours.count((0x50, 0, 0)), len(colours) // 2, "a dark red block")
        self.assertGreater(sum(1 for red, _, _ in colours if red >= 0xA0), 10, "red text on it")

    def show_marks_hint(self, window):
        """Rests the pointer on the clock's mark, coming from the bare background, and returns
        the hint's window once it shows."""
        self.probe.move(window.hwnd, *BARE_BACKGROUND)
        self.probe.move(window.hwnd, *CLOCK_MARK)
        return harness.wait_until(
            lambda: next((w for w in self.probe.windows() if w["class"] == HINT_CLASS), None),
            message="the mark's hint")

    def test_the_marks_own_hint_at_night_keeps_the_rule_its_border_too(self):
        """The hint's box made by day and shown again once night colours are switched on: its
        paper, its text and the border the system draws around it."""
        _, window = self.start_program()
        self.show_marks_hint(window)
        menu = self.open_menu(window)
        self.probe.key("n")
        wine.wait_gone(self.probe, menu["hwnd"])
        hint = self.show_marks_hint(window)

        def border_drawn():
            pixels = self.capture(hint["rect"])
            ring = [pixels.at(x, y) for x in range(pixels.width)
                    for y in (0, pixels.height - 1)]
            inside = [pixels.at(x, y) for x in range(1, pixels.width - 1)
                      for y in range(1, pixels.height - 1)]
            return (any(colour != (0, 0, 0) for colour in ring)
                    and any(colour != (0, 0, 0) for colour in inside))

        harness.wait_until(border_drawn, message="the mark's hint drawn with its border")
        pixels = self.capture(hint["rect"])
        self.assertEqual(rule_broken_in(pixels, "the mark's hint, its border included"), "")

    def test_the_instructions_box_at_night_draws_its_selection_red_on_dark_red(self):
        _, window = self.start_at_night()
        menu = self.open_menu(window)
        self.probe.key("i")
        wine.wait_gone(self.probe, menu["hwnd"])
        shown = self.probe.wait_window("Instructions", active=True)
        box = next(child for child in self.probe.children(shown["hwnd"])
                   if child["class"] == "Edit")
        self.probe.key("tab")  # into the box
        self.probe.key("ctrl+home")
        for _ in range(3):  # the first lines selected, the insertion point below them
            self.probe.key("shift+down")
        left, top, _, _ = box["rect"]
        # The first line, selected, reads as the text around it: full red on the dark red block.
        strip = (left + 8, top + 6, left + 200, top + 14)
        line = self.wait_night(strip, "the selected first line of the Instructions box")
        colours = [line.at(x, y) for x in range(line.width) for y in range(line.height)]
        self.assertGreater(colours.count((0x50, 0, 0)), len(colours) // 3, "a dark red block")
        self.assertGreater(sum(1 for red, _, _ in colours if red >= 0xA0), 10, "red text on it")

    def test_the_check_box_at_night_shows_its_mark_as_it_changes(self):
        _, window = self.start_at_night()
        menu = self.open_menu(window)
        self.probe.key("e")
        wine.wait_gone(self.probe, menu["hwnd"])
        log = self.probe.wait_window("Event Log")
        box = next(child for child in self.probe.children(log["hwnd"])
                   if child["title"] == "Write the log to disk")
        left, top, _, bottom = box["rect"]
        side = 13  # the box at 96 dpi, at the left, centred in the height
        square = (left + 2, (top + bottom - side) // 2 + 2, left + side - 2,
                  (top + bottom + side) // 2 - 2)

        def mark():
            return self.capture(square).colours() != {(0, 0, 0)}

        before = mark()
        for expected in (not before, before):
            self.probe.click(log["hwnd"], left + side // 2 - log["client"][0],
                             (top + bottom) // 2 - log["client"][1])
            harness.wait_until(lambda: mark() == expected, message=f"the mark shown: {expected}")
            self.assertEqual(rule_broken_in(self.capture(box["rect"]), "the check box"), "")
