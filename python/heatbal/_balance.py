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

    def chart(self, kind: str = "ts", format: str = "svg", units: str = "us") -> bytes:
        """A chart of the cycle as the file ``--ts-chart OUT`` (kind "ts": temperature against
        entropy, the whole cycle) or ``--hs-chart OUT`` (kind "hs": enthalpy against entropy,
        the turbine expansion) writes for this plant, byte for byte: for a screen file the
        balance of its property model, for a plant file its own streams.

        Args:
            kind: "ts" or "hs".
            format: "svg", "pdf" or "png".
            units: "us" (F or Btu/lb against Btu/(lb R)) or "si" (C or kJ/kg against
                kJ/(kg K)), as ``--units``, whatever a plant file's own units.

        Raises:
            UsageError: an unknown kind, format or units.
        """
        return self._core.chart(kind, format, units)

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


class PlantFileBalance(Balance):
    """The balance of a plant file, calculated by the general cycle with IAPWS-IF97: every
    stream by name, the heaters, the turbine expansions, the pumps and the totals, in the
    plant file's units (US or SI, named in each table's ``attrs["units"]`` and in
    :attr:`units`)."""

    def __init__(self, core: _core.CorePlantBalance, plant: Plant) -> None:
        self._core = core  # type: ignore[assignment]
        self._plant = plant
        self._values = None

    @property
    def steam_model(self) -> str:
        return "IAPWS-IF97"

    @property
    def pass_number(self) -> Optional[int]:
        return self._core.pass_number

    @property
    def warnings(self) -> List[str]:
        return list(self._core.warnings)

    @property
    def units(self) -> Dict[str, str]:
        """The unit of each kind of value: pressure, temperature, enthalpy, entropy, flow,
        power, heat_flow, heat_rate."""
        return dict(self._data()["units"])

    @property
    def totals(self) -> Dict[str, float]:
        """turbine_power, generator_output, pump_power, pump_shaft_power, auxiliary_load,
        net_output (kW); cycle_heat_input, boiler_heat_input, reheat_heat_input,
        condenser_duty (heat flow); gross_heat_rate, turbine_cycle_heat_rate, net_heat_rate
        (heat rate); thermal_efficiency (fraction)."""
        return dict(self._data()["totals"])

    def _table(self, name: str, units: Dict[str, str]) -> pd.DataFrame:
        table = pd.DataFrame(self._data()[name])
        table.attrs["units"] = units
        return table

    @property
    def streams(self) -> pd.DataFrame:
        """One row per stream: name, state (the classic plant's state number, where the stream
        has one), pressure, temperature, enthalpy, entropy (IF97's reference state), quality
        (NaN for superheated steam and compressed liquid), flow."""
        u = self.units
        table = self._table("streams", {key: u[key] for key in
                                        ("pressure", "temperature", "enthalpy", "entropy",
                                         "flow")} | {"quality": "1"})
        table["state"] = table["state"].astype("Int64")
        table["quality"] = table["quality"].astype(float)
        return table

    @property
    def heaters(self) -> pd.DataFrame:
        """One row per heater, heater 1 first: name, type (closed or open), in_service,
        pressure (the shell), extraction_pressure, extraction_flow, extraction_enthalpy,
        leakoff_flow, feedwater_flow, inlet_temperature and outlet_temperature of the
        feedwater, and for closed heaters drain_temperature, drain_flow, ttd and dca."""
        u = self.units
        return self._table("heaters", {
            "pressure": u["pressure"], "extraction_pressure": u["pressure"],
            "extraction_flow": u["flow"], "extraction_enthalpy": u["enthalpy"],
            "leakoff_flow": u["flow"], "feedwater_flow": u["flow"],
            "inlet_temperature": u["temperature"], "outlet_temperature": u["temperature"],
            "drain_temperature": u["temperature"], "drain_flow": u["flow"],
            "ttd": u["temperature"], "dca": u["temperature"]})

    @property
    def expansions(self) -> pd.DataFrame:
        """One row per turbine expansion, from the turbine inlet down: name, enthalpy_drop,
        flow, power (shaft, kW), generator_power (its share of the generator output, kW)."""
        u = self.units
        return self._table("expansions", {"enthalpy_drop": u["enthalpy"], "flow": u["flow"],
                                          "power": "kW", "generator_power": "kW"})

    @property
    def pumps(self) -> pd.DataFrame:
        """One row per pump: name, flow, inlet_pressure, outlet_pressure, enthalpy_rise,
        shaft_power and power (electrical), kW."""
        u = self.units
        return self._table("pumps", {"flow": u["flow"], "inlet_pressure": u["pressure"],
                                     "outlet_pressure": u["pressure"],
                                     "enthalpy_rise": u["enthalpy"], "shaft_power": "kW",
                                     "power": "kW"})

    def report(self) -> List[str]:
        """The report's lines, as ``--report FILE.toml`` prints them."""
        return list(self._core.report_lines())

    def to_json(self) -> str:
        """The JSON document ``--report FILE.toml --json`` prints, byte for byte."""
        return self._core.json_text()

    def diagram(self, format: str = "svg", units: str = "us") -> bytes:
        """The heat balance diagram of the plant's own arrangement, as the file
        ``--report FILE.toml --diagram OUT --units UNITS`` writes, byte for byte. The final
        balance of an optimization is drawn as ``--optimize --diagram`` draws it, stamped with
        the search's heat rates and outputs.

        Args:
            format: "svg", "pdf" or "png".
            units: "us" (psia, F, Btu/lb, lb/h) or "si" (bar, C, kJ/kg, kg/s), whatever the
                plant file's own units.

        Raises:
            UsageError: an unknown format or units.
        """
        return self._core.diagram(format, units)

    def _repr_svg_(self) -> str:
        return self.diagram("svg").decode("utf-8")

    def __repr__(self) -> str:
        return (f"<heatbal.PlantFileBalance {self.plant.file!r} "
                f"gross_heat_rate={self.totals['gross_heat_rate']:.6g} {self.units['heat_rate']}>")

    def _repr_html_(self) -> str:
        totals = "".join(
            f"<tr><th>{html.escape(key)}</th><td>{value:.6g}</td></tr>"
            for key, value in self.totals.items())
        title = html.escape(f"{self.plant.title or self.plant.file} (IAPWS-IF97)")
        return (f"<div><p><b>{title}</b></p>{self._repr_svg_()}<table>{totals}</table>"
                f"{self.streams.to_html(index=False)}{self.heaters.to_html(index=False)}</div>")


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


class PlantFilePass:
    """The end of one optimizer pass over a plant file's heater pressures: its number (from 1),
    its gross heat rate (in the plant's units, Btu/kWh or kJ/kWh) and the balance at the
    pressures the search keeps."""

    def __init__(self, core: _core.CorePlantPass, plant: Plant) -> None:
        self.number: int = core.number
        self.heat_rate: float = core.heat_rate
        self.balance = PlantFileBalance(core.balance, plant)

    def __repr__(self) -> str:
        return f"<heatbal.PlantFilePass {self.number} heat_rate={self.heat_rate:.6g}>"


class PlantFileOptimization(Optimization):
    """The optimizer's search over a plant file's heater shell pressures for the lowest gross
    heat rate, as ``--report FILE.toml --optimize`` runs it. The balances are
    :class:`PlantFileBalance` objects; the heat rates are in the plant's units."""

    def __init__(self, core: _core.CorePlantOptimization, plant: Plant) -> None:
        self._core = core  # type: ignore[assignment]
        self.first = PlantFileBalance(core.first, plant)
        """The balance the search started from: the plant at its own pressures."""
        self.final = PlantFileBalance(core.final, plant)
        """The balance at the pressures the search kept (its diagram carries the stamp)."""
        self.passes = core.passes
        self.settled = core.settled
        self.pass_heat_rates = list(core.pass_heat_rate)
        """The gross heat rate of each pass (Btu/kWh or kJ/kWh), pass 1 first."""
        self.warnings: List[str] = list(core.warnings)
        """The first balance's plausibility warnings, then those only the final one has."""

    def report(self) -> List[str]:
        """The pages ``--report FILE.toml --optimize`` prints, as lines (a line holding a form
        feed before each page): the first balance, every pass, the final balance."""
        return list(self._core.report_lines())

    def to_json(self) -> str:
        """The document ``--report FILE.toml --optimize --json`` prints, byte for byte."""
        return self._core.json_text()

    def search_chart(self, format: str = "svg") -> bytes:
        """The search as the file ``--report FILE.toml --optimize --search-chart OUT`` writes,
        byte for byte: every trial's gross heat rate and the heater shell pressures pass by
        pass, in the plant's units (Btu/kWh and psia, or kJ/kWh and bar).

        Args:
            format: "svg", "pdf" or "png".

        Raises:
            UsageError: an unknown format.
        """
        return self._core.search_chart(format)

    def __repr__(self) -> str:
        return (f"<heatbal.PlantFileOptimization passes={self.passes} settled={self.settled} "
                f"final gross_heat_rate={self.final.totals['gross_heat_rate']:.6g} "
                f"{self.final.units['heat_rate']}>")


def _warn(balance: Balance) -> None:
    _warn_texts(balance.plant, balance.warnings, stacklevel=4)


def _warn_texts(plant: Plant, texts: List[str], stacklevel: int = 3) -> None:
    """Issues each warning at the caller of the public function (stacklevel counts from here)."""
    for text in texts:
        warnings.warn(f"{plant.file}: {text}", PlausibilityWarning, stacklevel=stacklevel)


def _plant_steam(plant: Plant, steam: Optional[str]) -> str:
    """The property model a plant is calculated with: a screen file's default is the fits, a
    plant file's the only one it takes, IAPWS-IF97 (as on the command line)."""
    if plant.is_plant_file:
        if steam not in (None, "if97"):
            raise UsageError(f'{plant.file}: a plant file is calculated with IAPWS-IF97 only '
                             f'(steam="if97"), not {steam!r}')
        return "if97"
    return _steam("fits" if steam is None else steam)


def calculate(plant: Plant, steam: Optional[str] = None) -> Balance:
    """The plant's heat balance, as ``--report`` calculates it.

    Args:
        steam: "fits" (the program's property fits) or "if97" (IAPWS-IF97); None for the
            plant's default: the fits for a screen file, IAPWS-IF97 for a plant file (the only
            model the general cycle takes).

    A plant file's balance is a :class:`PlantFileBalance`.

    Each plausibility warning is issued as a :class:`PlausibilityWarning`.

    Raises:
        RunTimeError: the calculation failed (report line, module, address, cause).
        CycleError: the cycle failed with IF97 properties.
        UsageError: the form lacks one of fields 1 to 9, or steam is unknown.
    """
    model = _plant_steam(plant, steam)
    if plant.is_plant_file:
        balance: Balance = PlantFileBalance(_core.calculate_plant_file(plant._core), plant)
    else:
        balance = Balance(_core.calculate(plant._core, model), plant)
    _warn(balance)
    return balance


def optimize(plant: Plant, steam: Optional[str] = None,
             on_pass: Optional[Callable[[Any], None]] = None) -> Optimization:
    """The optimizer's search from the plant's balance, as ``--optimize`` runs it.

    Args:
        steam: "fits" or "if97"; None for the plant's default (the fits for a screen file,
            IAPWS-IF97, the only model it takes, for a plant file).
        on_pass: called with each :class:`Pass` (for a plant file a :class:`PlantFilePass`)
            as the search ends it.

    A plant file's search is a :class:`PlantFileOptimization` over its heater shell
    pressures, as ``--report FILE.toml --optimize`` runs it.

    Raises:
        RunTimeError, CycleError, UsageError: as :func:`calculate`; and whatever on_pass
        raises, which ends the search.
    """
    if plant.is_plant_file:
        _plant_steam(plant, steam)
        plant_callback = None
        if on_pass is not None:
            def plant_callback(core_pass: _core.CorePlantPass) -> None:
                on_pass(PlantFilePass(core_pass, plant))
        search = PlantFileOptimization(_core.optimize_plant_file(plant._core, plant_callback),
                                       plant)
        _warn_texts(plant, search.warnings)
        return search
    callback = None
    if on_pass is not None:
        def callback(core_pass: _core.CorePass) -> None:
            on_pass(Pass(core_pass, plant))
    run = Optimization(_core.optimize(plant._core, _plant_steam(plant, steam), callback), plant)
    _warn(run.first)
    return run
