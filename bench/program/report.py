#!/usr/bin/env python3
"""Turns the harness's rows into the benchmark's table: medians, ratios to the reference and the
targets, plus the stripped .exe's size and the DLLs it imports.

usage: report.py <harness rows> <stripped exe> <system32 folder of the Wine prefix>
"""

import os
import statistics
import sys

import pefile

SIZE_LIMIT = 600 * 1024
# Targets: the program's figure over the reference's.
STARTUP_TARGET = 1.3
TOTAL_CPU_TARGET = 1.5   # from the process's creation to the end of the active run
ACTIVE_CPU_TARGET = 2.0  # the active run alone, after the first paint
WORKING_SET_TARGET = 1.15
PRIVATE_TARGET = 1.3
# Under Wine, GetProcessTimes counts whole 10 ms ticks; the Linux threads' own counters (ns) then
# decide the CPU targets, and the tick figures are shown beside them.
LINUX = "Linux, ns counters"
TICKS = "GetProcessTimes, 10 ms ticks"


def read_rows(path):
    startup = {"program": [], "reference": []}
    active = {"program": [], "reference": []}
    notes = {}  # text: how often the harness gave it
    with open(path, encoding="utf-8", errors="replace") as rows:
        for line in rows:
            fields = line.rstrip("\r\n").split("\t")
            if fields[0] == "startup" and len(fields) == 4:
                startup[fields[1]].append(float(fields[3]))
            elif fields[0] == "active" and len(fields) == 12:
                (seconds, cpu, linux_cpu, ws, pf, threads, handles, total_cpu,
                 total_linux_cpu) = fields[3:]
                active[fields[1]].append({
                    "seconds": float(seconds), "cpu": float(cpu),
                    "linux_cpu": None if linux_cpu == "-" else float(linux_cpu),
                    "ws": int(ws), "pf": int(pf), "threads": int(threads),
                    "handles": int(handles), "total_cpu": float(total_cpu),
                    "total_linux_cpu": None if total_linux_cpu == "-" else float(total_linux_cpu)})
            elif fields[0] == "note":
                note = "\t".join(fields[1:])
                notes[note] = notes.get(note, 0) + 1
    return startup, active, notes


def spread(values, fmt):
    return f"{fmt(min(values))} … {fmt(max(values))}"


def imports_of(exe):
    pe = pefile.PE(exe, fast_load=True)
    pe.parse_data_directories(directories=[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"]])
    names = [e.dll.decode() for e in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])]
    names += [e.dll.decode() for e in getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", [])]
    return sorted(set(names), key=str.lower)


def is_windows_dll(name, system32):
    # A DLL is Windows' own when Windows (here Wine's image of it) ships it in its system folder;
    # the API sets resolve inside the loader.
    lower = name.lower()
    return lower.startswith(("api-ms-win-", "ext-ms-win-")) or lower in system32


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    rows, exe, system32_dir = sys.argv[1:]
    startup, active, notes = read_rows(rows)
    for kind in ("program", "reference"):
        if not startup[kind] or not active[kind]:
            sys.exit(f"report.py: no complete measurements for the {kind}")

    table = []  # (measure, program, reference, ratio, target, verdict, program runs' spread)

    def ratio_row(measure, key_values, fmt, unit, target=None):
        prog, ref = (statistics.median(key_values[k]) for k in ("program", "reference"))
        ratio = prog / ref if ref else float("inf")
        verdict = "" if target is None else ("met" if ratio <= target else "MISSED")
        table.append((measure, f"{fmt(prog)} {unit}", f"{fmt(ref)} {unit}", f"{ratio:.2f}×",
                      "—" if target is None else f"≤ {target}×", verdict,
                      spread(key_values["program"], fmt) + " / " +
                      spread(key_values["reference"], fmt)))

    def per_kind(key):
        return {k: [run[key] for run in active[k]] for k in active}

    def cpu_rows(measure, linux_key, ticks_key, target):
        linux = per_kind(linux_key)
        if all(v is not None for k in linux for v in linux[k]):
            ratio_row(f"{measure} ({LINUX})", linux, lambda v: f"{v:.1f}", "ms", target)
            ratio_row(f"{measure} ({TICKS})", per_kind(ticks_key), ms, "ms")
        else:
            ratio_row(f"{measure} ({TICKS})", per_kind(ticks_key), ms, "ms", target)

    ms = lambda v: f"{v:.0f}"  # noqa: E731
    mib = lambda v: f"{v / 2**20:.1f}"  # noqa: E731
    seconds = statistics.median(per_kind("seconds")["program"])
    ratio_row("start-up to first paint", startup, ms, "ms", STARTUP_TARGET)
    cpu_rows(f"CPU, start-up + {seconds:.0f} s active", "total_linux_cpu", "total_cpu",
             TOTAL_CPU_TARGET)
    cpu_rows(f"CPU, {seconds:.0f} s active after the first paint", "linux_cpu", "cpu",
             ACTIVE_CPU_TARGET)
    ratio_row("peak working set", per_kind("ws"), mib, "MiB", WORKING_SET_TARGET)
    ratio_row("private memory (peak pagefile)", per_kind("pf"), mib, "MiB", PRIVATE_TARGET)

    threads = per_kind("threads")
    prog_threads = statistics.median(threads["program"])
    ref_threads = statistics.median(threads["reference"])
    extra = prog_threads - ref_threads
    table.append(("threads", f"{prog_threads:.0f}", f"{ref_threads:.0f}", f"{extra:+.0f}",
                  "≤ +1 (the worker)", "met" if extra <= 1 else "MISSED",
                  spread(threads["program"], ms) + " / " + spread(threads["reference"], ms)))
    ratio_row("handles", per_kind("handles"), ms, "")
    table[-1] = tuple(cell.strip() for cell in table[-1])

    size = os.path.getsize(exe)
    table.append(("stripped .exe", f"{size / 1024:.0f} KiB", "", "", "≤ 600 KiB",
                  "met" if size <= SIZE_LIMIT else "MISSED", f"{size} bytes"))
    system32 = {n.lower() for n in os.listdir(system32_dir)}
    dlls = imports_of(exe)
    foreign = [d for d in dlls if not is_windows_dll(d, system32)]
    table.append(("imports", ", ".join(dlls), "", "", "Windows' own DLLs only",
                  "met" if not foreign else "MISSED: " + ", ".join(foreign), ""))

    runs = (f"start-up: median of {len(startup['program'])} runs each; active: median of "
            f"{len(active['program'])} runs of {statistics.median(per_kind('seconds')['program']):.0f} s")
    print(f"Program against reference under Wine ({runs})\n")
    header = ("measure", "program", "reference", "ratio", "target", "verdict",
              "runs: min … max (program / reference)")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in table:
        print("| " + " | ".join(row) + " |")
    for note, count in notes.items():
        print(f"\nnote: {note}" + (f" ({count} times)" if count > 1 else ""))
    missed = [row[0] for row in table if row[5].startswith("MISSED")]
    print("\nTargets missed: " + (", ".join(missed) if missed else "none"))


if __name__ == "__main__":
    main()
