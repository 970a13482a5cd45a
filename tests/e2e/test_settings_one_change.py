"""The close's write of the settings file under stress: kill -9, two copies closing at the same
moment, and the signals of a session's end aimed at the close. A close writes its three keys as
one change, so every file afterwards is the old one byte for byte or the whole new one.

The rounds run in batches of programs side by side, each with a configuration folder of its own,
so that hundreds of closes fit in a minute. The old files hold values in forms the program reads
but never writes ($64, +200, 00), so each key of a file shows whether it is old or new."""

import datetime
import glob
import os
import random
import signal
import time
import unittest

import harness
from e2e_case import MAIN_WINDOW, SessionTestCase

TEMPORARY_PATTERN = ".Kelsbrook.INI.varnetto-*"
BATCH = 8


class Round:
    """One copy of the program, its own configuration folder and the files it may leave."""

    def __init__(self, case, config, values):
        self.case = case
        self.config = config
        os.makedirs(self.config, exist_ok=True)
        self.values = values
        self.old = case.stored_text(*values, canonical=False)
        self.new = case.stored_text(*values, canonical=True)
        self.program = None
        self.window = None

    @property
    def settings_path(self):
        return os.path.join(self.config, "Kelsbrook.INI")

    def write(self, text):
        with open(self.settings_path, "wb") as settings:
            settings.write(text)

    def read(self):
        with open(self.settings_path, "rb") as settings:
            return settings.read()

    def start(self, fake_time=None):
        self.program = self.case.session.start(self.case.program_path, fake_time=fake_time,
                                               env={"XDG_CONFIG_HOME": self.config})

    def temporaries(self):
        return glob.glob(os.path.join(self.config, TEMPORARY_PATTERN))


class OneChangeTest(SessionTestCase):
    session_options = {"accessibility": False}

    def setUp(self):
        super().setUp()
        self.rng = random.Random(int(os.environ.get("VARNETTO_E2E_SEED", "20240105")))

    @staticmethod
    def stored_text(left, top, on_top, canonical):
        """A settings file with notes and another section around "Form"; the keys either as the
        program writes them or in other forms that read as the same values."""
        if canonical:
            keys = f"Left={left}\nTop={top}\nAlways on Top={int(on_top)}\n"
        else:
            keys = f"Left=${left:X}\nTop=+{top}\nAlways on Top={'+1' if on_top else '00'}\n"
        return f"; my notes\n[Form]\n{keys}\n[Other]\nkey = value\n".encode()

    def new_round(self, name):
        return Round(self, os.path.join(self.session.root, "configs", name),
                     (self.rng.randrange(0, 900), self.rng.randrange(0, 700),
                      self.rng.random() < 0.5))

    def start_batch(self, rounds):
        for each in rounds:
            each.write(each.old)
            each.start()
        self.wait_windows(rounds)

    def wait_windows(self, rounds):
        """Waits for the main window of every round's program: one search of the display a
        poll for all of them, and each new window's process read once."""
        waiting = {each.program.pid: each for each in rounds}
        seen = set()

        def all_shown():
            for window_id in set(self.session.find_windows(MAIN_WINDOW)) - seen:
                window = harness.Window(self.session, window_id)
                pid = window.pid()
                seen.add(window_id)
                if pid in waiting:
                    waiting.pop(pid).window = window
            ended = [each.program for each in waiting.values() if not each.program.running()]
            if ended:
                raise harness.HarnessError(f"a copy ended with code {ended[0].process.returncode}"
                                           f" before its window showed: {ended[0].output()}")
            return not waiting

        try:
            harness.wait_until(all_shown, message=f"{len(waiting)} main windows")
        except harness.HarnessError as error:
            raise harness.HarnessError(f"{error}; still waiting for {len(waiting)}") from None

    def close_then_signal(self, rounds, latest, signals):
        """Asks every round's window to close, one after the other, and sends each program its
        signal at a random moment 0 to latest seconds after its own close request."""
        deadlines = []
        for index, each in enumerate(rounds):
            sent = self.session.request_close(each.window.id)
            deadlines.append((sent + self.rng.uniform(0.0, latest), index))
        for deadline, index in sorted(deadlines):
            time.sleep(max(0.0, deadline - time.monotonic()))
            rounds[index].program.signal(signals[index % len(signals)])

    def assert_old_or_new(self, each, detail):
        data = each.read()
        self.assertIn(data, (each.old, each.new), f"{detail}: a mixed or torn file: {data!r}")
        return "old" if data == each.old else "new"

    def test_kill_after_the_close_request_leaves_the_old_file_or_the_new(self):
        """200 kill -9, each 0 to 30 ms after a close request; then the next close, more than ten
        seconds later for the program's clock, removes what the killed writes left behind."""
        outcomes = {"old": 0, "new": 0, "ended first": 0}
        rounds = []
        for batch in range(200 // BATCH):
            started = [self.new_round(f"kill-{batch}-{index}") for index in range(BATCH)]
            self.start_batch(started)
            self.close_then_signal(started, 0.030, (signal.SIGKILL,))
            for each in started:
                code = each.program.wait_exit()
                self.assertIn(code, (-signal.SIGKILL, 0), each.program.output())
                outcome = self.assert_old_or_new(each, each.config)
                if code == 0:
                    self.assertEqual(outcome, "new", "a close that ended writes the new file")
                    outcome = "ended first"
                outcomes[outcome] += 1
            rounds += started
        left_behind = [each for each in rounds if each.temporaries()]
        print(f"kills that left the old file: {outcomes['old']}, the new one: {outcomes['new']}, "
              f"closes that ended before their kill: {outcomes['ended first']}; "
              f"folders with a temporary file left: {len(left_behind)}")
        later = datetime.datetime.now() + datetime.timedelta(seconds=11)
        for start in range(0, len(left_behind), BATCH):
            batch = left_behind[start:start + BATCH]
            for each in batch:
                each.start(fake_time=later)
            self.wait_windows(batch)
            self.session.request_close(*(each.window.id for each in batch))
            for each in batch:
                self.assertEqual(each.program.wait_exit(), 0, each.program.output())
                self.assertEqual(each.read(), each.new)
                self.assertEqual(each.temporaries(), [], each.config)

    def test_two_copies_closing_at_once_leave_one_copys_three_values(self):
        """50 rounds: two copies that read different values close at the same moment; the file
        then holds all three values of one of them, and every other line as it was."""
        base = self.stored_text(1, 2, True, canonical=False)
        winners = {"first": 0, "second": 0}
        for batch in range(50 // 5):
            firsts = [self.new_round(f"pair-{batch}-{index}") for index in range(5)]
            self.start_batch(firsts)
            seconds = []
            for first in firsts:
                left, top, on_top = first.values
                second = Round(self, first.config, (left + 37, top + 23, not on_top))
                second.write(second.old)
                second.start()
                seconds.append(second)
            self.wait_windows(seconds)
            for first in firsts:
                first.write(base)
            self.session.request_close(*(each.window.id for each in firsts + seconds))
            for first, second in zip(firsts, seconds):
                self.assertEqual(first.program.wait_exit(), 0, first.program.output())
                self.assertEqual(second.program.wait_exit(), 0, second.program.output())
                data = first.read()
                self.assertIn(data, (first.new, second.new),
                              f"{first.config}: not one copy's values: {data!r}")
                winners["first" if data == first.new else "second"] += 1
                self.assertEqual(first.temporaries(), [])
        print(f"rounds the first copy wrote last: {winners['first']}, "
              f"the second: {winners['second']}")

    def test_session_end_during_the_close_ends_with_code_0(self):
        """SIGTERM and SIGHUP at random moments of the close, 60 times: exit code 0 every time,
        and the file the old one or the whole new one."""
        probe = self.new_round("probe")
        self.start_batch([probe])
        sent = self.session.request_close(probe.window.id)
        self.assertEqual(probe.program.wait_exit(), 0)
        close_seconds = time.monotonic() - sent
        outcomes = {"old": 0, "new": 0}
        for batch in range(60 // 10):
            started = [self.new_round(f"signal-{batch}-{index}") for index in range(10)]
            self.start_batch(started)
            self.close_then_signal(started, 1.2 * close_seconds, (signal.SIGTERM, signal.SIGHUP))
            for each in started:
                self.assertEqual(each.program.wait_exit(), 0, each.program.output())
                outcomes[self.assert_old_or_new(each, each.config)] += 1
        print(f"a close takes {close_seconds * 1000:.0f} ms here; signals that left the old "
              f"file: {outcomes['old']}, the new one: {outcomes['new']}")

    def test_interrupt_ends_by_sigint_and_writes_nothing(self):
        rows = (("a stored file is kept byte for byte", True),
                ("no file is created", False))
        for name, stored in rows:
            with self.subTest(name):
                each = self.new_round(name.replace(" ", "-"))
                if stored:
                    each.write(each.old)
                each.start()
                self.wait_windows([each])
                each.program.signal(signal.SIGINT)
                self.assertEqual(each.program.wait_exit(), -signal.SIGINT)
                if stored:
                    self.assertEqual(each.read(), each.old)
                else:
                    self.assertEqual(os.listdir(each.config), [])

    def test_signals_ignored_by_whoever_started_it_stay_ignored(self):
        """Started in a script's background or under nohup, the program inherits SIGINT or
        SIGHUP ignored, and they stay ignored; SIGTERM is caught all the same."""
        each = self.new_round("ignored")
        each.write(each.old)
        each.program = self.session.start(
            "/bin/sh", args=("-c", 'trap "" INT HUP; exec "$0"', self.program_path),
            env={"XDG_CONFIG_HOME": each.config})
        self.wait_windows([each])
        with open(f"/proc/{each.program.pid}/status", encoding="ascii") as status:
            masks = dict(line.split(":\t", 1) for line in status.read().splitlines()
                         if line.startswith(("SigIgn", "SigCgt")))
        ignored, caught = (int(masks[name], 16) for name in ("SigIgn", "SigCgt"))
        for number in (signal.SIGINT, signal.SIGHUP):
            self.assertTrue(ignored >> (number - 1) & 1, f"signal {number} ignored")
        self.assertTrue(caught >> (signal.SIGTERM - 1) & 1, "SIGTERM caught")
        each.program.signal(signal.SIGINT)
        self.session.request_close(each.window.id)
        self.assertEqual(each.program.wait_exit(), 0)
        self.assertEqual(each.read(), each.new)

if __name__ == "__main__":
    unittest.main()
