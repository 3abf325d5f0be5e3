"""Loading plants and setting their fields."""

from __future__ import annotations

import os
import pickle

import pytest

import heatbal


def test_set_gives_a_new_plant_and_keeps_the_old(sample):
    plant = heatbal.load(sample)
    wetter = plant.set(9, 2.5).set(11, 400)
    assert plant.fields[9] == 1.5 and plant.settings == []
    assert wetter.fields[9] == 2.5 and wetter.fields[11] == 400
    assert wetter.settings == [(9, "2.5"), (11, "400")]
    # The value is the single-precision one the program calculates with.
    assert plant.set(6, 0.87).fields[6] == pytest.approx(0.87, rel=1e-7)
    assert plant.set(6, 0.87).fields[6] != 0.87


@pytest.mark.parametrize("key, value, error", [
    pytest.param(0, 1.0, heatbal.UsageError, id="field-0"),
    pytest.param(21, 1.0, heatbal.UsageError, id="field-beyond-the-form"),
    pytest.param(101, 1.0, heatbal.UsageError, id="field-beyond-any-form"),
    pytest.param(True, 1.0, heatbal.UsageError, id="bool-key"),
    pytest.param("boiler.pressure", 1.0, heatbal.UsageError, id="dotted-key"),
    pytest.param(9, "wet", heatbal.UsageError, id="text-not-a-number"),
    pytest.param(9, float("inf"), heatbal.UsageError, id="infinity"),
    pytest.param(9, float("nan"), heatbal.UsageError, id="nan"),
    pytest.param(9, 1e39, heatbal.RunTimeError, id="beyond-single-precision"),
])
def test_set_refuses(sample, key, value, error):
    with pytest.raises(error):
        heatbal.load(sample).set(key, value)


def test_load_errors_are_the_programs(tmp_path):
    with pytest.raises(heatbal.RunTimeError) as missing:
        heatbal.load(tmp_path / "none.scr")
    assert missing.value.report_line.startswith("File not found in module FORM")
    assert missing.value.module == "FORM"
    empty = tmp_path / "empty.scr"
    empty.write_bytes(b"")
    with pytest.raises(heatbal.RunTimeError, match="Input past end of file"):
        heatbal.load(empty)


def test_form_without_the_plant_fields_is_refused_at_calculation(tmp_path):
    short = tmp_path / "short.scr"
    short.write_text("Rated output : 1000\nBoiler pressure : 1450\n")
    plant = heatbal.load(short)
    assert plant.fields == {1: 1000.0, 2: 1450.0}
    with pytest.raises(heatbal.UsageError, match="field 3 .* is missing from the form"):
        heatbal.calculate(plant)


def test_pickled_plant_needs_no_file(sample):
    plant = heatbal.load(sample).set(9, 2.0)
    expected = heatbal.calculate(plant).to_json()
    data = pickle.dumps(plant)
    os.remove(sample)
    copy = pickle.loads(data)
    assert copy.settings == plant.settings and copy.file == plant.file
    assert heatbal.calculate(copy).to_json() == expected
