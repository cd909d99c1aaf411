#!/usr/bin/env python3
"""Turns the start-up timeline's rows (bench_program_timeline) into one table per program: for each
step the median over the runs of its time, its CPU, what it added to the working set and to the
private memory, and the DLLs it loaded.

usage: timeline.py <timeline rows>
"""

import collections
import statistics
import sys

MIB = 2**20


def read_runs(path):
    """{kind: {run: {"steps": [...], "measuring": (ms, cpu), "cpu": source}}}, notes."""
    runs = collections.defaultdict(lambda: collections.defaultdict(
        lambda: {"steps": [], "measuring": None, "cpu": None}))
    notes = collections.Counter()
    with open(path, encoding="utf-8", errors="replace") as rows:
        for line in rows:
            fields = line.rstrip("\r\n").split("\t")
            if len(fields) < 3:
                continue
            kind, run, what, rest = fields[0], int(fields[1]), fields[2], fields[3:]
            record = runs[kind][run]
            if what == "step" and len(rest) == 7:
                name, ms, cpu, ws, private, threads, dlls = rest
                record["steps"].append({
                    "name": name, "ms": float(ms), "cpu": float(cpu), "ws": int(ws),
                    "private": int(private), "threads": int(threads),
                    "dlls": [] if dlls == "-" else dlls.lower().split(",")})
            elif what == "measuring" and len(rest) == 2:
                record["measuring"] = (float(rest[0]), float(rest[1]))
            elif what == "cpu" and len(rest) == 1:
                record["cpu"] = rest[0]
            elif what in ("note", "error"):
                notes[f"{kind}: " + "\t".join(rest)] += 1
    return runs, notes


def dll_list(per_run, count):
    """The DLLs a step loaded: those of every run plainly, the others with how many runs."""
    seen = collections.Counter(name for dlls in per_run for name in dlls)
    items = [name if n == count else f"{name} ({n}/{count})" for name, n in sorted(seen.items())]
    return ", ".join(items) if items else "—"


def table(kind, runs):
    ordered = [runs[r] for r in sorted(runs)]
    names = [s["name"] for s in ordered[0]["steps"]]
    for record in ordered:
        if [s["name"] for s in record["steps"]] != names:
            sys.exit(f"timeline.py: the {kind}'s runs did not take the same steps")
    count = len(ordered)
    cpu_sources = {record["cpu"] for record in ordered}

    print(f"Start-up of the {kind} under Wine, step by step (median of {count} runs; "
          f"CPU from {', '.join(sorted(map(str, cpu_sources)))})\n")
    header = ("step", "Δms", "Δms min … max", "ΔCPU ms", "ΔWS MiB", "Δprivate MiB",
              "threads", "DLLs loaded")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for i, name in enumerate(names):
        steps = [record["steps"][i] for record in ordered]
        before = [record["steps"][i - 1] if i else None for record in ordered]
        ms = [s["ms"] for s in steps]
        delta = lambda key: statistics.median(  # noqa: E731
            s[key] - (b[key] if b else 0) for s, b in zip(steps, before))
        print(f"| {name} | {statistics.median(ms):.1f} | {min(ms):.1f} … {max(ms):.1f} | "
              f"{statistics.median(s['cpu'] for s in steps):.1f} | "
              f"{delta('ws') / MIB:+.2f} | {delta('private') / MIB:+.2f} | "
              f"{statistics.median(s['threads'] for s in steps):.0f} | "
              f"{dll_list([s['dlls'] for s in steps], count)} |")

    total = {
        "ms": statistics.median(sum(s["ms"] for s in r["steps"]) for r in ordered),
        "cpu": statistics.median(sum(s["cpu"] for s in r["steps"]) for r in ordered),
        "ws": statistics.median(r["steps"][-1]["ws"] for r in ordered),
        "private": statistics.median(r["steps"][-1]["private"] for r in ordered),
    }
    print(f"| **at the last step** | **{total['ms']:.1f}** | | **{total['cpu']:.1f}** | "
          f"**{total['ws'] / MIB:.2f}** | **{total['private'] / MIB:.2f}** | | |")
    measuring = [r["measuring"] for r in ordered if r["measuring"]]
    if measuring:
        print(f"\nTaking the figures cost {statistics.median(m[0] for m in measuring):.1f} ms and "
              f"{statistics.median(m[1] for m in measuring):.1f} ms of CPU a run (median), left "
              f"out of the steps above.")
    return total


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    runs, notes = read_runs(sys.argv[1])
    if "program" not in runs:
        sys.exit("timeline.py: no runs of the program")
    totals = {}
    for kind in ("program", "reference"):
        if kind in runs:
            totals[kind] = table(kind, runs[kind])
            print()
    if len(totals) == 2:
        p, r = totals["program"], totals["reference"]
        print(f"Program against reference at the last step: {p['ms'] - r['ms']:+.1f} ms "
              f"({p['ms'] / r['ms']:.2f}×), {p['cpu'] - r['cpu']:+.1f} ms of CPU, "
              f"working set {(p['ws'] - r['ws']) / MIB:+.2f} MiB, private "
              f"{(p['private'] - r['private']) / MIB:+.2f} MiB.")
    for note, count in notes.items():
        print(f"\nnote: {note}" + (f" ({count} runs)" if count > 1 else ""))


if __name__ == "__main__":
    main()
