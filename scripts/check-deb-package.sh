#!/usr/bin/env bash
# Builds the Debian package from a configured and built release folder, extracts it into a
# temporary root and runs the extracted program on the sample plant.
#   scripts/check-deb-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^project(heatbal VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package="$build/heatbal_${version}_$(dpkg --print-architecture).deb"
[[ -f $package ]] || { echo "no package $package" >&2; exit 1; }

depends=$(dpkg-deb -f "$package" Depends)
for library in libc6 libstdc++6 libcairo2 libpango-1.0-0 libncurses6; do
  [[ $depends == *"$library"* ]] || { echo "Depends lacks $library: $depends" >&2; exit 1; }
done

dpkg-deb -x "$package" "$root"
for installed in usr/bin/heatbal usr/share/man/man1/heatbal.1 usr/share/doc/heatbal/README.md \
                 usr/share/bash-completion/completions/heatbal usr/include/heatbal/heatbal.hpp \
                 usr/lib/cmake/heatbal/heatbalConfig.cmake usr/lib/pkgconfig/heatbal.pc; do
  compgen -G "$root/$installed" >/dev/null || { echo "not in the package: $installed" >&2; exit 1; }
done
"$root/usr/bin/heatbal" --report hb.scr | grep -q "GROSS HEAT RATE" ||
  { echo "the packaged program did not report the sample plant" >&2; exit 1; }
echo "$(basename "$package"): $(dpkg-deb -f "$package" Installed-Size) KiB installed, runs"
