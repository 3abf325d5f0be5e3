"""The core calculates without the interpreter's lock: threads calculate side by side."""

from __future__ import annotations

import re
import sys
import threading
import time

import pytest

import heatbal
from conftest import SOURCE_DIR


def _screen_file_sweep(sample):
    plant = heatbal.load(sample)
    cases = 6000
    axes = heatbal._study._grid_axes({9: heatbal.steps(0.5, 4, cases)})
    return lambda: heatbal._core.grid_study_csv(plant._core, axes, 0, cases, "if97", True, 1)


def _plant_file_sweep(_sample):
    plant = heatbal.load(SOURCE_DIR / "examples" / "seven-heaters.toml")
    cases = 3000
    axes = heatbal._study._key_axes({"heater.3.ttd": heatbal.key_steps(-2, 6, cases)})
    return lambda: heatbal._core.plant_grid_study_csv(plant._core, axes, 0, cases, False, 1)


@pytest.mark.parametrize("core_call", [_screen_file_sweep, _plant_file_sweep])
def test_python_runs_while_the_core_calculates(sample, core_call):
    # A thread that held the interpreter's lock through the core's call would stop this one
    # for all of it: this loop could run only in the moments of Python between the worker's
    # time stamps and the call (a few switch intervals at most), never in the middle of the
    # call. With the lock released, the operating system runs this loop beside the
    # calculation, however few cores the machine has and however busy they are.
    call = core_call(sample)
    calls = {}

    def work():
        calls["start"] = time.perf_counter()
        # One call into the core for the whole study.
        call()
        calls["end"] = time.perf_counter()

    worker = threading.Thread(target=work)
    stamps = []
    worker.start()
    while worker.is_alive():
        stamps.append(time.perf_counter())
    worker.join()
    margin = 4 * sys.getswitchinterval()
    took = calls["end"] - calls["start"]
    assert took > 4 * margin, f"the call took {took:.3f} s, too short to tell"
    middle = [stamp for stamp in stamps
              if calls["start"] + margin < stamp < calls["end"] - margin]
    assert middle, f"this thread did not run in the {took:.3f} s of the core's call"


def test_threads_get_the_same_results(sample):
    plant = heatbal.load(sample)
    expected = heatbal.optimize(plant).to_json()
    results = [None] * 4

    def work(k):
        results[k] = heatbal.optimize(plant).to_json()

    threads = [threading.Thread(target=work, args=(k,)) for k in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert results == [expected] * 4


def test_diagrams_drawn_on_threads_at_once_are_the_same(sample):
    balance = heatbal.calculate(heatbal.load(sample))
    # cairo numbers the surfaces of a process in the SVG's group id; nothing drawn differs.
    def drawing():
        return re.sub(rb'id="surface[0-9]+"', b'id="surface"', balance.diagram("svg"))

    expected = drawing()
    drawn = []

    def work():
        drawn.append(drawing())

    threads = [threading.Thread(target=work) for _ in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert drawn == [expected] * 4
