#!/usr/bin/env bash
# Runs the benchmarks (the game's own work per tick, whole offscreen ticks and
# the floor of plain blended copies) and prints ns per tick and the ratio of
# each to the floor. Builds first; needs the Debian packages of tools/setup.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh" >/dev/null
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cd "$root/resources"
"$root/build/tolvane-bench-logic" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$out/logic.json"
"$root/build/tolvane-bench-frame" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$out/frame.json"
python3 - "$out/logic.json" "$out/frame.json" <<'PY'
import json, sys
rows = []
for path in sys.argv[1:]:
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name") == "median":
            rows.append((b["run_name"], b["cpu_time"] if b["time_unit"] == "ns" else None, b))
floor = next(ns for name, ns, _ in rows if name == "BM_Floor")
print(f"{'benchmark':24} {'ns per tick':>12} {'x floor':>8}")
for name, ns, _ in rows:
    print(f"{name:24} {ns:12.0f} {ns / floor:8.3f}")
PY
