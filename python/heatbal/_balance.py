"""Balances: the results of one calculation, as the program reports them and as tables."""

from __future__ import annotations

import html
import warnings
from typing import Any, Callable, Dict, List, Optional

import pandas as pd

from . import _core
from ._plant import Plant
from .errors import PlausibilityWarning, UsageError

# What each state point of the cycle is (state 10 is not used).
STATE_NAMES: Dict[int, str] = {
    1: "heater 1 extraction steam",
    2: "heater 2 extraction steam",
    3: "heater 3 (open) extraction steam",
    4: "heater 4 extraction steam",
    5: "exhaust steam at the condenser",
    6: "heater 1 drain",
    7: "heater 2 drain",
    8: "heater 4 drain",
    9: "drains at the open heater",
    11: "condensate",
    12: "feedwater leaving heater 4",
    13: "feedwater leaving heater 3",
    14: "feedwater leaving heater 2",
    15: "feedwater to the boiler",
    16: "blowdown",
    17: "main steam",
    18: "leak-off steam of all heaters",
    19: "leak-off steam",
    20: "turbine inlet",
    21: "extraction point 1",
    22: "extraction point 2",
    23: "extraction point 3",
    24: "extraction point 4",
    25: "turbine exhaust",
}

# The state of the feedwater leaving each heater.
_HEATER_OUTLET = {1: 15, 2: 14, 3: 13, 4: 12}

STREAM_UNITS: Dict[str, str] = {
    "pressure": "psia",
    "temperature": "F",
    "enthalpy": "Btu/lb",
    "entropy": "Btu/(lb R)",
    "quality": "1",
    "flow": "lb/h",
}

TOTAL_UNITS: Dict[str, str] = {
    "generator_output": "kW",
    "gross_heat_rate": "Btu/kWh",
    "boiler_heat_input": "Btu/h",
    "reheat_heat_input": "Btu/h",
    "flash_fraction": "1",
    "hot_reheat_pressure": "psia",
    "hot_reheat_temperature": "F",
    "hot_reheat_enthalpy": "Btu/lb",
    "exhaust_quality": "1",
}

HEATER_UNITS: Dict[str, str] = {
    "pressure": "psia",
    "extraction_flow": "lb/h",
    "extraction_enthalpy": "Btu/lb",
    "outlet_temperature": "F",
    "leakoff_flow": "lb/h",
}

_STEAM_MODELS = ("fits", "if97")


def _steam(steam: str) -> str:
    if steam not in _STEAM_MODELS:
        raise UsageError(f'steam is "fits" or "if97", not {steam!r}')
    return steam


def _number(value: Optional[float]) -> float:
    return float("nan") if value is None else value


class Balance:
    """The heat balance of a plant: the program's report and JSON document, its diagram, and
    its values as a dict and pandas tables.

    Every value is in the plant model's US units (psia, F, Btu/lb, lb/h, kW, Btu/h, Btu/kWh);
    the tables name them in ``DataFrame.attrs["units"]``. A balance of the fits holds each
    value as the single-precision number the program calculated.
    """

    def __init__(self, core: _core.CoreBalance, plant: Plant) -> None:
        self._core = core
        self._plant = plant
        self._values: Optional[Dict[str, Any]] = None

    def _data(self) -> Dict[str, Any]:
        if self._values is None:
            self._values = self._core.values()
        return self._values

    @property
    def plant(self) -> Plant:
        """The plant this is the balance of."""
        return self._plant

    @property
    def steam_model(self) -> str:
        """The property model: "fits" or "IAPWS-IF97"."""
        return self._core.steam_model

    @property
    def pass_number(self) -> Optional[int]:
        """The optimizer pass whose kept balance this is; None for any other balance."""
        return self._core.pass_number

    @property
    def warnings(self) -> List[str]:
        """The plausibility warnings of the plant data and of the result."""
        return [text for text, _field, _state in self._core.warnings]

    @property
    def totals(self) -> Dict[str, float]:
        """The plant's totals: generator_output [kW], gross_heat_rate [Btu/kWh],
        boiler_heat_input [Btu/h], exhaust_quality, and where the plant has them
        reheat_heat_input [Btu/h], flash_fraction, hot_reheat_pressure [psia],
        hot_reheat_temperature [F], hot_reheat_enthalpy [Btu/lb] (units: ``TOTAL_UNITS``)."""
        data = self._data()
        totals = {key: value for key, value in data["totals"].items() if value is not None}
        exhaust_quality = data["quality"][25]
        if exhaust_quality is not None:
            totals["exhaust_quality"] = exhaust_quality
        return totals

    @property
    def streams(self) -> pd.DataFrame:
        """One row per state point of the cycle: name, state (number), pressure [psia],
        temperature [F], enthalpy [Btu/lb], entropy [Btu/(lb R)], quality, flow [lb/h]; NaN
        where the balance has no value. The entropy is IAPWS-IF97's at the state as the
        cycle charts place it (a fits balance's enthalpy put on IF97's zero first)."""
        data = self._data()
        rows = []
        for state, name in STATE_NAMES.items():
            values = {key: data[key][state] for key in
                      ("pressure", "temperature", "enthalpy", "quality", "flow")}
            if all(value is None for value in values.values()):
                continue
            rows.append({"name": name, "state": state,
                         "pressure": _number(values["pressure"]),
                         "temperature": _number(values["temperature"]),
                         "enthalpy": _number(values["enthalpy"]),
                         "entropy": data["entropy"][state],
                         "quality": _number(values["quality"]),
                         "flow": _number(values["flow"])})
        table = pd.DataFrame(rows, columns=["name", "state", "pressure", "temperature",
                                            "enthalpy", "entropy", "quality", "flow"])
        table.attrs["units"] = dict(STREAM_UNITS)
        return table

    @property
    def heaters(self) -> pd.DataFrame:
        """One row per feedwater heater (1 to 4; heater 3 is the open heater): in_service,
        pressure [psia] (the shell), extraction_flow [lb/h], extraction_enthalpy [Btu/lb],
        outlet_temperature [F] (the feedwater leaving it), leakoff_flow [lb/h]."""
        data = self._data()
        rows = []
        for heater in range(1, 5):
            rows.append({"heater": heater,
                         "in_service": bool(data["heater_present"][heater]),
                         "pressure": _number(data["pressure"][heater]),
                         "extraction_flow": _number(data["flow"][heater]),
                         "extraction_enthalpy": _number(data["enthalpy"][heater]),
                         "outlet_temperature":
                             _number(data["temperature"][_HEATER_OUTLET[heater]]),
                         "leakoff_flow": _number(data["leakoff_flow"][heater])})
        table = pd.DataFrame(rows)
        table.attrs["units"] = dict(HEATER_UNITS)
        return table

    def report(self) -> List[str]:
        """The report's lines, as ``--report`` prints them (without their line ends)."""
        return list(self._core.report_lines())

    def to_json(self) -> str:
        """The JSON document ``--json`` prints for this plant, byte for byte."""
        return self._core.json_text()

    def diagram(self, format: str = "svg", units: str = "us") -> bytes:
        """The heat balance diagram as the file ``--diagram`` writes.

        Args:
            format: "svg", "pdf" or "png".
            units: "us" (psia, F, Btu/lb, lb/h) or "si" (bar, C, kJ/kg, kg/s).
        """
        return self._core.diagram(format, units)

    def _repr_svg_(self) -> str:
        return self.diagram("svg").decode("utf-8")

    def _repr_html_(self) -> str:
        totals = "".join(
            f"<tr><th>{html.escape(key)}</th><td>{value:.6g}</td>"
            f"<td>{html.escape(TOTAL_UNITS.get(key, ''))}</td></tr>"
            for key, value in self.totals.items())
        title = html.escape(f"{self.plant.file} ({self.steam_model})")
        return (f"<div><p><b>{title}</b></p>{self._repr_svg_()}"
                f"<table>{totals}</table>{self.streams.to_html(index=False)}</div>")

    def __repr__(self) -> str:
        rate = self.totals.get("gross_heat_rate")
        return (f"<heatbal.Balance {self.plant.file!r} {self.steam_model} "
                f"gross_heat_rate={rate:.6g} Btu/kWh>")


class Pass:
    """The end of one optimizer pass: its number (from 1), its gross heat rate [Btu/kWh] and
    the balance at the pressures the search keeps."""

    def __init__(self, core: _core.CorePass, plant: Plant) -> None:
        self.number: int = core.number
        self.heat_rate: float = core.heat_rate
        self.balance = Balance(core.balance, plant)

    def __repr__(self) -> str:
        return f"<heatbal.Pass {self.number} heat_rate={self.heat_rate:.6g}>"


class Optimization:
    """The optimizer's search over the heater pressures for the lowest gross heat rate."""

    def __init__(self, core: _core.CoreOptimization, plant: Plant) -> None:
        self._core = core
        self.first = Balance(core.first, plant)
        """The balance the search started from."""
        self.final = Balance(core.final, plant)
        """The balance at the pressures the search kept."""
        self.passes: int = core.passes
        self.settled: bool = core.settled
        self.pass_heat_rates: List[float] = list(core.pass_heat_rate)
        """The gross heat rate of each pass [Btu/kWh], pass 1 first."""

    def report(self) -> List[str]:
        """The pages ``--optimize --report`` prints, as lines (a line holding a form feed
        before each page)."""
        return list(self._core.report_lines())

    def to_json(self) -> str:
        """The document ``--optimize --json`` prints, byte for byte."""
        return self._core.json_text()

    def _repr_html_(self) -> str:
        return (f"<p>{self.passes} passes, {'settled' if self.settled else 'not settled'}</p>"
                + self.final._repr_html_())

    def __repr__(self) -> str:
        return (f"<heatbal.Optimization passes={self.passes} settled={self.settled} "
                f"final gross_heat_rate={self.final.totals['gross_heat_rate']:.6g}>")


def _warn(balance: Balance) -> None:
    for text in balance.warnings:
        warnings.warn(f"{balance.plant.file}: {text}", PlausibilityWarning, stacklevel=3)


def calculate(plant: Plant, steam: str = "fits") -> Balance:
    """The plant's heat balance, as ``--report`` calculates it.

    Args:
        steam: "fits" (the program's property fits) or "if97" (IAPWS-IF97).

    Each plausibility warning is issued as a :class:`PlausibilityWarning`.

    Raises:
        RunTimeError: the calculation failed (report line, module, address, cause).
        CycleError: the cycle failed with IF97 properties.
        UsageError: the form lacks one of fields 1 to 9, or steam is unknown.
    """
    balance = Balance(_core.calculate(plant._core, _steam(steam)), plant)
    _warn(balance)
    return balance


def optimize(plant: Plant, steam: str = "fits",
             on_pass: Optional[Callable[[Pass], None]] = None) -> Optimization:
    """The optimizer's search from the plant's balance, as ``--optimize`` runs it.

    Args:
        steam: "fits" or "if97".
        on_pass: called with each :class:`Pass` as the search ends it.

    Raises:
        RunTimeError, CycleError, UsageError: as :func:`calculate`; and whatever on_pass
        raises, which ends the search.
    """
    callback = None
    if on_pass is not None:
        def callback(core_pass: _core.CorePass) -> None:
            on_pass(Pass(core_pass, plant))
    run = Optimization(_core.optimize(plant._core, _steam(steam), callback), plant)
    _warn(run.first)
    return run
