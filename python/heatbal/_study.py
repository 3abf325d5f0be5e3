"""Studies: one plant calculated for many cases, on many threads, as rows of a DataFrame."""

from __future__ import annotations

import io
from numbers import Integral
from typing import Iterable, List, Mapping, Optional, Tuple, Union

import numpy as np
import pandas as pd

from . import _core
from ._balance import _steam
from ._plant import Plant
from .errors import UnsupportedError, UsageError

Grid = Mapping[int, Union[Iterable[float], np.ndarray]]
Axes = List[Tuple[int, List[float]]]


def steps(start: float, stop: float, count: int) -> np.ndarray:
    """The values of ``--sweep FIELD=START:STOP:COUNT``: COUNT evenly spaced values from START
    to STOP, both included, each rounded to single precision as the program computes them
    (float32)."""
    return _core.sweep_range_values(float(start), float(stop), int(count))


def _study_plant(plant: Plant) -> None:
    if plant.is_plant_file:
        raise UnsupportedError(f"{plant.file}: studies do not take a plant file yet")


def _grid_axes(grid: Grid) -> Axes:
    axes: Axes = []
    for key, values in grid.items():
        if isinstance(key, bool) or not isinstance(key, Integral):
            raise UsageError(f"a sweep of a screen file's plant is keyed by field numbers, "
                             f"not {key!r}")
        numbers = np.asarray(values, dtype=np.float64).ravel()
        axes.append((int(key), numbers.tolist()))
    return axes


# Columns that are not numbers of the balance: they keep the type pandas reads them with.
_KEPT_COLUMNS = ("case", "passes", "settled", "error")


def _rows(csv_text: str, names_as_text: bool = False) -> pd.DataFrame:
    """The study's CSV rows as pandas reads them (only an empty cell is missing), with the
    field values and results as floats."""
    # The header names the columns plainly (no quotes): the types are known before the rows.
    columns = csv_text[:csv_text.find("\n")].split(",")
    types: dict[str, object] = {column: np.float64 for column in columns
                                if column not in _KEPT_COLUMNS}
    if names_as_text:
        types["case"] = str
    return pd.read_csv(io.StringIO(csv_text), keep_default_na=False, na_values=[""],
                       dtype=types)


def _sweep_rows(plant: Plant, axes: Axes, first: int, last: int, steam: str, optimize: bool,
                jobs: Optional[int]) -> pd.DataFrame:
    """Cases first to last - 1 of the grid, indexed by their position in the whole grid."""
    rows = _rows(_core.grid_study_csv(plant._core, axes, first, last, steam, optimize, jobs))
    rows.index = pd.RangeIndex(first, first + len(rows))
    return rows


def sweep(plant: Plant, grid: Grid, steam: str = "fits", optimize: bool = False,
          jobs: Optional[int] = None) -> pd.DataFrame:
    """Calculates the plant for every combination of the grid's values, as ``--sweep`` does.

    Args:
        grid: {field number: values}; the first field varies slowest. Use :func:`steps` for
            the values of a ``--sweep FIELD=FROM:TO:COUNT``.
        steam: "fits" or "if97".
        optimize: run the optimizer for each case (its final balance is the row's).
        jobs: threads to calculate on; None for one per core.

    Returns:
        The rows of ``--sweep ... --format csv``: case, field_N for each swept field,
        generator_output [kW], gross_heat_rate [Btu/kWh], boiler_heat_input [Btu/h],
        exhaust_quality, (with optimize: passes, settled, heater_1_pressure to
        heater_4_pressure [psia]), error; numbers as floats, a failed case with its error and
        empty (NaN) results.

    Raises:
        UsageError: a field the plant's form does not have, or a field without values.
        UnsupportedError: a plant file, which studies do not take yet.
    """
    _study_plant(plant)
    axes = _grid_axes(grid)
    count = _core.grid_case_count(plant._core, axes)
    return _sweep_rows(plant, axes, 0, count, _steam(steam), optimize, jobs)


def cases(plant: Plant, table: pd.DataFrame, steam: str = "fits", optimize: bool = False,
          jobs: Optional[int] = None) -> pd.DataFrame:
    """Calculates one case per row of the table, as ``--cases`` does with a case file.

    Args:
        table: columns named by field numbers (1 to the form's field count, as ints or
            text), and optionally "case" naming each case; a missing value (NaN) keeps the
            plant's value.

    Returns:
        The rows of ``--cases ... --format csv`` (the case column as text).

    Raises:
        UsageError: an unknown or repeated column, a field the form lacks.
    """
    _study_plant(plant)
    csv_text = table.to_csv(index=False, lineterminator="\n")
    rows = _core.case_table_study_csv(plant._core, csv_text, _steam(steam), optimize, jobs)
    return _rows(rows, names_as_text=True)
