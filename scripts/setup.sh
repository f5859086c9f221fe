#!/usr/bin/env bash
# Gelvora set-up on Debian 12: installs what is missing, builds, installs the
# Python module gelvora for Debian's python3, then runs.
#
#   scripts/setup.sh run    build and start Gelvora on its default lattice
#   scripts/setup.sh test   build and run every test
#
# Environment: BUILD_DIR (default build), JOBS (default: number of cores),
# GELVORA_SKIP_INSTALL=1 to skip the package step.
set -euo pipefail

mode=${1:-}
case "$mode" in
  run|test) ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=${JOBS:-$(nproc)}

packages=(
  build-essential cmake ninja-build pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev libeigen3-dev
  libgmsh-dev libassimp-dev nlohmann-json3-dev
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-qpa-plugins qt6-tools-dev qt6-l10n-tools
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  xvfb xauth fonts-dejavu-core
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
  pybind11-dev python3-dev python3-numpy python3-pytest python3-matplotlib
  jupyter-nbconvert python3-ipykernel python3-nbclient
)

install_packages() {
  [[ ${GELVORA_SKIP_INSTALL:-0} == 1 ]] && return
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]} == 0)) && return
  local sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_all() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" -j "$jobs"
}

# The package gelvora into the first site folder of /usr/bin/python3 (Debian's
# /usr/local/lib/python3.X/dist-packages), so that `python3 -c "import gelvora"`
# works without PYTHONPATH.
install_module() {
  local sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" cmake --install "$build" --component python >/dev/null
  (cd / && /usr/bin/python3 -c "import gelvora") ||
    { echo "the installed module gelvora does not import" >&2; exit 1; }
}

install_packages
build_all
install_module

if [[ $mode == test ]]; then
  cd "$build"
  if [[ -z ${DISPLAY:-} ]]; then
    # Window tests need an X server; Xvfb provides one for the whole run.
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs"
  else
    ctest --output-on-failure -j "$jobs"
  fi
  exit
fi

# run
gui="$build/app/gelvora"
if [[ -x $gui ]]; then
  cd "$root/data"
  if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
    exec "$gui" "${@:2}"
  fi
  shot="$build/gelvora-screenshot.png"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$gui" --screenshot "$shot" "${@:2}"
  echo "No display here: Gelvora ran under Xvfb; its first frame is in $shot"
else
  "$build/tools/gelvora-sim" --lattice 4 4 4 --steps 10 "${@:2}"
fi
