#!/usr/bin/env python3
"""Reads the program's import table and fails on any function that the older systems its manifest
names lack: the loader refuses a program that imports one of them before any of its code runs.
The program looks them up at run time instead."""
import sys

import pefile

# Windows 10 DPI functions, and SetDefaultDllDirectories (Windows 8, or 7 with an update).
NEWER = {
    "GetDpiForWindow",
    "GetDpiForSystem",
    "AdjustWindowRectExForDpi",
    "GetSystemMetricsForDpi",
    "SetProcessDpiAwarenessContext",
    "SetDefaultDllDirectories",
}


def main(path):
    pe = pefile.PE(path)
    imported = [(entry.dll.decode(), imp.name.decode())
                for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])
                for imp in entry.imports if imp.name]
    # A reader that found nothing would pass anything: the program surely imports CreateWindowExW.
    if not any(name == "CreateWindowExW" for _, name in imported):
        print(f"{path}: no import of CreateWindowExW found; is this the program?")
        return 1
    bad = sorted(f"{dll}!{name}" for dll, name in imported if name in NEWER)
    for entry in bad:
        print(f"{path} imports {entry}, which older systems lack")
    print(f"{len(imported)} imports read, {len(bad)} that older systems lack")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
