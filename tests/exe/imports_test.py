#!/usr/bin/env python3
"""Reads the program's import table and checks it. The second argument names the check:

older-systems: no function that the older systems its manifest names lack. The loader refuses a
  program that imports one of them before any of its code runs; the program looks them up at run
  time instead.
no-com: no DLL of COM or WIC. Loading them costs megabytes of working set that stay for the life of
  the process; the program decodes its pictures itself."""
import sys

import pefile

# Windows 10 DPI functions, SetDefaultDllDirectories (Windows 8, or 7 with an update), and the power
# requests (Windows 7).
NEWER = {
    "GetDpiForWindow",
    "GetDpiForSystem",
    "AdjustWindowRectExForDpi",
    "GetSystemMetricsForDpi",
    "SetProcessDpiAwarenessContext",
    "SetDefaultDllDirectories",
    "PowerCreateRequest",
    "PowerSetRequest",
    "PowerClearRequest",
}

COM_AND_WIC = {"ole32.dll", "oleaut32.dll", "windowscodecs.dll", "combase.dll"}


def older_systems(imported):
    return sorted(f"{dll}!{name} (older systems lack it)" for dll, name in imported
                  if name in NEWER)


def no_com(imported):
    return sorted({f"{dll} (COM or WIC)" for dll, _ in imported if dll.lower() in COM_AND_WIC})


CHECKS = {"older-systems": older_systems, "no-com": no_com}


def main(path, check):
    pe = pefile.PE(path)
    imported = [(entry.dll.decode(), imp.name.decode() if imp.name else f"#{imp.ordinal}")
                for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])
                for imp in entry.imports]
    # A reader that found nothing would pass anything: the program surely imports CreateWindowExW.
    if not any(name == "CreateWindowExW" for _, name in imported):
        print(f"{path}: no import of CreateWindowExW found; is this the program?")
        return 1
    bad = CHECKS[check](imported)
    for entry in bad:
        print(f"{path} imports {entry}")
    print(f"{len(imported)} imports read, {len(bad)} refused ({check})")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
