"""Shared fixtures: the sample plant, and the program built beside the package."""

from __future__ import annotations

import os
import pathlib
import shutil
import subprocess

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("HEATBAL_SOURCE_DIR",
                                         pathlib.Path(__file__).resolve().parents[2]))


@pytest.fixture(scope="session")
def binary() -> str:
    """The heatbal program the package's results are compared with."""
    path = os.environ.get("HEATBAL_BINARY") or shutil.which("heatbal")
    if not path:
        pytest.skip("no heatbal program to compare with (set HEATBAL_BINARY)")
    return path


@pytest.fixture
def sample(tmp_path: pathlib.Path) -> str:
    """The sample screen file, copied where a test may change or remove it."""
    copy = tmp_path / "hb.scr"
    shutil.copyfile(SOURCE_DIR / "hb.scr", copy)
    return str(copy)


def run_program(binary: str, *arguments: str, check: bool = True) -> subprocess.CompletedProcess:
    """Runs the program; with `check`, it must succeed."""
    done = subprocess.run([binary, *arguments], capture_output=True, timeout=120)
    if check:
        assert done.returncode == 0, done.stderr.decode()
    return done
