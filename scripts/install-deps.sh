#!/usr/bin/env bash
# Installs with apt-get whatever a fresh Debian 12 machine lacks to build,
# run and test Zorvane. Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  libsfml-dev libopenal-dev zlib1g-dev libfreetype-dev libpng-dev
  libgtest-dev libbenchmark-dev
  # Benchmark anchors only: the path finding, network, serialization and
  # terminal benchmarks link them.
  libtcod-dev libenet-dev nlohmann-json3-dev libncurses-dev
  clang libclang-rt-dev
  fonts-dejavu-core
  xvfb xauth xdotool imagemagick x11-utils libx11-dev
  # The replay test reads a recording.
  python3
  tmux
)
# Only the API reference needs Doxygen: `make docs` asks for it.
if [ "${1:-}" = "docs" ]; then
  packages+=(doxygen)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# A fresh machine may have empty package lists: update when an install fails.
if ! $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null 2>&1; then
  $sudo apt-get update -q >/dev/null
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi
