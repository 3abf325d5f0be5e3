"""IAPWS-IF97 water and steam properties over numpy arrays, in SI units.

Pressure p [MPa], temperature T [K], enthalpy h [kJ/kg], entropy s [kJ/(kg K)], specific volume
v [m3/kg], isobaric heat capacity cp [kJ/(kg K)]. The arguments broadcast as numpy's do;
a scalar in gives a float out.

A point outside the formulation's range (273.15 K to 1073.15 K, 0 to 100 MPa; saturation up to
the critical point) is NaN in the result, with one :class:`heatbal.PropertyWarning` for the
call; with ``errors="raise"`` it raises :class:`heatbal.PropertyError` instead, and with
``errors="ignore"`` it is NaN without a warning. A NaN argument gives NaN quietly.
"""

from __future__ import annotations

import warnings
from typing import Optional, Union

import numpy as np
import numpy.typing as npt

from . import _core
from .errors import PropertyError, PropertyWarning, UsageError

ArrayLike = Union[float, npt.ArrayLike]
Result = Union[float, np.ndarray]

_ERRORS = ("warn", "raise", "ignore")


def _evaluate(name: str, a: ArrayLike, b: Optional[ArrayLike], errors: str) -> Result:
    if errors not in _ERRORS:
        raise UsageError(f'errors is "warn", "raise" or "ignore", not {errors!r}')
    if b is None:
        first = np.asarray(a, dtype=np.float64)
        shape = first.shape
        out, failed, first_failed, message = _core.if97_evaluate(
            name, np.ascontiguousarray(first).ravel(), None, errors == "raise")
    else:
        first, second = np.broadcast_arrays(np.asarray(a, dtype=np.float64),
                                            np.asarray(b, dtype=np.float64))
        shape = first.shape
        out, failed, first_failed, message = _core.if97_evaluate(
            name, np.ascontiguousarray(first).ravel(), np.ascontiguousarray(second).ravel(),
            errors == "raise")
    if failed:
        index = tuple(int(i) for i in np.unravel_index(first_failed, shape)) if shape else ()
        if errors == "raise":
            raise PropertyError(f"{name}: {message}", index=index)
        if errors == "warn":
            warnings.warn(f"{name}: {failed} of {out.size} points are outside IAPWS-IF97's "
                          f"range and are NaN; the first: {message}", PropertyWarning,
                          stacklevel=3)
    result = out.reshape(shape)
    return float(result) if result.ndim == 0 else result


def h_pt(p: ArrayLike, T: ArrayLike, errors: str = "warn") -> Result:
    """Specific enthalpy at pressure p [MPa] and temperature T [K] -> kJ/kg."""
    return _evaluate("h_pt", p, T, errors)


def s_pt(p: ArrayLike, T: ArrayLike, errors: str = "warn") -> Result:
    """Specific entropy at p [MPa], T [K] -> kJ/(kg K)."""
    return _evaluate("s_pt", p, T, errors)


def v_pt(p: ArrayLike, T: ArrayLike, errors: str = "warn") -> Result:
    """Specific volume at p [MPa], T [K] -> m3/kg."""
    return _evaluate("v_pt", p, T, errors)


def cp_pt(p: ArrayLike, T: ArrayLike, errors: str = "warn") -> Result:
    """Specific isobaric heat capacity at p [MPa], T [K] -> kJ/(kg K)."""
    return _evaluate("cp_pt", p, T, errors)


def t_ph(p: ArrayLike, h: ArrayLike, errors: str = "warn") -> Result:
    """Temperature at p [MPa] and specific enthalpy h [kJ/kg] -> K (the saturation
    temperature for wet steam)."""
    return _evaluate("t_ph", p, h, errors)


def t_ps(p: ArrayLike, s: ArrayLike, errors: str = "warn") -> Result:
    """Temperature at p [MPa] and specific entropy s [kJ/(kg K)] -> K (the saturation
    temperature for wet steam)."""
    return _evaluate("t_ps", p, s, errors)


def psat_t(T: ArrayLike, errors: str = "warn") -> Result:
    """Saturation pressure at T [K] -> MPa (273.15 K to the critical temperature)."""
    return _evaluate("psat_t", T, None, errors)


def tsat_p(p: ArrayLike, errors: str = "warn") -> Result:
    """Saturation temperature at p [MPa] -> K (611.2 Pa to the critical pressure)."""
    return _evaluate("tsat_p", p, None, errors)
