"""heatbal: the heat balance of a steam power plant, calculated by the program's own core.

    import heatbal

    plant = heatbal.load("hb.scr")                   # or a plant file, "plant.toml"
    balance = heatbal.calculate(plant)               # or steam="if97"
    balance.totals["gross_heat_rate"]                # Btu/kWh
    balance.streams                                  # a DataFrame, units in .attrs["units"]
    best = heatbal.optimize(plant)                   # best.passes, best.settled, best.final
    rows = heatbal.sweep(plant, {9: heatbal.steps(1, 4, 31)})
    unit = heatbal.load("examples/seven-heaters.toml")
    rows = heatbal.sweep(unit, {"heater.3.ttd": heatbal.key_steps(-2, 6, 5)})

The results are the program's, exactly: ``to_json()`` is the text of ``--json``, ``report()``
the lines of ``--report``, a sweep the rows of ``--sweep --format csv``. Calculations release
the interpreter's lock, so threads calculate side by side.
"""

from . import if97
from ._balance import (STATE_NAMES, STREAM_UNITS, TOTAL_UNITS, Balance, Optimization, Pass,
                       PlantFileBalance, PlantFileOptimization, PlantFilePass, calculate,
                       optimize)
from ._core import VERSION as __version__
from ._plant import Plant, load
from ._study import cases, key_steps, steps, sweep
from .errors import (CaseTableError, CycleError, Error, PlantFileError, PlausibilityWarning,
                     PropertyError, PropertyWarning, RunTimeError, UnsupportedError, UsageError)

__all__ = [
    "Balance", "CaseTableError", "CycleError", "Error", "Optimization", "Pass", "Plant",
    "PlantFileBalance", "PlantFileError", "PlantFileOptimization", "PlantFilePass",
    "PlausibilityWarning", "PropertyError", "PropertyWarning", "RunTimeError", "STATE_NAMES",
    "STREAM_UNITS", "TOTAL_UNITS", "UnsupportedError", "UsageError", "calculate", "cases",
    "__version__", "if97", "key_steps", "load", "optimize", "steps", "sweep",
]
