"""The reaction-time trainer as the tests and the benchmarks see it from outside: where its
controls lie, the trial line it shows (read over the accessibility bus), and the moment a new frame
of its field reaches the X server (the DAMAGE extension, as this client is told of it), or the
frame that first shows the expected event's marker on its line.

The places are client coordinates of the dialog as its form lays it out.
"""

import re
import select
import time

TRAINER_WINDOW = "^Reaction Time$"

FIELD = (8, 8, 464, 200)  # left, top, width, height
FIELD_CENTRE = (240, 108)
# The expected event's line stands 84 pixels from the field's right edge; the column just before
# it is the marker's once its leading edge reaches the line, and no earlier frame touches it.
LINE_TOUCHED = (FIELD[0] + FIELD[2] - 84 - 1, FIELD_CENTRE[1])
RELEASE_BUTTON = (240, 240)
UNEXPECTED_BUTTON = (64, 416)
EXPECTED_BUTTON = (184, 416)
FINISH_BUTTON = (288, 416)
CLOSE_BUTTON = (432, 416)

TRIAL_LINE = re.compile(r"^Trial (\d+): (-?)(\d+)\.(\d\d\d) s(, a lapse: left out)?$")


def trial_line(program):
    """(trial number, milliseconds) of the trainer's last trial line, or None."""
    for text in program.texts():
        match = TRIAL_LINE.match(text)
        if match:
            sign = -1 if match.group(2) else 1
            return int(match.group(1)), sign * (int(match.group(3)) * 1000 + int(match.group(4)))
    return None


class FieldDamage:
    """The X server's damage reports for the trainer's field, on a connection of our own."""

    def __init__(self, display_name, window_id):
        from Xlib import display  # pylint: disable=import-outside-toplevel
        from Xlib.ext import damage  # pylint: disable=import-outside-toplevel
        self.connection = display.Display(display_name)
        if not self.connection.has_extension("DAMAGE"):
            raise AssertionError("the X server has no DAMAGE extension")
        self.connection.damage_query_version()
        target = self.connection.create_resource_object("window", window_id)
        self.window = target
        for each in [target] + list(target.query_tree().children):
            each.damage_create(damage.DamageReportRawRectangles)
        self.connection.flush()

    def _in_field(self, event):
        left, top, width, height = FIELD
        area = event.area
        return (area.x < left + width and area.x + area.width > left and
                area.y < top + height and area.y + area.height > top)

    def drain(self):
        """Forgets the reports received so far."""
        while self.connection.pending_events():
            self.connection.next_event()

    def _field_reports(self, ends):
        """Yields time.monotonic() at the arrival of each report for the field, until ends."""
        while True:
            while self.connection.pending_events():
                event = self.connection.next_event()
                if type(event).__name__ == "DamageNotify" and self._in_field(event):
                    yield time.monotonic()
            left = ends - time.monotonic()
            if left <= 0:
                return
            select.select([self.connection.fileno()], [], [], left)

    def wait(self, timeout):
        """time.monotonic() at which the next report for the field arrived, or None."""
        return next(self._field_reports(time.monotonic() + timeout), None)

    def wait_next_frame(self, timeout):
        """(time.monotonic() at which the next report for the field arrived, True), or None: the
        next frame, as wait_edge_on_line gives its frame."""
        arrived = self.wait(timeout)
        return None if arrived is None else (arrived, True)

    def _touched(self):
        from Xlib import X  # pylint: disable=import-outside-toplevel
        image = self.window.get_image(*LINE_TOUCHED, 1, 1, X.ZPixmap, 0xFFFFFFFF)
        return max(image.data[:3]) > 0x40  # the marker, not the black field

    def wait_edge_on_line(self, timeout):
        """(time.monotonic() at which the report for the frame that first shows the marker's edge
        on the line arrived, whether that is certain), or None. Each report's frame is looked at
        before the next one is taken; when a later report came in meanwhile (this client was
        kept waiting), the image may be of the later frame, and which of the two frames first
        showed the edge is not known."""
        for arrived in self._field_reports(time.monotonic() + timeout):
            if self._touched():
                later = any(type(event).__name__ == "DamageNotify" and self._in_field(event)
                            for event in self._queued())
                return arrived, not later
        return None

    def _queued(self):
        queued = []
        while self.connection.pending_events():
            queued.append(self.connection.next_event())
        return queued

    def close(self):
        self.connection.close()
