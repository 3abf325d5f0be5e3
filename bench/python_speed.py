#!/usr/bin/env python3
"""Speed of the Python package against its yardsticks:

- heatbal.if97.h_pt over 10^6 states against python3-iapws called state by state (the iapws
  time per state is measured on a sample and scaled to 10^6); the target is 100 times faster;
- a sweep of 10^5 cases with heatbal.sweep (a DataFrame) against the program's own sweep
  written to /dev/null, on the same number of threads; the target is at most 1.5 times.
- the same for a sweep of a plant file's key (10^4 cases of examples/seven-heaters.toml, each
  the general cycle's balance), with the same target.

    PYTHONPATH=build/release/python python3 bench/python_speed.py --binary build/release/heatbal

Exits with status 1 when a target is missed.
"""

from __future__ import annotations

import argparse
import os
import pathlib
import subprocess
import sys
import time

import numpy as np

import heatbal

SOURCE = pathlib.Path(__file__).resolve().parents[1]


def best_time(work, repeats: int) -> float:
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        work()
        best = min(best, time.perf_counter() - start)
    return best


def properties_speed(points: int, sample: int) -> bool:
    from iapws import IAPWS97

    generator = np.random.default_rng(97)
    p = generator.uniform(0.005, 60.0, points)     # MPa
    T = generator.uniform(280.0, 1050.0, points)   # K
    vectorised = best_time(lambda: heatbal.if97.h_pt(p, T), 3)

    def one_by_one():
        return [IAPWS97(P=float(p[i]), T=float(T[i])).h for i in range(sample)]

    start = time.perf_counter()
    reference = one_by_one()
    per_state = (time.perf_counter() - start) / sample
    scaled = per_state * points
    deviation = np.max(np.abs(heatbal.if97.h_pt(p[:sample], T[:sample]) - reference))
    ratio = scaled / vectorised
    print(f"if97.h_pt, {points} states: {vectorised:.3f} s; iapws one by one: "
          f"{per_state * 1e6:.1f} us a state, {scaled:.1f} s for {points} "
          f"(measured on {sample}); {ratio:.0f} times faster (target 100); largest difference "
          f"{deviation:.2e} kJ/kg")
    return ratio >= 100


def sweep_speed(binary: str, cases: int, jobs: int, plant_file: str, key, start: float,
                stop: float, steps) -> bool:
    plant = heatbal.load(plant_file)
    grid = {key: steps(start, stop, cases)}
    command = [binary, "--report", plant_file, "--sweep", f"{key}={start}:{stop}:{cases}",
               "--format", "csv", "--jobs", str(jobs)]

    def program():
        with open(os.devnull, "wb") as sink:
            subprocess.run(command, stdout=sink, check=True)

    in_python = best_time(lambda: heatbal.sweep(plant, grid, jobs=jobs), 3)
    on_command_line = best_time(program, 3)
    ratio = in_python / on_command_line
    print(f"sweep of {cases} cases of {pathlib.Path(plant_file).name} on {jobs} threads: "
          f"heatbal.sweep {in_python:.3f} s, "
          f"the program to /dev/null {on_command_line:.3f} s; {ratio:.2f} times (target 1.5)")
    return ratio <= 1.5


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=str(SOURCE / "build" / "release" / "heatbal"))
    parser.add_argument("--points", type=int, default=10**6)
    parser.add_argument("--iapws-sample", type=int, default=5000)
    parser.add_argument("--cases", type=int, default=10**5)
    parser.add_argument("--plant-cases", type=int, default=10**4)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    arguments = parser.parse_args()
    met = properties_speed(arguments.points, arguments.iapws_sample)
    met = sweep_speed(arguments.binary, arguments.cases, arguments.jobs, str(SOURCE / "hb.scr"),
                      9, 0.5, 4, heatbal.steps) and met
    met = sweep_speed(arguments.binary, arguments.plant_cases, arguments.jobs,
                      str(SOURCE / "examples" / "seven-heaters.toml"), "heater.3.ttd", -2, 6,
                      heatbal.key_steps) and met
    print("targets met" if met else "a target was missed")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
