"""Plants: loading a plant's file and changing its fields."""

from __future__ import annotations

import os
from numbers import Integral, Real
from typing import Callable, Dict, Union

from . import _core
from .errors import UnsupportedError, UsageError

PathLike = Union[str, "os.PathLike[str]"]


class Plant:
    """A plant as loaded from its file, with any fields set since. A plant never changes:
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
    def fields(self) -> Dict[int, float]:
        """The field values by field number (1 to the form's field count), after the settings.

        Fields 1 to 20 are the plant data, in the units the screen form names (psia, F, inHg,
        lb/h, fractions); each value is the single-precision number the program calculates
        with.
        """
        return {number: value for number, value in enumerate(self._core.field_values, start=1)}

    @property
    def settings(self) -> list[tuple[int, str]]:
        """The settings made since loading, in order: (field, value text) as ``--set`` takes
        them."""
        return list(self._core.settings)

    def set(self, key: Union[int, str], value: Union[Real, str]) -> "Plant":
        """A new plant with one field changed, as ``--set KEY=VALUE`` changes it.

        Args:
            key: for a screen file, the field number (1 to the form's field count).
            value: the new value, a number (or its text as the command line takes it); it is
                rounded to single precision as the screen editor reads it back.

        Raises:
            UsageError: the form has no such field, or the value is not a finite number.
            RunTimeError: the value lies beyond the single-precision range.
        """
        if isinstance(key, bool) or not isinstance(key, Integral):
            if isinstance(key, str) and "." in key:
                raise UsageError(f"{self.file} is a screen file: its fields are set by number "
                                 f"(1 to 20), not by a dotted key such as '{key}'")
            raise UsageError(f"a screen file's field is set by its number, not {key!r}")
        return Plant(self._core.with_setting(int(key), _value_text(value)))

    def to_toml(self) -> str:
        """The plant as a plant file (TOML).

        Raises:
            UnsupportedError: this build reads and writes screen files only.
        """
        raise UnsupportedError("this build of heatbal has no plant files (TOML) yet; "
                               "it reads screen files only")

    def __reduce__(self) -> tuple[Callable[..., "Plant"], tuple[str, bytes, list[tuple[int, str]]]]:
        return (_plant_from_contents, (self.file, self._core.bytes, self.settings))

    def __repr__(self) -> str:
        changed = "".join(f", {field}={text}" for field, text in self.settings)
        return f"<heatbal.Plant {self.file!r}{changed}>"


def _value_text(value: Union[Real, str]) -> str:
    if isinstance(value, str):
        return value
    if isinstance(value, bool) or not isinstance(value, Real):
        raise UsageError(f"a field takes a number, not {value!r}")
    if isinstance(value, Integral):
        return str(int(value))
    return repr(float(value))


def _plant_from_contents(file: str, contents: bytes, settings: list[tuple[int, str]]) -> Plant:
    core = _core.CorePlant.from_bytes(file, contents)
    for field, text in settings:
        core = core.with_setting(field, text)
    return Plant(core)


def _load_screen_file(path: str) -> Plant:
    return Plant(_core.CorePlant.load(path))


def _load_plant_file(path: str) -> Plant:
    raise UnsupportedError(f"{path}: this build of heatbal has no plant files (TOML) yet; "
                           "it reads screen files only")


# The loader of each kind of file, by its extension; any other file is a screen file.
_LOADERS: Dict[str, Callable[[str], Plant]] = {".toml": _load_plant_file}


def load(path: PathLike) -> Plant:
    """Loads a plant from its file: a screen file (``hb.scr``) as the program reads it.

    Raises:
        RunTimeError: the file cannot be read or its form cannot hold it ("File not found in
            module FORM ...").
        UnsupportedError: a plant file (``.toml``), which this build does not read yet.
    """
    name = os.fspath(path)
    loader = _LOADERS.get(os.path.splitext(name)[1].lower(), _load_screen_file)
    return loader(name)
