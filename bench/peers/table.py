#!/usr/bin/env python3
"""Turns the JSON output of glyf_peer_bench into Markdown tables.

Rows are workloads in the order the program registers them; cells are nanoseconds per
operation, the median of the repetitions (scripts/bench runs three, interleaved, so that a
busy moment of a shared machine falls on every implementation alike). ours/best is our time
over the fastest peer's, ours/limit over memset/memcpy of the same bytes, banked/linear our
banked VesaScreen over its linear frame buffer path. Cells: "-" the implementation has no
such operation or no video mode of that size, "fail" its run did not do the expected work
(listed below the tables).

The goal column judges each workload: ours/best at most its goal (0.8) or ours/limit at
most 1.05, whichever allows more; the rows that must reach the limit (Bar, FillCircle,
FillPolygon) by ours/limit alone; ours over SDL or Allegro where a row names that peer
(sprites and text against SDL, circles against Allegro); banked/linear at most 1.15.
A second table gives the scaling rows in ns per pixel, ours beside the best peer.
"""
import json
import statistics
import sys

PEERS = ["allegro", "sdl"]
PEER_NAMES = {"allegro": "Allegro", "sdl": "SDL"}
BANKED_GOAL = 1.15


def nanoseconds(entry):
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[entry.get("time_unit", "ns")]
    return entry["real_time"] * scale


def load(path):
    with open(path) as f:
        data = json.load(f)
    rows, first = {}, {}
    for e in data.get("benchmarks", []):
        run = e.get("run_name", e["name"])
        workload, _, impl = run.rpartition("/")
        index = e.get("family_index", len(first))
        first[workload] = min(first.get(workload, index), index)
        rows.setdefault(workload, {})
        cell = rows[workload].setdefault(impl, {"times": []})
        if e.get("error_occurred"):
            cell["error"] = e.get("error_message", "failed")
            continue
        if e.get("run_type") == "aggregate":
            continue  # the figures come from the repetitions themselves
        if e.get("label"):
            cell["label"] = e["label"]
        for key in ("memory_bound", "scaling", "goal_best", "goal_limit", "limit_required",
                    "goal_sdl", "goal_allegro"):
            if key in e:
                cell[key] = e[key]
        if "pixels" in e:
            cell["pixels"] = int(e["pixels"])
        cell["times"].append(nanoseconds(e))
    order = sorted(rows, key=lambda w: first[w])
    return order, rows


def time_of(cell):
    if cell is None or "error" in cell or not cell["times"]:
        return None
    return statistics.median(cell["times"])


def show_time(cell):
    if cell is None:
        return ""
    if "error" in cell:
        return "-" if cell["error"].startswith("n/a") else "fail"
    t = time_of(cell)
    if t is None:
        return ""
    return f"{t:,.0f}" if t >= 100 else f"{t:.1f}"


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


def show_ratio(r, goal=None):
    if r is None:
        return ""
    text = f"{r:.2f}"
    return f"**{text}**" if goal is not None and r > goal else text


def setting(cells, key, default=0.0):
    for c in cells.values():
        if key in c:
            return c[key]
    return default


def verdict(cells, ours, best, limit, banked):
    """The goals a workload misses, as short phrases; empty when it meets them all."""
    missed = []
    r_best, r_limit = ratio(ours, best), ratio(ours, limit)
    goal_best, goal_limit = setting(cells, "goal_best", 0.8), setting(cells, "goal_limit", 1.05)
    if setting(cells, "limit_required"):
        if r_limit is not None and r_limit > goal_limit:
            missed.append(f"limit {goal_limit:.2f}")
    else:
        ok = (r_best is not None and r_best <= goal_best) or (
            r_limit is not None and r_limit <= goal_limit)
        if not ok and (r_best is not None or r_limit is not None):
            # A workload without a limit row (the colour-map rows) is judged by the peers alone.
            missed.append(f"best {goal_best:.2f}" if r_limit is None or not goal_limit else
                          f"best {goal_best:.2f} or limit {goal_limit:.2f}")
    for peer in PEERS:
        goal = setting(cells, "goal_" + peer)
        r = ratio(ours, time_of(cells.get(peer)))
        if goal and r is not None and r > goal:
            missed.append(f"{PEER_NAMES[peer]} {goal:.2f}")
    if banked is not None and banked > BANKED_GOAL:
        missed.append(f"banked {BANKED_GOAL:.2f}")
    return missed


def main():
    order, rows = load(sys.argv[1])
    head = ["workload", "ours", "Allegro", "SDL", "limit", "ours/best", "ours/limit",
            "ours/SDL", "ours/Allegro", "banked", "linear", "banked/linear", "goal"]
    print("| " + " | ".join(head) + " |")
    print("|" + "|".join(["---"] + ["---:"] * (len(head) - 2) + ["---"]) + "|")
    failures, notes, scaling = [], [], []
    met = total = 0
    for workload in order:
        cells = rows[workload]
        ours = time_of(cells.get("ours"))
        peer_times = [t for t in (time_of(cells.get(p)) for p in PEERS) if t is not None]
        best = min(peer_times) if peer_times else None
        limit = time_of(cells.get("limit"))
        banked = ratio(time_of(cells.get("banked")), time_of(cells.get("linear")))
        missed = verdict(cells, ours, best, limit, banked)
        total += 1
        met += not missed
        line = [
            workload,
            show_time(cells.get("ours")),
            show_time(cells.get("allegro")),
            show_time(cells.get("sdl")),
            show_time(cells.get("limit")),
            show_ratio(ratio(ours, best)),
            show_ratio(ratio(ours, limit)),
            show_ratio(ratio(ours, time_of(cells.get("sdl"))), setting(cells, "goal_sdl") or None),
            show_ratio(ratio(ours, time_of(cells.get("allegro"))),
                       setting(cells, "goal_allegro") or None),
            show_time(cells.get("banked")),
            show_time(cells.get("linear")),
            show_ratio(banked, BANKED_GOAL),
            "met" if not missed else "**missed: " + ", ".join(missed) + "**",
        ]
        print("| " + " | ".join(line) + " |")
        if setting(cells, "scaling"):
            scaling.append((workload, cells))
        for impl, cell in cells.items():
            if "error" in cell and not cell["error"].startswith("n/a"):
                failures.append(f"- {workload} / {impl}: {cell['error']}")
        label = next((c["label"] for c in cells.values() if c.get("label")), None)
        if label:
            counts = {c.get("pixels") for c in cells.values() if c.get("pixels") is not None}
            if len(counts) > 1:  # say how much each one drew where they differ
                label += " (pixels: " + ", ".join(
                    f"{name} {cells[impl]['pixels']}"
                    for impl, name in (("ours", "ours"), ("allegro", "Allegro"), ("sdl", "SDL"))
                    if cells.get(impl, {}).get("pixels") is not None) + ")"
            notes.append(f"- {workload}: {label}")
    print()
    print(f"ns per operation, median of the repetitions; goals met by {met} of {total} "
          "workloads. Goals: ours/best at most 0.80 or ours/limit at most 1.05, whichever "
          "allows more; Bar, FillCircle and FillPolygon ours/limit at most 1.05; sprites "
          "ours/SDL at most 0.80, text ours/SDL at most 0.60; Circle ours/Allegro at most "
          "0.70, FillCircle at most 0.90; banked/linear at most 1.15. Misses in bold.")
    print()
    print("Placement: every region of the emulated PC (global blocks, conventional memory, "
          "video memory) and every peer's surface and source starts on a host page of 4096 "
          "bytes, rows following at the surface's pitch, so rows fall on pages and cache "
          "lines alike for every implementation.")
    if scaling:
        print()
        print("| scaling row | pixels | ours ns/pixel | best peer ns/pixel | peer | ours/best |")
        print("|---|---:|---:|---:|---|---:|")
        for workload, cells in scaling:
            ours_cell = cells.get("ours", {})
            pixels = ours_cell.get("pixels")
            ours = time_of(ours_cell)
            best, who = None, ""
            for p in PEERS:
                c = cells.get(p)
                t = time_of(c)
                if t is None:
                    continue
                per = t / max(1, c.get("pixels", pixels or 1))
                if best is None or per < best:
                    best, who = per, PEER_NAMES[p]
            per_ours = ours / pixels if ours is not None and pixels else None
            print(f"| {workload} | {pixels if pixels else ''} | "
                  f"{'' if per_ours is None else f'{per_ours:.3f}'} | "
                  f"{'' if best is None else f'{best:.3f}'} | {who} | "
                  f"{show_ratio(ratio(per_ours, best))} |")
    if notes:
        print()
        print("Where the definitions differ:")
        print("\n".join(notes))
    if failures:
        print()
        print("Failed (no figure given):")
        print("\n".join(failures))


if __name__ == "__main__":
    main()
