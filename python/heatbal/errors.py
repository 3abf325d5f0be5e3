"""The errors and warnings of the heatbal package.

Every error the package raises is a :class:`heatbal.Error`. A run-time error of the
calculation carries the program's own report line ("Overflow in module BALANCE  at address
0005:010D"), the module and the address, and what the calculation knew of its cause ("condenser
pressure (field 9) is 0"), as the command line prints them.
"""

from __future__ import annotations

from typing import Any, Optional, Tuple


class Error(Exception):
    """Base of every error of heatbal."""

    def __init__(self, message: str) -> None:
        super().__init__(message)
        self.message = message


class RunTimeError(Error):
    """A run-time error of the program: a failing operation of the calculation or of reading a
    screen file.

    Attributes:
        report_line: the error report's first line, "<message> in module <MODULE> at address
            ssss:oooo".
        module: the module the failure arose in, e.g. "BALANCE".
        address: the address "ssss:oooo" (module number, operation code).
        cause: the cause in the plant's terms, or None when none is known.
        field: the plant field the cause names (1 to 20), or None.
        state: the state point the cause names (1 to 25), or None.
    """

    def __init__(self, message: str, report_line: str = "", module: str = "",
                 address: str = "", cause: Optional[str] = None, field: Optional[int] = None,
                 state: Optional[int] = None) -> None:
        super().__init__(message)
        self.report_line = report_line
        self.module = module
        self.address = address
        self.cause = cause
        self.field = field
        self.state = state


class CycleError(Error):
    """The cycle could not be calculated with IAPWS-IF97 properties; the message names the
    field, state or section at fault (for a plant file, the key and its place in the file)."""


class UsageError(Error, ValueError):
    """A request the program refuses: a field the form does not have, a value that is not a
    number, an unknown property model or diagram format, a case table whose header makes no
    study."""


class PlantFileError(Error, ValueError):
    """A plant file, or a setting of one, that the reader refuses; the message names the file,
    the line and column and the key ("plant.toml:12:7: heater.2.ttd: ...") as the command line
    does."""


class CaseTableError(Error):
    """A case table that cannot be read as CSV."""


class UnsupportedError(Error, NotImplementedError):
    """Something heatbal cannot do yet: the optimizer, studies and diagrams of plant files."""


class PropertyError(Error, ValueError):
    """An IAPWS-IF97 property asked for a state outside the formulation's range (with
    ``errors="raise"``).

    Attributes:
        index: the index of the first such point in the (broadcast) input arrays.
    """

    def __init__(self, message: str, index: Tuple[int, ...] = ()) -> None:
        super().__init__(message)
        self.index = index


class PlausibilityWarning(UserWarning):
    """A plausibility rule over the plant data or the results does not hold (the command line's
    "warning:" lines)."""


class PropertyWarning(RuntimeWarning):
    """Some points of a vectorised IAPWS-IF97 function lie outside the formulation's range and
    are NaN in its result."""


def _from_core(kind: str, message: str, details: dict[str, Any]) -> Error:
    """The exception for a failure the extension module reports."""
    if kind == "run_time":
        return RunTimeError(message, report_line=details["report_line"],
                            module=details["module"], address=details["address"],
                            cause=details["cause"] or None, field=details["field"] or None,
                            state=details["state"] or None)
    if kind == "cycle":
        return CycleError(message)
    if kind == "usage":
        return UsageError(message)
    if kind == "plant_file":
        return PlantFileError(message)
    if kind == "input":
        return CaseTableError(message)
    if kind == "property":
        return PropertyError(message)
    if kind == "unsupported":
        return UnsupportedError(message)
    return Error(message)
