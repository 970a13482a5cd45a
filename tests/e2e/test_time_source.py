"""The time service's own account on the real desktop, from a real chrony: one chronyd serving
its own clock on the loopback address, a second one its client, both with -x (neither touches
the machine's clock), each with its own port, sockets, pid and drift files in the test's folder.
The program finds chronyd in the process list and asks it through chronyc; a chronyc ahead of the
real one on the program's PATH names the client's socket. Clock Status shows the client's source
and stratum, the event log's lines name the service and the source with its root delay and
dispersion; the kernel says its clock is not synchronised (chronyd -x disciplines nothing), so
the report takes its clock error from the kernel's bound, not from the service's figures."""

import csv
import math
import os
import shutil
import socket
import subprocess
import time

import harness
from e2e_case import START_BUTTON, STOP_BUTTON, SessionTestCase, result_line, skip_or_fail_in_ci
from test_event_log_window import LOG_WINDOW, REPORT_BUTTON, REPORT_COPY_BUTTON, SECOND_ROW
from test_menu_stay_on_top import choose_from_menu

STATUS_WINDOW = "^Clock Status$"
# The report's parts besides the clock, as standard deviations in milliseconds: the input chain
# and the rounding to hundredths; no personal equation was measured.
INPUT_CHAIN_MS = 2.0
ROUNDING_MS = 3.0


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class ChronyPair:
    """The server and its client, started in folder; close() ends both."""

    def __init__(self, folder):
        self.folder = folder
        self.client_socket = os.path.join(folder, "client.sock")
        port = free_udp_port()
        self._processes = []
        self._start("server", [
            "local stratum 3", "allow 127.0.0.1", f"port {port}", "cmdport 0",
            f"bindcmdaddress {folder}/server.sock"])
        self._start("client", [
            f"server 127.0.0.1 port {port} iburst minpoll -6 maxpoll -6", "port 0",
            "cmdport 0", f"bindcmdaddress {self.client_socket}"])

    def _start(self, name, lines):
        conf = os.path.join(self.folder, f"{name}.conf")
        with open(conf, "w", encoding="ascii") as out:
            out.write("\n".join(lines + [f"driftfile {self.folder}/{name}.drift",
                                         f"pidfile {self.folder}/{name}.pid"]) + "\n")
        log = open(os.path.join(self.folder, f"{name}.log"), "wb")  # pylint: disable=consider-using-with
        self._processes.append((subprocess.Popen(  # pylint: disable=consider-using-with
            ["chronyd", "-x", "-d", "-u", "root", "-f", conf], stdout=log,
            stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL), log))

    def tracking(self):
        answer = subprocess.run(["chronyc", "-h", self.client_socket, "-c", "tracking"],
                                capture_output=True, text=True, timeout=10, check=False)
        return answer.stdout.strip().split(",") if answer.returncode == 0 else None

    def running(self):
        return all(process.poll() is None for process, _ in self._processes)

    def close(self):
        for process, log in self._processes:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
            log.close()


class TimeSourceTest(SessionTestCase):
    def setUp(self):
        super().setUp()
        if shutil.which("chronyd") is None or shutil.which("chronyc") is None:
            skip_or_fail_in_ci(self, "chrony is not installed (chronyd, chronyc)")
        if os.geteuid() != 0:
            skip_or_fail_in_ci(self, "chronyd runs as root only")
        self.folder = os.path.join(self.session.root, "chrony")
        os.mkdir(self.folder, 0o700)
        self.pair = ChronyPair(self.folder)
        self.addCleanup(self.pair.close)
        self.tracking = harness.wait_until(
            lambda: (lambda found: found if found and found[1] == "127.0.0.1" else None)(
                self.pair.tracking()) if self.pair.running() else self.fail(
                    f"chronyd ended: see {self.folder}/*.log"),
            message="the client chronyd following the server")

    def chronyc_for_the_client(self):
        """A folder with a chronyc that asks the client's socket, to go first on PATH."""
        folder = os.path.join(self.folder, "bin")
        os.mkdir(folder)
        wrapper = os.path.join(folder, "chronyc")
        with open(wrapper, "w", encoding="ascii") as out:
            out.write(f'#!/bin/sh\nexec {shutil.which("chronyc")} -h {self.pair.client_socket} '
                      '"$@"\n')
        os.chmod(wrapper, 0o755)
        return folder

    def log_records(self):
        if not os.path.exists(self.session.event_log_path):
            return []
        with open(self.session.event_log_path, newline="", encoding="utf-8") as log:
            return list(csv.DictReader(log.read().splitlines()))

    def test_clock_status_the_log_and_the_report_take_the_services_account(self):
        self.assertEqual(self.tracking[2], "4", "the client is a stratum below its server")
        program, window = self.start_program(env={
            "PATH": self.chronyc_for_the_client() + os.pathsep + os.environ["PATH"]})
        window.activate()
        choose_from_menu(self.session, program, window, "l")
        program.wait_window(STATUS_WINDOW)
        texts = harness.wait_until(
            lambda: (lambda found: found if "127.0.0.1, stratum 4" in found else None)(
                program.texts()), message="Clock Status naming the client's source")
        self.assertIn("chrony", texts)
        self.assertTrue(any(text.startswith("offset ") and "root delay" in text
                            for text in texts), texts)
        self.assertTrue(any("leap second: none" in text for text in texts), texts)
        self.session.screenshot(os.path.join(self.session.artifacts, "clock-status-chrony.png"))
        if os.environ.get("VARNETTO_SCREENSHOT"):
            self.session.screenshot(os.environ["VARNETTO_SCREENSHOT"])

        window.click(*START_BUTTON)
        harness.wait_until(lambda: result_line(program, "Start"), message="the Start line")
        record = harness.wait_until(
            lambda: (lambda found: found[0] if found else None)(self.log_records()),
            message="the Start in the log")
        self.assertEqual(record["time service"], "chrony")
        self.assertEqual(record["time source"], "127.0.0.1")
        self.assertLess(float(record["time source age s"]), 30)

        # chronyd -x disciplines nothing: its figures are those of a clock it does not keep. The
        # kernel says the clock read is not synchronised, so the report states the kernel's bound
        # (as an even spread) and says the clock was not synchronised.
        window.click(*STOP_BUTTON)
        harness.wait_until(lambda: result_line(program, "Stop"), message="the Stop line")
        records = harness.wait_until(
            lambda: (lambda found: found if len(found) == 2 else None)(self.log_records()),
            message="the Stop in the log")
        expected = {}
        for code, row in zip("DR", records):
            self.assertEqual(row["clock synchronised"], "no")
            self.assertGreaterEqual(float(row["time source root delay ms"]), 0)
            self.assertGreaterEqual(float(row["time source root dispersion ms"]), 0)
            clock = float(row["clock maximum error ms"]) / math.sqrt(3)
            combined = math.sqrt(INPUT_CHAIN_MS ** 2 + ROUNDING_MS ** 2 + clock ** 2)
            expected[code] = f"{math.ceil(combined / 10 - 1e-9) / 100:.2f}"
        report = self.copied_report(program, window)
        for code, uncertainty in expected.items():
            self.assertRegex(report, rf"\n  {code} +\d\d:\d\d:\d\d\.\d\d +- +{uncertainty}\n")
        self.assertRegex(report, r"\n  Time source: chrony, 127\.0\.0\.1; not synchronised at "
                                 r"2 of 2 readings \(maximum error [\d.]+ m?s\)\n")

    def copied_report(self, program, window):
        """The report of the log's second reading, as Copy puts it on the clipboard."""
        window.activate()
        choose_from_menu(self.session, program, window, "e")
        log_window = program.wait_window(LOG_WINDOW)
        harness.wait_until(
            lambda: (lambda cells: cells if cells.count("Stop") == 1 else None)(
                [name for _, name in program.accessible_items(roles=("table cell",))]),
            message="the Stop listed in the Event Log window")
        log_window.click(*SECOND_ROW)
        log_window.click(*REPORT_BUTTON)
        program.wait_window("^Observation Report$").click(*REPORT_COPY_BUTTON)
        text = harness.wait_until(
            lambda: (lambda text: text if text.startswith("ASTEROIDAL OCCULTATION") else None)(
                self.session.run(["xclip", "-selection", "clipboard", "-o"], check=False)),
            message="the report on the clipboard")
        self.session.screenshot(os.path.join(self.session.artifacts, "report-chrony.png"))
        return text


if __name__ == "__main__":
    import unittest
    unittest.main()
