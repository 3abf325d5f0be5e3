#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing heatbal need, when missing.
# With --fuzz it also installs clang and its fuzzer runtime.
set -euo pipefail

packages=(cmake g++ make libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev
          libcli11-dev nlohmann-json3-dev tmux libcairo2-dev libpango1.0-dev fonts-dejavu-core
          librsvg2-bin poppler-utils libcsv-dev parallel libpng-dev libtomlplusplus-dev libxlsxwriter-dev
          pkg-config dpkg-dev file python3 python3-jsonschema
          # The Python package (python/): its build, its tests, the notebook and the speed script.
          python3-dev python3-venv python3-pip python3-setuptools python3-wheel pybind11-dev
          python3-pybind11 python3-numpy python3-pandas python3-pytest python3-dask
          python3-distributed python3-nbconvert python3-ipykernel python3-matplotlib
          python3-iapws jupyter-nbconvert)
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}" >&2
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >&2
