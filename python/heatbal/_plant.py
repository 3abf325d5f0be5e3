"""Plants: loading a plant's file and changing its fields."""

from __future__ import annotations

import os
from numbers import Integral, Real
import tomllib
from typing import Any, Callable, Dict, Union

from . import _core
from .errors import UsageError

PathLike = Union[str, "os.PathLike[str]"]


class Plant:
    """A plant as loaded from its file, with any settings made since. A plant never changes:
    :meth:`set` gives a new one.

    A plant pickles with its file's contents, so a worker process on another machine
    calculates it without the file.
    """

    def __init__(self, core: _core.CorePlant) -> None:
        self._core = core

    @property
    def file(self) -> str:
        """The file the plant was loaded from, as it was named to :func:`load`."""
        return self._core.file

    @property
    def is_plant_file(self) -> bool:
        """True for a plant file (TOML), False for a screen file."""
        return self._core.is_plant_file

    @property
    def title(self) -> str:
        """A plant file's title; empty for a screen file."""
        return self._core.title

    @property
    def fields(self) -> Dict[Union[int, str], Any]:
        """The plant's data after the settings.

        For a screen file, the field values by field number (1 to the form's field count):
        fields 1 to 20 are the plant data, in the units the screen form names (psia, F, inHg,
        lb/h, fractions), each the single-precision number the program calculates with.

        For a plant file, every value by its dotted key as :meth:`set` takes it
        ("boiler.pressure", "heater.2.ttd"), every default written out, in the file's units.
        """
        if self.is_plant_file:
            return _dotted(tomllib.loads(self.to_toml()))
        return {number: value for number, value in enumerate(self._core.field_values, start=1)}

    @property
    def settings(self) -> list[tuple[Union[int, str], str]]:
        """The settings made since loading, in order, as ``--set`` takes them: (field, value
        text) for a screen file, (dotted key, value text) for a plant file."""
        if self.is_plant_file:
            return list(self._core.key_settings)
        return list(self._core.settings)

    def set(self, key: Union[int, str], value: Union[Real, str, bool]) -> "Plant":
        """A new plant with one value changed, as ``--set KEY=VALUE`` changes it.

        Args:
            key: for a screen file, the field number (1 to the form's field count); for a
                plant file, a dotted key ("heater.3.ttd", "boiler.temperature").
            value: the new value, a number (or its text as the command line takes it). A screen
                file's field is rounded to single precision as the screen editor reads it back.

        Raises:
            UsageError: the screen file's form has no such field, the value is no finite
                number, or the key is of the other kind of file.
            PlantFileError: the plant file does not take the key or the value.
            RunTimeError: a screen file's value lies beyond the single-precision range.
        """
        if self.is_plant_file:
            if not isinstance(key, str):
                raise UsageError(f"{self.file} is a plant file: its settings name dotted keys "
                                 f"(heater.3.ttd), not {key!r}")
            return Plant(self._core.with_key_setting(key, _value_text(value, keyed=True)))
        if isinstance(key, bool) or not isinstance(key, Integral):
            if isinstance(key, str) and "." in key:
                raise UsageError(f"{self.file} is a screen file: its fields are set by number "
                                 f"(1 to 20), not by a dotted key such as '{key}'")
            raise UsageError(f"a screen file's field is set by its number, not {key!r}")
        return Plant(self._core.with_setting(int(key), _value_text(value)))

    def to_toml(self) -> str:
        """The plant as a plant file, as ``--export-plant`` writes it: a screen file's classic
        plant with every constant written out and each value commented with its field (it
        calculates, to the bit, what ``steam="if97"`` gives), or a plant file with its
        settings and every default written out.

        Raises:
            CycleError: a screen file's field is not a finite number.
        """
        return self._core.plant_file_text()

    def __reduce__(self) -> tuple[Callable[..., "Plant"], tuple[str, bytes, list[Any]]]:
        return (_plant_from_contents, (self.file, self._core.bytes, self.settings))

    def __repr__(self) -> str:
        changed = "".join(f", {field}={text}" for field, text in self.settings)
        return f"<heatbal.Plant {self.file!r}{changed}>"


def _dotted(table: Dict[str, Any], prefix: str = "") -> Dict[str, Any]:
    """The values of a TOML document by dotted key; an array of tables numbers its entries
    from 1, as a plant file's settings do."""
    values: Dict[str, Any] = {}
    for key, value in table.items():
        name = prefix + key
        if isinstance(value, dict):
            values.update(_dotted(value, name + "."))
        elif isinstance(value, list) and value and all(isinstance(v, dict) for v in value):
            for number, entry in enumerate(value, start=1):
                values.update(_dotted(entry, f"{name}.{number}."))
        else:
            values[name] = value
    return values


def _value_text(value: Union[Real, str, bool], keyed: bool = False) -> str:
    if isinstance(value, str):
        return value
    if isinstance(value, bool):
        if keyed:
            return "true" if value else "false"
        raise UsageError(f"a field takes a number, not {value!r}")
    if not isinstance(value, Real):
        raise UsageError(f"a setting takes a number, not {value!r}")
    if isinstance(value, Integral):
        return str(int(value))
    return repr(float(value))


def _plant_from_contents(file: str, contents: bytes,
                         settings: list[tuple[Union[int, str], str]]) -> Plant:
    core = _core.CorePlant.from_bytes(file, contents)
    for key, text in settings:
        core = core.with_key_setting(key, text) if isinstance(key, str) else \
            core.with_setting(key, text)
    return Plant(core)


def load(path: PathLike) -> Plant:
    """Loads a plant from its file: a plant file (a name ending in ``.toml``) or a screen file
    (``hb.scr``), each as the program reads it.

    Raises:
        RunTimeError: a screen file cannot be read or its form cannot hold it ("File not found
            in module FORM ...").
        PlantFileError: a plant file cannot be read or holds a key or value it does not take.
    """
    return Plant(_core.CorePlant.load(os.fspath(path)))
