#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian 12 machine. Installs
# nothing when everything is already there, so it also runs without a network.
# qemu-user runs the 32-bit tests on machines whose kernel does not run 32-bit programs.
# With the argument "windows" it also installs what the Windows builds
# (scripts/test-windows.sh) need: the MinGW-w64 cross compilers, zlib and GoogleTest's
# sources for them, and Wine; wine32 comes from the i386 architecture.
set -euo pipefail
packages=(build-essential cmake zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
          gcc-multilib g++-multilib lib32z1-dev qemu-user clang libclang-rt-14-dev
          libpng-dev)
windows=no
if [ "${1:-}" = windows ]; then
  windows=yes
  packages+=(ccache mingw-w64 libz-mingw-w64-dev googletest wine wine64 wine32:i386)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  if [ "$windows" = yes ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
