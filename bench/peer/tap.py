#!/usr/bin/env python3
"""Tap-to-visible-change latency of one X window, the same way for any program.

Usage: tap.py WINDOW_ID TAPS [X,Y ...]

Finds a spot where a tap changes the window (the first of the given window-relative points, or of a
grid over the window's middle, where a tap changes the pixels around it within half a second), then
taps it TAPS times. Each tap waits until the spot has been still for 0.3 s, sends the pointer press
and release through the XTest extension (what xdotool uses) and polls the pixels around the spot
until they differ from the still picture. Prints the median, the minimum and the maximum in
milliseconds, and the spot: "median min max x y". Prints "nan nan nan - -" when no spot answers.
"""
import ctypes
import ctypes.util
import statistics
import sys
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("rest", ctypes.c_char * 256)]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                     ctypes.POINTER(XWindowAttributes)]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                      ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_ulong)]
x11.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                             ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_int,
                             ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                      ctypes.c_ulong]
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_errors = ERROR_HANDLER(lambda d, e: 0)  # a grab of an unmapped window: just no picture
x11.XSetErrorHandler(ignore_errors)

HALF = 40  # the polled square around the spot is 80 x 80 pixels


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    window, taps = int(sys.argv[1], 0), int(sys.argv[2])
    dpy = x11.XOpenDisplay(None)
    if not dpy:
        print("tap.py: no X display", file=sys.stderr)
        return 1
    attrs = XWindowAttributes()
    x11.XGetWindowAttributes(dpy, window, ctypes.byref(attrs))
    width, height = attrs.width, attrs.height

    def grab(x, y):
        left, top = max(0, x - HALF), max(0, y - HALF)
        w, h = min(2 * HALF, width - left), min(2 * HALF, height - top)
        img = x11.XGetImage(dpy, window, left, top, w, h, 0xFFFFFFFF, 2)
        if not img:
            return b""
        data = ctypes.string_at(img.contents.data, img.contents.bytes_per_line * img.contents.height)
        x11.XDestroyImage(img)
        return data

    def move(x, y):
        rx, ry, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        root = x11.XDefaultRootWindow(dpy)
        x11.XTranslateCoordinates(dpy, window, root, x, y, ctypes.byref(rx), ctypes.byref(ry),
                                  ctypes.byref(child))
        x11.XWarpPointer(dpy, 0, root, 0, 0, 0, 0, rx.value, ry.value)
        x11.XSync(dpy, 0)

    def press():
        start = time.perf_counter()
        xtst.XTestFakeButtonEvent(dpy, 1, 1, 0)
        xtst.XTestFakeButtonEvent(dpy, 1, 0, 0)
        x11.XFlush(dpy)
        return start

    def still(x, y, quiet=0.3, limit=3.0):
        """The spot's picture once it has not changed for `quiet` seconds."""
        picture, since, deadline = grab(x, y), time.perf_counter(), time.perf_counter() + limit
        while time.perf_counter() < deadline:
            time.sleep(0.01)
            now = grab(x, y)
            if now != picture:
                picture, since = now, time.perf_counter()
            elif time.perf_counter() - since >= quiet:
                break
        return picture

    def answer(x, y, timeout):
        """Milliseconds from the tap to the first changed picture of the spot, or None."""
        move(x, y)  # a hover answer is part of the still picture, not of the tap's
        before = still(x, y)
        start = press()
        while time.perf_counter() - start < timeout:
            if grab(x, y) != before:
                return 1000.0 * (time.perf_counter() - start)
        return None

    points = [tuple(int(v) for v in p.split(",")) for p in sys.argv[3:]]
    if not points:
        points = [(int(width * fx), int(height * fy)) for fy in (0.5, 0.4, 0.6, 0.3, 0.7)
                  for fx in (0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8)]
    spot = None
    for x, y in points:
        if answer(x, y, 0.5) is not None:
            spot = (x, y)
            break
    if spot is None:
        print("nan nan nan - -")
        return 0
    times = [t for t in (answer(*spot, 1.0) for _ in range(taps)) if t is not None]
    if not times:
        print(f"nan nan nan {spot[0]} {spot[1]}")
        return 0
    print(f"{statistics.median(times):.1f} {min(times):.1f} {max(times):.1f} {spot[0]} {spot[1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
