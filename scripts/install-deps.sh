#!/usr/bin/env bash
# Installs the Debian packages the build, the data generator, the tests and
# the benchmarks need, when any is missing. Quiet when everything is there.
# The tests check the sources under clang, the fuzzing build's compiler.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libvorbis-dev libfreetype-dev libcurl4-openssl-dev
  zlib1g-dev libzopfli-dev libjpeg62-turbo-dev libcairo2-dev libnetcdf-dev gmt-gshhg-low
  fonts-dejavu-core fonts-liberation2
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libsdl2-mixer-dev
  xvfb xauth libgl1-mesa-dri
  clang
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Please install as root: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
