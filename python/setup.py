"""Builds the extension module heatbal._core with the project's CMake build, so that the
package's core is the program's own (pip install --no-build-isolation .)."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent
SOURCE = HERE.parent


def project_version() -> str:
    text = (SOURCE / "CMakeLists.txt").read_text()
    return re.search(r"project\(heatbal VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    """Configures the project with only the Python module and builds it."""

    def build_extension(self, ext: Extension) -> None:
        build_dir = pathlib.Path(self.build_temp).resolve() / "cmake"
        jobs = os.environ.get("HEATBAL_BUILD_JOBS", "4")
        subprocess.check_call([
            "cmake", "-S", str(SOURCE), "-B", str(build_dir), "-DCMAKE_BUILD_TYPE=Release",
            "-DHEATBAL_BUILD_TESTS=OFF", "-DHEATBAL_BUILD_BENCH=OFF", "-DHEATBAL_BUILD_PYTHON=ON",
            f"-DPython3_EXECUTABLE={sys.executable}"])
        subprocess.check_call(["cmake", "--build", str(build_dir), "--target",
                               "heatbal_python_core", "-j", jobs])
        built = sorted((build_dir / "python" / "heatbal").glob("_core*.so"))
        if not built:
            raise RuntimeError(f"the build left no extension module in {build_dir}")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


setup(version=project_version(),
      ext_modules=[Extension("heatbal._core", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
