"""Sweeps on a Dask cluster equal the local sweep row for row."""

from __future__ import annotations

import pandas as pd
import pytest

import heatbal

dask_dataframe = pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("dask.distributed")

import heatbal.dask  # noqa: E402


GRID = {9: heatbal.steps(0.5, 4, 40), 11: [300.0, 380.0, 450.0]}


def test_local_cluster_sweep_equals_the_local_one(sample):
    plant = heatbal.load(sample)
    expected = heatbal.sweep(plant, GRID, optimize=True)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        rows = heatbal.dask.sweep(plant, GRID, client=client, partitions=5, optimize=True)
        assert isinstance(rows, dask_dataframe.DataFrame)
        assert rows.npartitions == 5
        pd.testing.assert_frame_equal(rows.compute(), expected, check_exact=True)


@pytest.mark.parametrize("partitions", [1, 7, 1000])
def test_partitions_split_the_grid_without_losing_a_case(sample, partitions):
    plant = heatbal.load(sample)
    rows = heatbal.dask.sweep(plant, GRID, partitions=partitions, steam="if97")
    assert rows.npartitions == min(partitions, 120)
    pd.testing.assert_frame_equal(rows.compute(scheduler="threads"),
                                  heatbal.sweep(plant, GRID, steam="if97"), check_exact=True)
    assert list(rows.dtypes.index) == list(rows._meta.columns)
