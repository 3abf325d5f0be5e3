"""A plant file's diagram, charts, optimizer and studies are the command line's: each result
compared with the program's output for the same file and options."""

from __future__ import annotations

import io

import numpy as np
import pandas as pd
import pytest

import heatbal
from conftest import SOURCE_DIR, run_program

SEVEN = str(SOURCE_DIR / "examples" / "seven-heaters.toml")  # US units, seven heaters
IDEAL = str(SOURCE_DIR / "examples" / "ideal-reheat-regenerative.toml")  # SI units


def _program_rows(binary: str, *arguments: str) -> pd.DataFrame:
    """The program's study rows, each number read back to the double it wrote."""
    done = run_program(binary, *arguments, "--format", "csv", check=False)
    assert done.returncode in (0, 1), done.stderr.decode()
    return pd.read_csv(io.BytesIO(done.stdout), keep_default_na=False, na_values=[""],
                       float_precision="round_trip", dtype={"case": str} if "--cases" in
                       arguments else None)


@pytest.mark.parametrize("example, what, format, units, optimize", [
    pytest.param(SEVEN, "diagram", "png", "us", False, id="diagram-png-us"),
    # The final balance of a search is drawn at the kept pressures with the search's stamp.
    pytest.param(IDEAL, "diagram", "svg", "si", True, id="optimized-diagram-svg-si"),
    pytest.param(SEVEN, "ts", "svg", "si", False, id="ts-chart-svg-si"),
    pytest.param(IDEAL, "hs", "png", "us", True, id="optimized-hs-chart-png-us"),
    # The search chart is in the plant's own units.
    pytest.param(SEVEN, "search", "svg", "si", True, id="search-chart-us-plant"),
    pytest.param(IDEAL, "search", "png", "us", True, id="search-chart-si-plant"),
])
def test_pictures_are_the_programs_files(binary, tmp_path, example, what, format, units,
                                         optimize):
    picture = tmp_path / f"picture.{format}"
    option = "--diagram" if what == "diagram" else f"--{what}-chart"
    run_program(binary, "--report", example, *(["--optimize"] if optimize else []), option,
                str(picture), "--units", units)
    plant = heatbal.load(example)
    if what == "search":
        drawn = heatbal.optimize(plant).search_chart(format)
    else:
        balance = heatbal.optimize(plant).final if optimize else heatbal.calculate(plant)
        drawn = (balance.diagram(format, units=units) if what == "diagram"
                 else balance.chart(what, format, units=units))
    assert drawn == picture.read_bytes()


def test_notebook_shows_the_plant_diagram():
    balance = heatbal.calculate(heatbal.load(IDEAL))
    svg = balance._repr_svg_()
    assert svg == balance.diagram("svg").decode()
    assert svg in balance._repr_html_()


@pytest.mark.parametrize("example, settings", [
    pytest.param(SEVEN, [], id="seven-heaters"),
    pytest.param(IDEAL, [], id="ideal-si"),
    # The search starts from the plant's settings, as from --set.
    pytest.param(SEVEN, [("boiler.temperature", "990"), ("heater.4.pressure", "100")],
                 id="seven-heaters-set"),
])
def test_optimizer_is_the_programs_search(binary, example, settings):
    plant = heatbal.load(example)
    options = []
    for key, value in settings:
        plant = plant.set(key, value)
        options += ["--set", f"{key}={value}"]
    passes = []
    run = heatbal.optimize(plant, on_pass=passes.append)
    assert isinstance(run, heatbal.PlantFileOptimization)
    assert run.to_json() == run_program(binary, "--report", example, *options, "--optimize",
                                        "--json").stdout.decode()
    report = "\n".join(run.report()) + "\n"
    assert report == run_program(binary, "--report", example, *options,
                                 "--optimize").stdout.decode()
    # on_pass saw every pass in order, each with its heat rate and the balance of its page.
    assert [p.number for p in passes] == list(range(1, run.passes + 1))
    assert [p.heat_rate for p in passes] == run.pass_heat_rates
    pages = report.split("\f\n")[1:]
    assert len(pages) == run.passes + 2
    for number, found in enumerate(passes, start=1):
        assert found.balance.pass_number == number
        assert "\n".join(found.balance.report()) + "\n" == pages[number]
    assert run.first.pass_number is None and run.final.pass_number is None
    assert run.final.totals["gross_heat_rate"] == run.pass_heat_rates[-1]
    assert run.final.totals["gross_heat_rate"] <= run.first.totals["gross_heat_rate"]
    assert run.settled


def test_exception_in_on_pass_ends_the_search():
    class Stop(Exception):
        pass

    seen = []

    def on_pass(found):
        seen.append(found.number)
        raise Stop

    with pytest.raises(Stop):
        heatbal.optimize(heatbal.load(SEVEN), on_pass=on_pass)
    assert seen == [1]


@pytest.mark.parametrize("example, sweeps, optimize, columns", [
    pytest.param(SEVEN, ["heater.3.ttd=-2:6:5"], False, [], id="one-key"),
    # Steps of a third are not exact in single precision: the keys sweep in double.
    pytest.param(IDEAL, ["condenser.pressure=0.05:0.15:4", "boiler.temperature=560:600:3"],
                 False, [], id="grid-si"),
    # A drain cooler approach the heater cannot hold fails its cases with the program's error.
    pytest.param(SEVEN, ["heater.1.dca=10:400:3"], False, ["total.condenser_duty"],
                 id="failing-cases"),
    # Each case searched: its passes, whether it settled and the kept shell pressures.
    pytest.param(SEVEN, ["heater.3.ttd=0:4:3"], True,
                 ["stream.hot_reheat.temperature", "section.8.power"], id="optimized"),
    pytest.param(IDEAL, ["boiler.temperature=560:600:2", "heater.1.ttd=-2:2:2"], True,
                 ["heater.1.dca", "total.condenser_duty"], id="optimized-grid-si"),
])
def test_sweep_is_the_programs_csv(binary, example, sweeps, optimize, columns):
    arguments = ["--report", example] + (["--optimize"] if optimize else [])
    if columns:
        arguments += ["--columns", ",".join(columns)]
    grid = {}
    for sweep in sweeps:
        arguments += ["--sweep", sweep]
        key, span = sweep.split("=")
        start, stop, count = span.split(":")
        grid[key] = heatbal.key_steps(float(start), float(stop), int(count))
    expected = _program_rows(binary, *arguments)
    rows = heatbal.sweep(heatbal.load(example), grid, optimize=optimize, jobs=3,
                         columns=columns)
    pd.testing.assert_frame_equal(rows, expected, check_dtype=False, check_exact=True)
    assert list(rows.columns[1:1 + len(grid)]) == list(grid)
    assert list(rows.columns[-1 - len(columns):-1]) == columns
    assert ("passes" in rows) == optimize


def test_sweep_row_is_the_single_run_with_the_key_set():
    plant = heatbal.load(IDEAL)
    values = heatbal.key_steps(0.05, 0.15, 4)
    rows = heatbal.sweep(plant, {"condenser.pressure": values})
    for value, row in zip(values, rows.itertuples()):
        single = heatbal.calculate(plant.set("condenser.pressure", float(value))).totals
        assert (row.gross_heat_rate, row.net_output, row.thermal_efficiency) == (
            single["gross_heat_rate"], single["net_output"], single["thermal_efficiency"])


def test_sweep_starts_from_the_plants_settings(binary):
    plant = heatbal.load(SEVEN).set("boiler.temperature", 990)
    expected = _program_rows(binary, "--report", SEVEN, "--set", "boiler.temperature=990",
                             "--sweep", "heater.1.ttd=0:4:3")
    rows = heatbal.sweep(plant, {"heater.1.ttd": [0, 2, 4]})
    pd.testing.assert_frame_equal(rows, expected, check_dtype=False, check_exact=True)


def test_optimized_case_is_the_single_runs_search():
    plant = heatbal.load(IDEAL).set("boiler.temperature", 580)
    row = heatbal.sweep(plant, {"heater.1.ttd": [1.5]}, optimize=True).iloc[0]
    run = heatbal.optimize(plant.set("heater.1.ttd", 1.5))
    assert (row["passes"], row["settled"]) == (run.passes, run.settled)
    assert row["gross_heat_rate"] == run.final.totals["gross_heat_rate"]
    assert [row[f"heater_{k}_pressure"] for k in (1, 2)] == run.final.heaters["pressure"].tolist()


@pytest.mark.parametrize("optimize", [False, True])
def test_cases_are_the_programs_case_file_rows(binary, tmp_path, optimize):
    # A named case, one keeping every value, one the cycle cannot calculate, a cell that is
    # no number, and a row without a name.
    table = pd.DataFrame({"case": ["base", "hot", "bad", None],
                          "heater.1.dca": [np.nan, 200, "x", np.nan],
                          "heater.3.ttd": [np.nan, np.nan, 3, 4.5]})
    case_file = tmp_path / "cases.csv"
    case_file.write_text("case,heater.1.dca,heater.3.ttd\nbase,,\nhot,200,\nbad,x,3\n,,4.5\n")
    expected = _program_rows(binary, "--report", SEVEN, "--cases", str(case_file),
                             *(["--optimize"] if optimize else []))
    rows = heatbal.cases(heatbal.load(SEVEN), table, optimize=optimize)
    pd.testing.assert_frame_equal(rows, expected, check_dtype=False, check_exact=True)
    assert rows["case"].tolist() == ["base", "hot", "bad", "4"]
    assert "HP heater 1" in rows["error"][1] and "not a number" in rows["error"][2]


@pytest.mark.parametrize("optimize", [False, True])
def test_dask_sweep_equals_the_local_one(optimize):
    pytest.importorskip("dask.dataframe")
    import heatbal.dask

    plant = heatbal.load(SEVEN)
    grid = {"heater.3.ttd": heatbal.key_steps(-2, 6, 5), "boiler.temperature": [990, 1000]}
    rows = heatbal.dask.sweep(plant, grid, partitions=3, optimize=optimize)
    assert rows.npartitions == 3
    computed = rows.compute(scheduler="threads")
    pd.testing.assert_frame_equal(computed, heatbal.sweep(plant, grid, optimize=optimize),
                                  check_exact=True)
    assert list(rows.dtypes.index) == list(computed.columns)


@pytest.mark.parametrize("key", [
    pytest.param("boiler.colour", id="unknown-key"),
    pytest.param("title", id="key-taking-no-number"),
])
def test_refused_study_keys_are_the_programs_messages(binary, key):
    done = run_program(binary, "--report", SEVEN, "--sweep", f"{key}=1:2:2", check=False)
    assert done.returncode == 2
    plant = heatbal.load(SEVEN)
    for study in (lambda: heatbal.sweep(plant, {key: [1.0, 2.0]}),
                  lambda: heatbal.cases(plant, pd.DataFrame({key: [1.0]}))):
        with pytest.raises(heatbal.UsageError) as raised:
            study()
        assert f"--sweep: {raised.value}" in done.stderr.decode()


@pytest.mark.parametrize("call, error", [
    pytest.param(lambda p: heatbal.sweep(p, {"heater.3.ttd": [2.0, float("nan")]}),
                 heatbal.UsageError, id="sweep-value-not-finite"),
    pytest.param(lambda p: heatbal.sweep(p, {"heater.3.ttd": []}), heatbal.UsageError,
                 id="sweep-key-without-values"),
    pytest.param(lambda p: heatbal.sweep(p, {3: [2.0]}), heatbal.UsageError,
                 id="sweep-by-field-number"),
    pytest.param(lambda p: heatbal.cases(p, pd.DataFrame({"case": ["a"]})), heatbal.UsageError,
                 id="case-table-without-keys"),
    pytest.param(lambda p: heatbal.sweep(p, {"heater.3.ttd": [2.0]}, steam="fits"),
                 heatbal.UsageError, id="sweep-with-the-fits"),
    pytest.param(lambda p: heatbal.key_steps(1, 2, 1), heatbal.UsageError, id="one-step"),
    pytest.param(lambda p: heatbal.calculate(p).diagram("gif"), heatbal.UsageError,
                 id="diagram-format"),
    pytest.param(lambda p: heatbal.calculate(p).chart("ts", units="metric"),
                 heatbal.UsageError, id="chart-units"),
    pytest.param(lambda p: heatbal.calculate(p).chart("pv"), heatbal.UsageError,
                 id="chart-kind"),
    pytest.param(lambda p: heatbal.optimize(p, steam="fits"), heatbal.UsageError,
                 id="optimize-with-the-fits"),
    pytest.param(lambda p: heatbal.sweep(p, {"heater.3.ttd": [2.0]}, columns="stream.nowhere"),
                 heatbal.UsageError, id="unknown-column"),
    pytest.param(lambda p: heatbal.cases(p, pd.DataFrame({"heater.3.ttd": [2.0]}),
                                         columns=["total.net_output", "total.net_output"]),
                 heatbal.UsageError, id="column-named-twice"),
])
def test_refused_requests(call, error):
    with pytest.raises(error):
        call(heatbal.load(SEVEN))


def test_screen_file_is_not_swept_by_key(sample):
    with pytest.raises(heatbal.UsageError):
        heatbal.sweep(heatbal.load(sample), {"heater.3.ttd": [2.0]})
