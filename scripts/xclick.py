#!/usr/bin/env python3
"""Clicks the left mouse button at X Y on the X display named by $DISPLAY (XTest)."""
import ctypes
import sys

x, y = int(sys.argv[1]), int(sys.argv[2])
xlib = ctypes.CDLL("libX11.so.6")
xtest = ctypes.CDLL("libXtst.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xlib.XFlush.argtypes = [ctypes.c_void_p]
xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtest.XTestFakeMotionEvent(display, -1, x, y, 0)
xtest.XTestFakeButtonEvent(display, 1, 1, 50)
xtest.XTestFakeButtonEvent(display, 1, 0, 50)
xlib.XFlush(display)
xlib.XCloseDisplay(display)
