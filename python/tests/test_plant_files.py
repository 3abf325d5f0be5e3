"""Plant files (TOML): loading, settings, the general cycle's balance and the export, each
compared with the command line's output for the same file."""

from __future__ import annotations

import json
import pickle

import pytest

import heatbal
from conftest import SOURCE_DIR, run_program

EXAMPLES = sorted(str(path) for path in (SOURCE_DIR / "examples").glob("*.toml"))


@pytest.fixture(params=EXAMPLES, ids=lambda path: path.rsplit("/", 1)[-1])
def example(request):
    return request.param


def test_examples_exist():
    assert len(EXAMPLES) >= 2


def test_json_and_report_are_the_programs(binary, example):
    balance = heatbal.calculate(heatbal.load(example))
    assert isinstance(balance, heatbal.PlantFileBalance)
    assert balance.to_json() == run_program(binary, "--report", example, "--json").stdout.decode()
    report = run_program(binary, "--report", example).stdout.decode()
    assert "\n".join(balance.report()) + "\n" == report


def test_tables_hold_the_documents_values(example):
    balance = heatbal.calculate(heatbal.load(example))
    document = json.loads(balance.to_json())
    assert balance.totals["gross_heat_rate"] == pytest.approx(
        document["totals"]["gross_heat_rate"], rel=1e-15)
    streams = balance.streams
    assert len(streams) == len(document["streams"])
    assert streams["name"].tolist() == [stream["name"] for stream in document["streams"]]
    assert len(balance.heaters) == len(document["heaters"])
    assert streams.attrs["units"]["pressure"] == balance.units["pressure"]
    # The expansions' shares add up to the generator output less the mechanical loss.
    assert balance.expansions["generator_power"].sum() >= balance.totals["generator_output"]
    assert balance.units["heat_rate"] in repr(balance)
    page = balance._repr_html_()
    assert "<table" in page and streams["name"][0] in page


def test_key_settings_are_the_programs(binary, example, tmp_path):
    loaded = heatbal.load(example)
    hotter = loaded.fields["boiler.temperature"] + 5  # in the file's own units
    plant = loaded.set("boiler.temperature", hotter).set("heater.1.ttd", 4.5)
    settings = [f"boiler.temperature={hotter!r}", "heater.1.ttd=4.5"]
    assert plant.settings == [tuple(text.split("=")) for text in settings]
    assert plant.fields["boiler.temperature"] == hotter
    assert plant.fields["heater.1.ttd"] == 4.5
    options = [word for text in settings for word in ("--set", text)]
    expected = run_program(binary, "--report", example, *options, "--json")
    assert heatbal.calculate(plant).to_json() == expected.stdout.decode()
    exported = tmp_path / "out.toml"
    run_program(binary, "--report", example, *options, "--export-plant", str(exported))
    assert plant.to_toml() == exported.read_text()


def test_screen_file_as_a_plant_file(binary, sample, tmp_path):
    plant = heatbal.load(sample).set(9, 2.0)
    exported = tmp_path / "classic.toml"
    run_program(binary, "--report", sample, "--set", "9=2", "--export-plant", str(exported))
    assert plant.to_toml() == exported.read_text()
    # The classic plant's file calculates, to the bit, the screen file's IF97 balance.
    classic = heatbal.calculate(heatbal.load(exported))
    assert classic.totals["gross_heat_rate"] == \
        heatbal.calculate(plant, steam="if97").totals["gross_heat_rate"]


@pytest.mark.parametrize("key, value", [
    pytest.param("boiler.colour", 2, id="unknown-key"),
    pytest.param("heater.9.ttd", 2, id="heater-beyond-the-file"),
    pytest.param("boiler.pressure", "high", id="not-a-number"),
])
def test_refused_settings_are_the_programs_messages(binary, key, value):
    example = EXAMPLES[0]
    done = run_program(binary, "--report", example, "--set", f"{key}={value}", check=False)
    with pytest.raises(heatbal.PlantFileError) as raised:
        heatbal.load(example).set(key, value)
    assert f"heatbal: {raised.value}" == done.stderr.decode().splitlines()[0]


def test_cycle_error_names_the_key_and_its_place(binary):
    example = str(SOURCE_DIR / "examples" / "seven-heaters.toml")
    done = run_program(binary, "--report", example, "--set", "heater.1.dca=200", check=False)
    with pytest.raises(heatbal.CycleError) as raised:
        heatbal.calculate(heatbal.load(example).set("heater.1.dca", 200))
    assert f"heatbal: {raised.value}" == done.stderr.decode().splitlines()[-1]
    assert "--set heater.1.dca" in str(raised.value)


def test_unreadable_and_broken_files(tmp_path):
    with pytest.raises(heatbal.PlantFileError, match="cannot read the file"):
        heatbal.load(tmp_path / "missing.toml")
    broken = tmp_path / "broken.toml"
    broken.write_text('title = "x"\n[boiler]\npressure = \n')
    with pytest.raises(heatbal.PlantFileError, match=r"broken\.toml:3"):
        heatbal.load(broken)


def test_what_plant_files_do_not_take(example, sample):
    plant = heatbal.load(example)
    with pytest.raises(heatbal.UsageError):
        heatbal.calculate(plant, steam="fits")
    with pytest.raises(heatbal.UsageError):
        plant.set(9, 1.0)
    with pytest.raises(heatbal.UsageError):
        heatbal.load(sample).set("boiler.pressure", 1.0)


def test_pickled_plant_file_needs_no_file(example, tmp_path):
    copy_path = tmp_path / "copy.toml"
    copy_path.write_bytes(open(example, "rb").read())
    plant = heatbal.load(copy_path).set("heater.1.ttd", 4.0)
    expected = heatbal.calculate(plant).to_json()
    data = pickle.dumps(plant)
    copy_path.unlink()
    assert heatbal.calculate(pickle.loads(data)).to_json() == expected
