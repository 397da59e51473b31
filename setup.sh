#!/usr/bin/env bash
# Set-up, build and run in one step on a fresh Debian machine.
#   bash setup.sh run    build (Release) and start ROOTWEAVE on the SAMPLE data set in ./data
#   bash setup.sh test   build twice (normal, and with AddressSanitizer + UBSan) and run every test
#   bash setup.sh bench  build (Release) and run the benchmarks
#   bash setup.sh deb    build (Release) the Debian package build-deb/rootweave_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

packages=(g++ cmake make pkg-config libncurses-dev libzip-dev libicu-dev libgtest-dev libgmock-dev libbenchmark-dev tmux locales netpbm
          libcairo2-dev libpango1.0-dev libpaper-dev fonts-dejavu-core)
# What the Debian package is made with: dpkg-shlibdeps computes its Depends
# from the libraries the programs link, and CPack finds them with file.
deb_packages=(dpkg-dev file)
# Only the tests need a second genealogy program, as a GEDCOM peer, unzip
# to open kinport's backups, the tools that check the man pages and the
# package, and the PDF readers that read printouts back as a user's tools
# would; Graphviz's dot, the yardstick the descendant chart's layout was
# measured against.
test_packages=(gramps python3-vobject unzip man-db mandoc lintian poppler-utils qpdf graphviz "${deb_packages[@]}")

install_missing() {  # extra packages...
  local missing=()
  for p in "${packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {  # dir, target ("all" for everything), extra cmake args...
  local dir=$1 target=$2; shift 2
  cmake -S "$top" -B "$dir" "$@"
  cmake --build "$dir" -j "$jobs" --target "$target"
}

# The data folder is the user's: copy the SAMPLE set and configuration in
# only where a file of that name is not there yet.
prepare_data() {
  mkdir -p "$top/data"
  # No KINCFG.DAT: a folder without one is a first run, so the first start
  # offers the instructions and the setup screen, as a new user meets them.
  for f in "$top"/share/SAMPLE.* "$top"/share/INSTRUCT.DOC "$top"/share/*.PCX; do
    [ -e "$f" ] || continue
    [ -e "$top/data/$(basename "$f")" ] || cp "$f" "$top/data/"
  done
}

case "${1:-}" in
  run)
    install_missing
    # Only the programs: the tests and benchmarks wait for `test` and `bench`.
    build "$top/build" programs -DCMAKE_BUILD_TYPE=Release
    prepare_data
    cd "$top/data"
    exec "$top/build/bin/rootweave"
    ;;
  test)
    install_missing "${test_packages[@]}"
    export LANG=C.UTF-8 LC_ALL=C.UTF-8
    build "$top/build" all -DCMAKE_BUILD_TYPE=RelWithDebInfo
    (cd "$top/build" && ctest --output-on-failure -j "$jobs" --timeout 600)
    build "$top/build-san" all -DCMAKE_BUILD_TYPE=Debug -DROOTWEAVE_SANITIZE=ON -DROOTWEAVE_BENCH=OFF
    (cd "$top/build-san" && ctest --output-on-failure -j "$jobs" --timeout 900)
    ;;
  bench)
    install_missing
    build "$top/build" all -DCMAKE_BUILD_TYPE=Release
    for b in "$top"/build/bin/*Bench; do
      [ -x "$b" ] || continue
      echo "== $(basename "$b")"
      "$b" "${@:2}"
    done
    ;;
  deb)
    install_missing "${deb_packages[@]}"
    # A build of its own: the package holds only what is installed, and no
    # test or benchmark needs to be built for it.
    build "$top/build-deb" all -DCMAKE_BUILD_TYPE=Release -DROOTWEAVE_TESTS=OFF -DROOTWEAVE_BENCH=OFF
    (cd "$top/build-deb" && cpack -G DEB)
    ;;
  *)
    echo "usage: bash setup.sh run | test | bench | deb" >&2
    exit 2
    ;;
esac
