"""The package's results are the program's: the JSON text, the report lines, the study rows
and the failures, compared with the command line's output for the same plant."""

from __future__ import annotations

import io
import json

import numpy as np
import pandas as pd
import pytest

import heatbal
from conftest import run_program

RUNS = [
    pytest.param("fits", False, id="fits"),
    pytest.param("fits", True, id="fits-optimized"),
    pytest.param("if97", False, id="if97"),
    pytest.param("if97", True, id="if97-optimized"),
]


def _options(steam: str, optimize: bool) -> list[str]:
    return (["--optimize"] if optimize else []) + ["--steam", steam]


def _run(plant: heatbal.Plant, steam: str, optimize: bool):
    return heatbal.optimize(plant, steam=steam) if optimize else heatbal.calculate(plant, steam)


@pytest.mark.parametrize("steam, optimize", RUNS)
def test_json_is_the_programs_text(binary, sample, steam, optimize):
    expected = run_program(binary, "--report", sample, "--json", *_options(steam, optimize))
    assert _run(heatbal.load(sample), steam, optimize).to_json() == expected.stdout.decode()


@pytest.mark.parametrize("steam, optimize", RUNS)
def test_report_is_the_programs_lines(binary, sample, steam, optimize):
    expected = run_program(binary, "--report", sample, *_options(steam, optimize))
    lines = _run(heatbal.load(sample), steam, optimize).report()
    assert "\n".join(lines) + "\n" == expected.stdout.decode()


def test_settings_are_the_programs_set_options(binary, sample):
    # A value that is not exact in single precision, and a heater taken out of service.
    plant = heatbal.load(sample).set(9, 2.3).set(17, 0)
    expected = run_program(binary, "--report", sample, "--set", "9=2.3", "--set", "17=0",
                           "--json", "--optimize")
    assert heatbal.optimize(plant).to_json() == expected.stdout.decode()
    assert json.loads(expected.stdout)["fields"][8] == pytest.approx(plant.fields[9], rel=1e-7)


def _program_rows(binary: str, *arguments: str) -> pd.DataFrame:
    done = run_program(binary, *arguments, "--format", "csv", check=False)
    return pd.read_csv(io.BytesIO(done.stdout), float_precision="round_trip")


@pytest.mark.parametrize("steam, optimize, sweeps, columns", [
    pytest.param("fits", False, ["9=0.5:4:41"], [], id="fits-one-field"),
    pytest.param("fits", True, ["9=1:3:3", "11=300:450:4"], [], id="fits-grid-optimized"),
    pytest.param("if97", False, ["2=1000:2000:5", "9=1:4:3"],
                 ["stream.exhaust.enthalpy", "heater.1.ttd"], id="if97-grid-columns"),
    # Condenser pressures of 0 fail: the rows carry the program's error.
    pytest.param("fits", False, ["9=0:1:3"], ["section.5.power"], id="failing-cases"),
])
def test_sweep_is_the_programs_csv(binary, sample, steam, optimize, sweeps, columns):
    arguments = ["--report", sample, "--steam", steam] + (["--optimize"] if optimize else [])
    if columns:
        arguments += ["--columns", ",".join(columns)]
    for sweep in sweeps:
        arguments += ["--sweep", sweep]
    expected = _program_rows(binary, *arguments)
    grid = {}
    for sweep in sweeps:
        field, span = sweep.split("=")
        start, stop, count = span.split(":")
        grid[int(field)] = heatbal.steps(float(start), float(stop), int(count))
    rows = heatbal.sweep(heatbal.load(sample), grid, steam=steam, optimize=optimize, jobs=3,
                         columns=columns)
    pd.testing.assert_frame_equal(rows, expected, check_dtype=False, check_exact=True)
    numbers = rows.drop(columns=[c for c in ("case", "passes", "settled", "error")
                                 if c in rows])
    assert all(dtype == "float64" for dtype in numbers.dtypes)


@pytest.mark.parametrize("steam, as_calculated", [
    # IAPWS-IF97's numbers are doubles: each is the single run's exactly.
    pytest.param("if97", np.float64, id="if97"),
    # The fits' are single precision, written as the shortest text of each.
    pytest.param("fits", np.float32, id="fits"),
])
def test_sweep_row_is_the_single_run(sample, steam, as_calculated):
    plant = heatbal.load(sample)
    values = heatbal.steps(1000, 2000, 7)
    rows = heatbal.sweep(plant, {2: values}, steam=steam)
    for value, row in zip(values, rows.itertuples()):
        single = heatbal.calculate(plant.set(2, float(value)), steam=steam).totals
        for column in ("generator_output", "gross_heat_rate", "boiler_heat_input"):
            assert as_calculated(getattr(row, column)) == as_calculated(single[column]), column


def test_failed_sweep_case_has_the_single_runs_report_line(sample):
    plant = heatbal.load(sample)
    rows = heatbal.sweep(plant, {9: [0.0, 1.5]})
    with pytest.raises(heatbal.RunTimeError) as raised:
        heatbal.calculate(plant.set(9, 0))
    # The error cell is the failure as the batch mode prints it: the report line without its
    # padding, then the cause.
    assert rows["error"][0] == " ".join(raised.value.report_line.split()) + ": " + raised.value.cause
    assert pd.isna(rows["gross_heat_rate"][0]) and pd.isna(rows["error"][1])


@pytest.mark.parametrize("steam", ["fits", "if97"])
def test_cases_are_the_programs_case_file_rows(binary, sample, tmp_path, steam):
    table = pd.DataFrame({"case": ["base", "NA", "wet"], 9: [1.5, 2.5, float("nan")],
                          "11": [380, 400, 360]})
    case_file = tmp_path / "cases.csv"
    case_file.write_text("case,9,11\nbase,1.5,380\nNA,2.5,400\nwet,,360\n")
    expected = run_program(binary, "--report", sample, "--cases", str(case_file), "--format",
                           "csv", "--optimize", "--steam", steam)
    expected_rows = pd.read_csv(io.BytesIO(expected.stdout), keep_default_na=False,
                                na_values=[""], dtype={"case": str}, float_precision="round_trip")
    rows = heatbal.cases(heatbal.load(sample), table, steam=steam, optimize=True)
    pd.testing.assert_frame_equal(rows, expected_rows, check_dtype=False, check_exact=True)
    assert rows["case"].tolist() == ["base", "NA", "wet"]


@pytest.mark.parametrize("field, value", [
    pytest.param(9, "0", id="condenser-pressure-0"),
    pytest.param(2, "0", id="boiler-pressure-0"),
    pytest.param(7, "0", id="turbine-efficiency-0"),
])
def test_run_time_error_carries_the_programs_failure(binary, sample, field, value):
    done = run_program(binary, "--report", sample, "--set", f"{field}={value}", "--json",
                       check=False)
    assert done.returncode == 1
    failure = json.loads(done.stderr.decode().splitlines()[-1])
    with pytest.raises(heatbal.RunTimeError) as raised:
        heatbal.calculate(heatbal.load(sample).set(field, value))
    error = raised.value
    assert error.report_line == failure["error"]
    assert f"in module {error.module}" in error.report_line
    assert error.report_line.endswith(f"at address {error.address}")
    assert error.cause == failure.get("cause", {}).get("text")
    assert error.field == failure.get("cause", {}).get("field")
    assert error.state == failure.get("cause", {}).get("state")
    # Standard error: the warnings, the message line, then the JSON object.
    message_line = done.stderr.decode().splitlines()[-2]
    assert message_line == f"heatbal: {sample}: {error}"


@pytest.mark.parametrize("steam, units, optimize", [
    ("fits", "us", False),
    ("if97", "si", False),
    # The final balance of a search is drawn with the search's stamp.
    ("fits", "si", True),
    ("if97", "us", True),
])
def test_diagram_is_the_programs_file(binary, sample, tmp_path, steam, units, optimize):
    picture = tmp_path / "diagram.png"
    run_program(binary, "--report", sample, "--steam", steam, "--diagram", str(picture),
                "--units", units, *(["--optimize"] if optimize else []))
    plant = heatbal.load(sample)
    balance = (heatbal.optimize(plant, steam=steam).final if optimize
               else heatbal.calculate(plant, steam=steam))
    assert balance.diagram("png", units=units) == picture.read_bytes()


@pytest.mark.parametrize("steam, kind, format, units", [
    ("fits", "ts", "svg", "us"),
    ("if97", "hs", "png", "si"),
])
def test_chart_is_the_programs_file(binary, sample, tmp_path, steam, kind, format, units):
    picture = tmp_path / f"chart.{format}"
    run_program(binary, "--report", sample, "--steam", steam, f"--{kind}-chart", str(picture),
                "--units", units)
    balance = heatbal.calculate(heatbal.load(sample), steam=steam)
    assert balance.chart(kind, format, units=units) == picture.read_bytes()
