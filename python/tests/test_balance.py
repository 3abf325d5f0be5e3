"""The balance as tables, its diagram and what a notebook shows of it."""

from __future__ import annotations

import warnings

import numpy as np
import pytest

import heatbal


@pytest.fixture(params=["fits", "if97"])
def balance(request, sample):
    return heatbal.calculate(heatbal.load(sample), steam=request.param)


def test_totals_and_streams_hold_the_balance(balance):
    totals = balance.totals
    # The heat rate is the boiler's heat (with the reheat's) per kW of the generator.
    heat = totals["boiler_heat_input"] + totals.get("reheat_heat_input", 0.0)
    assert totals["gross_heat_rate"] == pytest.approx(heat / totals["generator_output"],
                                                      rel=1e-5)
    streams = balance.streams.set_index("state")
    assert list(balance.streams.columns) == ["name", "state", "pressure", "temperature",
                                             "enthalpy", "entropy", "quality", "flow"]
    assert set(balance.streams.attrs["units"]) >= {"pressure", "temperature", "enthalpy",
                                                   "entropy", "flow"}
    assert streams.loc[17, "flow"] == 480000 and streams.loc[17, "pressure"] == 1450
    assert streams.loc[25, "quality"] == totals["exhaust_quality"]
    # The turbine's inlet flow leaves as the four extractions and the exhaust.
    leaving = streams.loc[[1, 2, 3, 4, 5], "flow"].sum()
    assert leaving == pytest.approx(streams.loc[20, "flow"], rel=1e-5)
    # The expansion's entropy rises from the inlet to the exhaust (an efficiency below 1).
    expansion = streams.loc[[20, 21, 22, 25], "entropy"].to_numpy()
    assert np.all(np.isfinite(expansion))
    assert expansion[-1] > expansion[0]


def test_heaters_table(balance):
    heaters = balance.heaters
    assert heaters["heater"].tolist() == [1, 2, 3, 4]
    assert heaters["in_service"].all()
    # Each heater's feedwater leaves hotter than the next one's, down the train.
    assert heaters["outlet_temperature"].is_monotonic_decreasing
    assert heaters.attrs["units"]["pressure"] == "psia"


def test_heater_out_of_service_has_no_values(sample):
    heaters = heatbal.calculate(heatbal.load(sample).set(17, 0)).heaters.set_index("heater")
    assert not heaters.loc[4, "in_service"]
    assert np.isnan(heaters.loc[4, "extraction_flow"])


@pytest.mark.parametrize("format, magic", [("svg", b"<?xml"), ("png", b"\x89PNG"),
                                           ("pdf", b"%PDF")])
def test_diagram_formats(balance, format, magic):
    assert balance.diagram(format).startswith(magic)


def test_diagram_units_differ_and_bad_requests_are_refused(balance):
    assert balance.diagram(units="si") != balance.diagram(units="us")
    with pytest.raises(heatbal.UsageError):
        balance.diagram("gif")
    with pytest.raises(heatbal.UsageError):
        balance.diagram(units="metric")


def test_notebook_shows_the_diagram_and_the_table(sample):
    page = heatbal.calculate(heatbal.load(sample))._repr_html_()
    assert "<svg" in page and "<table" in page and "exhaust steam at the condenser" in page


def test_outside_text_is_escaped_in_the_notebook_page(tmp_path, sample):
    odd = tmp_path / "<b>odd&.scr"
    odd.write_bytes(open(sample, "rb").read())
    page = heatbal.calculate(heatbal.load(odd))._repr_html_()
    assert "<b>odd" not in page and "&lt;b&gt;odd&amp;" in page


def test_plausibility_warnings_are_python_warnings(sample):
    with pytest.warns(heatbal.PlausibilityWarning, match="field 7"):
        balance = heatbal.calculate(heatbal.load(sample).set(7, 1.5))
    assert any("field 7" in text for text in balance.warnings)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        heatbal.calculate(heatbal.load(sample))


def test_optimization_passes_and_callback(sample):
    seen = []
    run = heatbal.optimize(heatbal.load(sample), on_pass=seen.append)
    assert [p.number for p in seen] == list(range(1, run.passes + 1))
    assert [p.heat_rate for p in seen] == run.pass_heat_rates
    assert run.settled and run.pass_heat_rates[-1] == run.pass_heat_rates[-2]
    assert run.final.totals["gross_heat_rate"] < run.first.totals["gross_heat_rate"]
    assert seen[-1].balance.totals["gross_heat_rate"] == run.final.totals["gross_heat_rate"]
    assert seen[0].balance.pass_number == 1


def test_callback_error_ends_the_search(sample):
    def stop(_pass):
        raise KeyboardInterrupt
    with pytest.raises(KeyboardInterrupt):
        heatbal.optimize(heatbal.load(sample), on_pass=stop)


def test_if97_cycle_failure(sample):
    # A boiler above the critical pressure with blowdown has no saturated drum water.
    with pytest.raises(heatbal.CycleError):
        heatbal.calculate(heatbal.load(sample).set(2, 3500), steam="if97")


def test_unknown_property_model(sample):
    with pytest.raises(heatbal.UsageError):
        heatbal.calculate(heatbal.load(sample), steam="steam tables")
