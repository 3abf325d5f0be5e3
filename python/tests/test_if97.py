"""The vectorised IAPWS-IF97 functions: the release's verification values, the shared
reference grid, and the handling of states outside the formulation's range."""

from __future__ import annotations

import warnings

import numpy as np
import pandas as pd
import pytest

import heatbal
from heatbal import if97
from conftest import SOURCE_DIR

# Tables 5 and 15 of the release (regions 1 and 2): p [MPa], T [K], v, h, s, cp.
BASIC_POINTS = np.array([
    [3, 300, 1.002151680e-03, 1.153312730e+02, 3.922947920e-01, 4.173012180e+00],
    [80, 300, 9.711808940e-04, 1.841428280e+02, 3.685638520e-01, 4.010089870e+00],
    [3, 500, 1.202418000e-03, 9.755422390e+02, 2.580419120e+00, 4.655806820e+00],
    [0.0035, 300, 3.949138660e+01, 2.549911450e+03, 8.522389670e+00, 1.913001620e+00],
    [0.0035, 700, 9.230158980e+01, 3.335683750e+03, 1.017499960e+01, 2.081412740e+00],
    [30, 700, 5.429466190e-03, 2.631494740e+03, 5.175402980e+00, 1.035050920e+01],
])
# Table 33 (region 3): T [K], rho [kg/m3], the printed p [MPa], h, s, cp.
REGION3_POINTS = np.array([
    [650, 500, 2.558370180e+01, 1.863430190e+03, 4.054272730e+00, 1.389357170e+01],
    [650, 200, 2.229306430e+01, 2.375124010e+03, 4.854387920e+00, 4.465793420e+01],
    [750, 500, 7.830956390e+01, 2.258688450e+03, 4.469719060e+00, 6.341653590e+00],
])
PRINTED = 5e-9  # nine figures: half a unit of the last, relative


def test_verification_values_of_regions_1_and_2():
    p, T = BASIC_POINTS[:, 0], BASIC_POINTS[:, 1]
    for function, column in ((if97.v_pt, 2), (if97.h_pt, 3), (if97.s_pt, 4), (if97.cp_pt, 5)):
        np.testing.assert_allclose(function(p, T), BASIC_POINTS[:, column], rtol=PRINTED,
                                   err_msg=function.__name__)


def test_verification_values_of_region_3_at_their_pressure():
    # The printed pressure has nine figures; the density found from it is as close as that.
    T, rho, p = REGION3_POINTS[:, 0], REGION3_POINTS[:, 1], REGION3_POINTS[:, 2]
    np.testing.assert_allclose(if97.v_pt(p, T), 1 / rho, rtol=1e-7)
    np.testing.assert_allclose(if97.h_pt(p, T), REGION3_POINTS[:, 3], rtol=1e-7)


def test_verification_values_of_saturation():
    np.testing.assert_allclose(if97.psat_t([300, 500, 600]),
                               [3.536589410e-03, 2.638897760e+00, 1.234431460e+01], rtol=PRINTED)
    np.testing.assert_allclose(if97.tsat_p([0.1, 1, 10]),
                               [3.727559190e+02, 4.530356320e+02, 5.841494880e+02], rtol=PRINTED)


MPA_PER_PSI = 6.894757293168e-3
KJ_PER_KG_PER_BTU_PER_LB = 2.326
KJ_PER_KG_K_PER_BTU_PER_LB_R = 4.1868
M3_PER_KG_PER_FT3_PER_LB = 0.3048 ** 3 / 0.45359237


def _kelvin(fahrenheit):
    return (fahrenheit - 32) / 1.8 + 273.15


@pytest.fixture(scope="module")
def grid():
    return pd.read_csv(SOURCE_DIR / "tests" / "if97" / "data" / "grid.csv")


def test_shared_grid_single_phase(grid):
    points = grid[grid["kind"] == "pt"]
    p = points["p_psia"].to_numpy() * MPA_PER_PSI
    T = _kelvin(points["t_F"].to_numpy())
    # The grid has twelve figures.
    np.testing.assert_allclose(if97.h_pt(p, T) / KJ_PER_KG_PER_BTU_PER_LB, points["h_btu_lb"],
                               rtol=1e-9, atol=1e-9)
    np.testing.assert_allclose(if97.s_pt(p, T) / KJ_PER_KG_K_PER_BTU_PER_LB_R,
                               points["s_btu_lbR"], rtol=1e-9, atol=1e-9)
    np.testing.assert_allclose(if97.v_pt(p, T) / M3_PER_KG_PER_FT3_PER_LB, points["v_ft3_lb"],
                               rtol=1e-9)


def test_shared_grid_saturation(grid):
    points = grid[grid["kind"] == "sat"]
    p = points["p_psia"].to_numpy() * MPA_PER_PSI
    np.testing.assert_allclose(if97.tsat_p(p), _kelvin(points["t_F"].to_numpy()), rtol=1e-10)
    np.testing.assert_allclose(if97.psat_t(_kelvin(points["t_F"].to_numpy())), p, rtol=1e-9)


def test_backward_functions_invert_the_forward_ones():
    p = np.array([0.001, 0.1, 3, 16, 25, 80])[:, None]
    T = np.array([300.0, 450, 640, 900])[None, :]
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        np.testing.assert_allclose(if97.t_ph(p, if97.h_pt(p, T)), np.broadcast_to(T, (6, 4)),
                                   rtol=1e-9)
        np.testing.assert_allclose(if97.t_ps(p, if97.s_pt(p, T)), np.broadcast_to(T, (6, 4)),
                                   rtol=1e-9)
    # Wet steam at 0.1 MPa: the saturation temperature.
    assert if97.t_ph(0.1, 1500.0) == pytest.approx(if97.tsat_p(0.1), rel=1e-12)


def test_shapes_broadcast_and_scalars_stay_scalars():
    assert isinstance(if97.h_pt(1.0, 400.0), float)
    assert if97.h_pt([[1.0], [2.0]], [300.0, 400.0, 500.0]).shape == (2, 3)
    assert if97.tsat_p(np.array([], dtype=float)).shape == (0,)


OUT_OF_RANGE = [
    pytest.param(if97.h_pt, (200.0, 500.0), id="pressure-above-100-MPa"),
    pytest.param(if97.s_pt, (1.0, 200.0), id="temperature-below-273-K"),
    pytest.param(if97.tsat_p, (30.0,), id="saturation-above-critical"),
    pytest.param(if97.t_ph, (1.0, 1e5), id="enthalpy-beyond-range"),
]


@pytest.mark.parametrize("function, bad", OUT_OF_RANGE)
def test_out_of_range_is_nan_with_one_warning(function, bad):
    good = (1.0, 500.0)[:len(bad)] if function is not if97.t_ph else (1.0, 1000.0)
    arguments = [np.array([g, b, b]) for g, b in zip(good, bad)]
    with pytest.warns(heatbal.PropertyWarning, match="2 of 3 points") as caught:
        result = function(*arguments)
    assert len(caught) == 1
    assert np.isfinite(result[0]) and np.isnan(result[1:]).all()


@pytest.mark.parametrize("function, bad", OUT_OF_RANGE)
def test_out_of_range_raises_on_request(function, bad):
    arguments = [np.array([[b, b]]) for b in bad]
    with pytest.raises(heatbal.PropertyError) as raised:
        function(*arguments, errors="raise")
    assert raised.value.index == (0, 0)
    assert isinstance(raised.value, ValueError)


def test_nan_arguments_are_nan_quietly_and_bad_errors_mode_is_refused():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert np.isnan(if97.h_pt(float("nan"), 300.0))
        assert np.isnan(if97.h_pt([200.0], [300.0], errors="ignore")[0])
    with pytest.raises(heatbal.UsageError):
        if97.h_pt(1.0, 300.0, errors="coerce")
