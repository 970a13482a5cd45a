"""Records a PulseAudio source (16-bit mono at 48 kHz) into a raw file and, after each piece it
reads, notes in a second file: the samples read so far, the wall clock (microseconds since 1970,
UTC) and the server's latency report for the stream with its sign (microseconds), so that the
instant of every sample can be worked out afterwards. A monitor source hands a sample over before
its sink plays it, and its report is then negative, which the simple API would round to 0: this
uses the asynchronous API, through ctypes (nothing to build), and looks for data every 2 ms.

    record_sink.py SOURCE SAMPLES-FILE TIMING-FILE
"""

import ctypes
import sys
import time

RATE = 48000
PA_SAMPLE_S16LE = 3
PA_CONTEXT_READY, PA_CONTEXT_FAILED = 4, 5
PA_STREAM_READY, PA_STREAM_FAILED = 2, 3
PA_STREAM_INTERPOLATE_TIMING = 0x0002
PA_STREAM_AUTO_TIMING_UPDATE = 0x0008
PA_STREAM_ADJUST_LATENCY = 0x2000
DEFAULT = 0xFFFFFFFF
POLL = 0.002


class SampleSpec(ctypes.Structure):  # pylint: disable=too-few-public-methods
    _fields_ = [("format", ctypes.c_int), ("rate", ctypes.c_uint32),
                ("channels", ctypes.c_uint8)]


class BufferAttr(ctypes.Structure):  # pylint: disable=too-few-public-methods
    _fields_ = [("maxlength", ctypes.c_uint32), ("tlength", ctypes.c_uint32),
                ("prebuf", ctypes.c_uint32), ("minreq", ctypes.c_uint32),
                ("fragsize", ctypes.c_uint32)]


def library():
    pulse = ctypes.CDLL("libpulse.so.0")
    signatures = {
        "pa_threaded_mainloop_new": (ctypes.c_void_p, []),
        "pa_threaded_mainloop_get_api": (ctypes.c_void_p, [ctypes.c_void_p]),
        "pa_threaded_mainloop_start": (ctypes.c_int, [ctypes.c_void_p]),
        "pa_threaded_mainloop_lock": (None, [ctypes.c_void_p]),
        "pa_threaded_mainloop_unlock": (None, [ctypes.c_void_p]),
        "pa_context_new": (ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_char_p]),
        "pa_context_connect": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int,
                                              ctypes.c_void_p]),
        "pa_context_get_state": (ctypes.c_int, [ctypes.c_void_p]),
        "pa_stream_new": (ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_void_p,
                                            ctypes.c_void_p]),
        "pa_stream_connect_record": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_char_p,
                                                    ctypes.c_void_p, ctypes.c_int]),
        "pa_stream_get_state": (ctypes.c_int, [ctypes.c_void_p]),
        "pa_stream_peek": (ctypes.c_int, [ctypes.c_void_p, ctypes.POINTER(ctypes.c_void_p),
                                          ctypes.POINTER(ctypes.c_size_t)]),
        "pa_stream_drop": (ctypes.c_int, [ctypes.c_void_p]),
        "pa_stream_get_latency": (ctypes.c_int, [ctypes.c_void_p,
                                                 ctypes.POINTER(ctypes.c_uint64),
                                                 ctypes.POINTER(ctypes.c_int)]),
    }
    for name, (result, arguments) in signatures.items():
        function = getattr(pulse, name)
        function.restype = result
        function.argtypes = arguments
    return pulse


def await_state(pulse, loop, state_of, ready, failed, what):
    while True:
        pulse.pa_threaded_mainloop_lock(loop)
        state = state_of()
        pulse.pa_threaded_mainloop_unlock(loop)
        if state == ready:
            return
        if state == failed:
            sys.exit(f"record_sink: the {what} failed")
        time.sleep(POLL)


def main(source, samples_path, timing_path):
    pulse = library()
    loop = pulse.pa_threaded_mainloop_new()
    context = pulse.pa_context_new(pulse.pa_threaded_mainloop_get_api(loop), b"varnetto-recorder")
    pulse.pa_context_connect(context, None, 0, None)
    pulse.pa_threaded_mainloop_start(loop)
    await_state(pulse, loop, lambda: pulse.pa_context_get_state(context), PA_CONTEXT_READY,
                PA_CONTEXT_FAILED, "connection")
    sample_format = SampleSpec(PA_SAMPLE_S16LE, RATE, 1)
    # Small fragments: each piece reaches the recorder soon after the source has it.
    attributes = BufferAttr(DEFAULT, DEFAULT, DEFAULT, DEFAULT, RATE // 100 * 2)
    pulse.pa_threaded_mainloop_lock(loop)
    stream = pulse.pa_stream_new(context, b"record", ctypes.byref(sample_format), None)
    pulse.pa_stream_connect_record(
        stream, source.encode(), ctypes.byref(attributes),
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY)
    pulse.pa_threaded_mainloop_unlock(loop)
    await_state(pulse, loop, lambda: pulse.pa_stream_get_state(stream), PA_STREAM_READY,
                PA_STREAM_FAILED, "recording stream")
    data, size = ctypes.c_void_p(), ctypes.c_size_t()
    latency, negative = ctypes.c_uint64(), ctypes.c_int()
    count = 0
    with open(samples_path, "wb") as samples, open(timing_path, "w", encoding="ascii") as timing:
        while True:
            pulse.pa_threaded_mainloop_lock(loop)
            if pulse.pa_stream_peek(stream, ctypes.byref(data), ctypes.byref(size)) < 0:
                sys.exit("record_sink: the stream went away")
            piece = b""
            if size.value:
                # No data with a size is a hole in the stream: silence as long.
                piece = ctypes.string_at(data, size.value) if data.value else bytes(size.value)
                pulse.pa_stream_drop(stream)
            known = pulse.pa_stream_get_latency(stream, ctypes.byref(latency),
                                                ctypes.byref(negative)) == 0
            clock = time.time_ns() // 1000
            pulse.pa_threaded_mainloop_unlock(loop)
            if not piece:
                time.sleep(POLL)
                continue
            count += len(piece) // 2
            samples.write(piece)
            samples.flush()
            if known:
                signed = -latency.value if negative.value else latency.value
                timing.write(f"{count} {clock} {signed}\n")
                timing.flush()


if __name__ == "__main__":
    main(*sys.argv[1:])
