"""Studies: one plant calculated for many cases, on many threads, as rows of a DataFrame."""

from __future__ import annotations

import io
from numbers import Integral
from typing import Any, Iterable, List, Mapping, Optional, Sequence, Tuple, Union

import numpy as np
import pandas as pd

from . import _core
from ._balance import _plant_steam
from ._plant import Plant
from .errors import UsageError

Grid = Mapping[Any, Union[Iterable[float], np.ndarray]]
Axes = List[Tuple[Any, List[float]]]


def steps(start: float, stop: float, count: int) -> np.ndarray:
    """The values of ``--sweep FIELD=START:STOP:COUNT`` on a screen file: COUNT evenly spaced
    values from START to STOP, both included, each rounded to single precision as the program
    computes them (float32)."""
    return _core.sweep_range_values(float(start), float(stop), int(count))


def key_steps(start: float, stop: float, count: int) -> np.ndarray:
    """The values of ``--sweep KEY=START:STOP:COUNT`` on a plant file: COUNT evenly spaced
    values from START to STOP, both included, in double precision (float64) as the program
    computes them, the last exactly STOP."""
    return _core.plant_sweep_values(float(start), float(stop), int(count))


def _grid_axes(grid: Grid) -> Axes:
    axes: Axes = []
    for key, values in grid.items():
        if isinstance(key, bool) or not isinstance(key, Integral):
            raise UsageError(f"a sweep of a screen file's plant is keyed by field numbers, "
                             f"not {key!r}")
        numbers = np.asarray(values, dtype=np.float64).ravel()
        axes.append((int(key), numbers.tolist()))
    return axes


def _key_axes(grid: Grid) -> Axes:
    axes: Axes = []
    for key, values in grid.items():
        if not isinstance(key, str):
            raise UsageError(f"a sweep of a plant file is keyed by dotted keys "
                             f"(\"heater.3.ttd\"), not {key!r}")
        numbers = np.asarray(values, dtype=np.float64).ravel()
        axes.append((key, numbers.tolist()))
    return axes


Columns = Union[None, str, Sequence[str]]


def _column_names(columns: Columns) -> List[str]:
    """The names of ``--columns``: a list, or one text of names separated by commas."""
    if columns is None:
        return []
    texts = [columns] if isinstance(columns, str) else list(columns)
    return [name for text in texts for name in str(text).split(",")]


def _study_axes(plant: Plant, grid: Grid) -> Axes:
    return _key_axes(grid) if plant.is_plant_file else _grid_axes(grid)


def _case_count(plant: Plant, axes: Axes) -> int:
    if plant.is_plant_file:
        return _core.plant_grid_case_count(plant._core, axes)
    return _core.grid_case_count(plant._core, axes)


# Columns that are not numbers of the balance: they keep the type pandas reads them with.
_KEPT_COLUMNS = ("case", "passes", "settled", "error")


def _rows(csv_text: str, names_as_text: bool = False) -> pd.DataFrame:
    """The study's CSV rows as pandas reads them (only an empty cell is missing), with the
    field values and results as floats, each read back to the double its text was written
    from (pandas' faster reading is off by one unit in the last place for some)."""
    # The header names the columns plainly (no quotes): the types are known before the rows.
    columns = csv_text[:csv_text.find("\n")].split(",")
    types: dict[str, object] = {column: np.float64 for column in columns
                                if column not in _KEPT_COLUMNS}
    if names_as_text:
        types["case"] = str
    return pd.read_csv(io.StringIO(csv_text), keep_default_na=False, na_values=[""],
                       dtype=types, float_precision="round_trip")


def _sweep_rows(plant: Plant, axes: Axes, first: int, last: int, steam: str, optimize: bool,
                jobs: Optional[int], columns: List[str]) -> pd.DataFrame:
    """Cases first to last - 1 of the grid, indexed by their position in the whole grid."""
    if plant.is_plant_file:
        rows = _rows(_core.plant_grid_study_csv(plant._core, axes, first, last, optimize, jobs,
                                                columns))
    else:
        rows = _rows(_core.grid_study_csv(plant._core, axes, first, last, steam, optimize,
                                          jobs, columns))
    rows.index = pd.RangeIndex(first, first + len(rows))
    return rows


def sweep(plant: Plant, grid: Grid, steam: Optional[str] = None, optimize: bool = False,
          jobs: Optional[int] = None, columns: Columns = None) -> pd.DataFrame:
    """Calculates the plant for every combination of the grid's values, as ``--sweep`` does.

    Args:
        grid: for a screen file {field number: values}, for a plant file {dotted key: values}
            (``{"heater.3.ttd": [2, 4, 6]}``, in the file's units); the first varies slowest.
            Use :func:`steps` for the values of a ``--sweep FIELD=FROM:TO:COUNT``, and
            :func:`key_steps` for those of a ``--sweep KEY=FROM:TO:COUNT``.
        steam: "fits" or "if97"; None for the plant's default (the fits for a screen file,
            IAPWS-IF97, the only model it takes, for a plant file).
        optimize: run the optimizer for each case (its final balance is the row's), as
            ``--optimize`` with the study.
        jobs: threads to calculate on; None for one per core.
        columns: the names ``--columns`` adds before the error, as a list or one text
            separated by commas: a screen file's (``"stream.main_steam.temperature"``,
            ``"heater.1.ttd"``, ``"section.5.power"``, ``"total.reheat_heat_input"``) or a plant
            file's own (``"stream.hot_reheat.temperature"``, ``"total.condenser_duty"``), in
            the plant's units.

    Returns:
        The rows of ``--sweep ... --format csv``. A screen file's: case, field_N for each
        swept field, generator_output [kW], gross_heat_rate [Btu/kWh], boiler_heat_input
        [Btu/h], exhaust_quality, (with optimize: passes, settled, heater_1_pressure to
        heater_4_pressure [psia]), error. A plant file's: case, each key, generator_output
        [kW], gross_heat_rate, boiler_heat_input, net_output [kW], thermal_efficiency,
        turbine_cycle_heat_rate, net_heat_rate (in the plant's units: Btu/kWh and Btu/h, or
        kJ/kWh and kW), (with optimize: passes, settled, heater_1_pressure to
        heater_N_pressure, the final shell pressures in psia or bar), error; each row the
        single run ``--set KEY=VALUE`` (``--optimize``) of its case. Numbers
        as floats (a plant file's exactly the doubles the program wrote), a failed case with
        its error and empty (NaN) results.

    Raises:
        UsageError: a field the plant's form does not have, a key the plant file does not have
            or that takes no number, a field or key without values, a column name the plant
            does not have or one named twice.
    """
    model = _plant_steam(plant, steam)
    axes = _study_axes(plant, grid)
    count = _case_count(plant, axes)
    return _sweep_rows(plant, axes, 0, count, model, optimize, jobs, _column_names(columns))


def cases(plant: Plant, table: pd.DataFrame, steam: Optional[str] = None,
          optimize: bool = False, jobs: Optional[int] = None,
          columns: Columns = None) -> pd.DataFrame:
    """Calculates one case per row of the table, as ``--cases`` does with a case file.

    Args:
        table: columns named by field numbers (1 to the form's field count, as ints or
            text) for a screen file, by dotted keys ("heater.3.ttd") for a plant file, and
            optionally "case" naming each case; a missing value (NaN) keeps the plant's value.
        steam, optimize, jobs, columns: as for :func:`sweep`.

    Returns:
        The rows of ``--cases ... --format csv`` (the case column as text).

    Raises:
        UsageError: an unknown or repeated column, a field the form lacks, a key the plant
            file does not have or that takes no number, a column name as for :func:`sweep`.
    """
    model = _plant_steam(plant, steam)
    csv_text = table.to_csv(index=False, lineterminator="\n")
    if plant.is_plant_file:
        rows = _core.plant_case_table_study_csv(plant._core, csv_text, optimize, jobs,
                                                _column_names(columns))
        return _rows(rows, names_as_text=True)
    rows = _core.case_table_study_csv(plant._core, csv_text, model, optimize, jobs,
                                      _column_names(columns))
    return _rows(rows, names_as_text=True)
