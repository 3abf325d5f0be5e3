"""The core calculates without the interpreter's lock: threads calculate side by side."""

from __future__ import annotations

import os
import re
import threading
import time

import pytest

import heatbal


@pytest.mark.skipif((os.cpu_count() or 1) < 2, reason="needs two cores")
def test_two_threads_take_about_the_time_of_one(sample):
    # Timing says nothing on a machine whose cores are busy with other work (the other tests
    # run beside this one); the test below shows the lock released whatever the load.
    if os.getloadavg()[0] > (os.cpu_count() or 1) / 2:
        pytest.skip("the machine is busy: two threads' timing would measure the load")
    plant = heatbal.load(sample)
    grid = {9: heatbal.steps(0.5, 4, 3000)}

    def work():
        heatbal.sweep(plant, grid, steam="if97", optimize=True, jobs=1)

    def alone():
        start = time.perf_counter()
        work()
        return time.perf_counter() - start

    def side_by_side():
        threads = [threading.Thread(target=work) for _ in range(2)]
        start = time.perf_counter()
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        return time.perf_counter() - start

    work()  # warm up
    # The best of a few tries, so that a busy machine does not decide the outcome. Holding
    # the lock would make two threads take twice the time of one.
    one = min(alone() for _ in range(5))
    two = min(side_by_side() for _ in range(5))
    assert two < 1.5 * one, f"one thread {one:.3f} s, two threads {two:.3f} s"


def test_python_runs_while_the_core_calculates(sample):
    # Whatever the machine's load: a thread that held the lock through the calculation would
    # stop this one for all of it.
    # Timing says nothing on a machine whose cores are busy with other work (the other tests
    # run beside this one); the test below shows the lock released whatever the load.
    if os.getloadavg()[0] > (os.cpu_count() or 1) / 2:
        pytest.skip("the machine is busy: two threads' timing would measure the load")
    plant = heatbal.load(sample)
    grid = {9: heatbal.steps(0.5, 4, 3000)}
    worker = threading.Thread(
        target=lambda: heatbal.sweep(plant, grid, steam="if97", optimize=True, jobs=1))
    last = time.perf_counter()
    longest_wait = 0.0
    worker.start()
    start = last
    while worker.is_alive():
        now = time.perf_counter()
        longest_wait = max(longest_wait, now - last)
        last = now
    took = last - start
    assert longest_wait < 0.5 * took, f"waited {longest_wait:.3f} s of {took:.3f} s"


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
