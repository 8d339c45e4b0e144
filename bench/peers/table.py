#!/usr/bin/env python3
"""Turns the JSON output of glyf_peer_bench into one Markdown table.

Rows are workloads in the order the program registers them; cells are nanoseconds per
operation, the fastest of the repetitions (the machine may be shared: a busy moment only
ever makes a repetition slower). ours/best is our time over the fastest peer's, ours/limit over
memset/memcpy of the same bytes, banked/linear our banked VesaScreen over its linear frame
buffer path. A ratio that misses its goal is shown in bold. Cells: "-" the implementation
has no such operation, "fail" its run did not do the expected work (listed below the table).
"""
import json
import sys

PEERS = ["allegro", "sdl"]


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
        if "memory_bound" in e:
            cell["memory_bound"] = e["memory_bound"]
        if "pixels" in e:
            cell["pixels"] = int(e["pixels"])
        cell["times"].append(nanoseconds(e))
    order = sorted(rows, key=lambda w: first[w])
    return order, rows


def time_of(cell):
    if cell is None or "error" in cell:
        return None
    return min(cell["times"]) if cell["times"] else None


def show_time(cell):
    if cell is None:
        return ""
    if "error" in cell:
        return "-" if cell["error"].startswith("n/a") else "fail"
    t = time_of(cell)
    if t is None:
        return ""
    return f"{t:,.0f}" if t >= 100 else f"{t:.1f}"


def show_ratio(a, b, goal):
    if a is None or b is None or b == 0:
        return ""
    r = a / b
    text = f"{r:.2f}"
    return f"**{text}**" if goal is not None and r > goal else text


def main():
    order, rows = load(sys.argv[1])
    head = ["workload", "ours", "Allegro", "SDL", "limit", "ours/best", "ours/limit",
            "banked", "linear", "banked/linear"]
    print("| " + " | ".join(head) + " |")
    print("|" + "|".join(["---"] + ["---:"] * (len(head) - 1)) + "|")
    failures, notes = [], []
    for workload in order:
        cells = rows[workload]
        ours = time_of(cells.get("ours"))
        peer_times = [time_of(cells.get(p)) for p in PEERS]
        peer_times = [t for t in peer_times if t is not None]
        best = min(peer_times) if peer_times else None
        limit = time_of(cells.get("limit"))
        memory_bound = cells.get("ours", {}).get("memory_bound") or cells.get("limit", {}).get(
            "memory_bound")
        line = [
            workload,
            show_time(cells.get("ours")),
            show_time(cells.get("allegro")),
            show_time(cells.get("sdl")),
            show_time(cells.get("limit")),
            show_ratio(ours, best, 0.999),
            show_ratio(ours, limit, 1.05 if memory_bound else None),
            show_time(cells.get("banked")),
            show_time(cells.get("linear")),
            show_ratio(time_of(cells.get("banked")), time_of(cells.get("linear")), 1.3),
        ]
        print("| " + " | ".join(line) + " |")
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
    print("ns per operation (fastest of the repetitions). Goals: ours/best below 1.00, ours/limit at most 1.05 "
          "for plain fills and copies, banked/linear at most 1.30; misses in bold.")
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
