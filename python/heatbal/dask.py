"""Sweeps on a Dask cluster: the grid split into partitions, each calculated by the program's
study runner on a worker, as one dask DataFrame.

    from dask.distributed import Client, LocalCluster
    import heatbal, heatbal.dask

    client = Client(LocalCluster(n_workers=4))          # or Client("tcp://scheduler:8786")
    rows = heatbal.dask.sweep(plant, {9: heatbal.steps(0.5, 4, 100000)}, client=client)
    rows.compute()                                       # equals heatbal.sweep(...)

A plant file sweeps by key (``{"heater.3.ttd": heatbal.key_steps(2, 6, 401)}``). Every worker
needs heatbal installed; the plant travels with its file's contents.
"""

from __future__ import annotations

import os
from typing import Any, List, Optional

import dask
import dask.dataframe as dd
import numpy as np
import pandas as pd

from ._plant import Plant
from ._balance import _plant_steam
from ._study import Columns, Grid, _case_count, _column_names, _study_axes, _sweep_rows


def _meta(plant: Plant, axes: Any, steam: str, optimize: bool,
          columns: List[str]) -> pd.DataFrame:
    """The columns of the sweep's rows with their types, no rows."""
    header = _sweep_rows(plant, axes, 0, 0, steam, optimize, 1, columns)
    types = {}
    for column in header.columns:
        if column == "case" or column == "passes":
            types[column] = np.int64
        elif column == "settled":
            types[column] = np.bool_
        elif column == "error":
            types[column] = object
        else:
            types[column] = np.float64
    return header.astype(types)


def sweep(plant: Plant, grid: Grid, client: Optional[Any] = None,
          partitions: Optional[int] = None, steam: Optional[str] = None, optimize: bool = False,
          jobs: int = 1, columns: Columns = None) -> dd.DataFrame:
    """The sweep of :func:`heatbal.sweep` as a dask DataFrame of ``partitions`` parts.

    Args:
        grid: {field number: values} for a screen file, {dotted key: values} for a plant
            file, the first varying slowest.
        client: a ``dask.distributed.Client``: the sweep is started on its cluster at once
            (``client.persist``); None leaves it to the scheduler ``compute()`` uses.
        partitions: how many parts the grid is split into; None for two per worker thread
            of the client's cluster (or per core without a client).
        steam, optimize, columns: as for :func:`heatbal.sweep`.
        jobs: threads each part is calculated on within its worker.

    Returns:
        A dask DataFrame whose ``compute()`` equals ``heatbal.sweep(plant, grid, ...)`` row for
        row (the index is the case's position in the grid).
    """
    steam = _plant_steam(plant, steam)
    axes = _study_axes(plant, grid)
    count = _case_count(plant, axes)
    if partitions is None:
        threads = sum(client.nthreads().values()) if client is not None else os.cpu_count()
        partitions = 2 * max(1, threads or 1)
    partitions = max(1, min(int(partitions), count))
    bounds = [count * k // partitions for k in range(partitions + 1)]
    names = _column_names(columns)
    parts = [dask.delayed(_sweep_rows)(plant, axes, first, last, steam, optimize, jobs, names)
             for first, last in zip(bounds[:-1], bounds[1:])]
    divisions = tuple(bounds[:-1]) + (count - 1,)
    rows = dd.from_delayed(parts, meta=_meta(plant, axes, steam, optimize, names),
                           divisions=divisions, verify_meta=False)
    if client is not None:
        rows = client.persist(rows)
    return rows
