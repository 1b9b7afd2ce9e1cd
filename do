#!/usr/bin/env bash
# The one entry script: ./do setup | build | run | screenshot | test | package | bench | sanitize [thread] | fuzz [seconds [target]] | format
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
JOBS=$(nproc)
# The test programs whose tests run several threads: ThreadSanitizer checks these, a program
# with ":filter" only the tests the filter names.
THREAD_TESTS=(test_shell "test_gfx:ColorTextTest.TheUpdateWorker*")

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  time ccache clang-format python3
  qt6-base-dev libpng-dev libjpeg62-turbo-dev libgif-dev zlib1g-dev
  fontconfig fonts-dejavu-core fonts-liberation2
  xvfb xauth openbox x11-utils
  desktop-file-utils xdg-utils appstream lintian dpkg-dev man-db
  libcurl4-openssl-dev ca-certificates libssl-dev
  libsdl2-dev libcanberra-dev sound-theme-freedesktop
  qt6-translations-l10n locales
)

setup() {
  local missing=() sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
  # The Czech tests and pictures take their regional formats (decimal comma, dates) from the C
  # library, which knows them only once the locale is made.
  if ! locale -a 2>/dev/null | grep -qix 'cs_CZ.utf8'; then
    echo "Making the locale cs_CZ.UTF-8"
    $sudo localedef -i cs_CZ -f UTF-8 cs_CZ.UTF-8
  fi
}

# configure DIR [cmake options...]
configure() {
  local dir=$1; shift
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  fi
}

build() {
  setup
  configure build
  cmake --build build -j "$JOBS"
}

run_tests() {
  local dir=$1
  ctest --test-dir "$dir" -j "$JOBS" --output-on-failure --timeout 600
}

case "${1:-}" in
  setup) setup ;;
  build) build ;;
  run)
    build
    exec build/treelevels
    ;;
  screenshot)
    build
    # A real X server with a window manager, so that each window is placed, framed and drawn as a
    # user would see it; every picture in English and, with the suffix -cs, in Czech (from the
    # Languages folder beside the program). Each run has settings of its own, so that a language
    # saved by one run does not win over the system language of the next.
    shot() { # shot SUFFIX PROGRAM OUTPUT...: an OUTPUT ending in .png is a file, any other a prefix
      local suffix=$1 program=$2 language=C.UTF-8 data out outputs=()
      shift 2
      [ -z "$suffix" ] || language=cs_CZ.UTF-8
      for out in "$@"; do
        if [[ $out == *.png ]]; then outputs+=("${out%.png}$suffix.png"); else outputs+=("$out$suffix"); fi
      done
      data=$(mktemp -d)
      LC_ALL=$language XDG_DATA_HOME="$data" \
        xvfb-run -a -s "-screen 0 1024x768x24" scripts/with_wm.sh "build/treelevels-$program" "${outputs[@]}" >/dev/null
      rm -rf "$data"
      echo "${outputs[@]}"
    }
    for suffix in "" -cs; do
      shot "$suffix" first-paint build/screenshot.png
      shot "$suffix" msgdlg-shots build/screenshot-msgdlg
      shot "$suffix" main-reports-shot build/screenshot-reports.png
      shot "$suffix" main-run-shots build/screenshot-run
      shot "$suffix" tree-picture-shots build/screenshot-tree
      shot "$suffix" sysinfo-window build/screenshot-sysinfo.png
      shot "$suffix" value-dialogs build/screenshot-value
      shot "$suffix" find-grid build/screenshot-find.png
      shot "$suffix" image-viewer build/screenshot-image.png
      shot "$suffix" sounds-shot build/screenshot-sounds.png
      shot "$suffix" splash-shot build/screenshot-splash.png
      shot "$suffix" about-shots build/screenshot-about
      shot "$suffix" menu-shots build/screenshot-menu-texture.png build/screenshot-menu-plain.png
      shot "$suffix" color-dialog build/screenshot-color.png
      shot "$suffix" options-shots build/screenshot-options-global.png build/screenshot-options-kinds.png
    done
    # The label gallery shows the drawing effects, not a window of the program.
    shot "" label-gallery build/screenshot-labels.png
    ;;
  test)
    build
    run_tests build
    ;;
  package)
    build
    rm -f build/treelevels_*.deb
    (cd build && cpack -G DEB >/dev/null)
    deb=$(echo build/treelevels_*.deb)
    echo "$deb"
    lintian --display-info "$deb"
    # The package as a user gets it: unpacked, run and validated like an installation.
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    dpkg-deb -x "$deb" "$root"
    tests/install/check_installed.sh build "$root/usr"
    ;;
  sanitize)
    setup
    if [ "${2:-}" = thread ]; then
      configure build-tsan -DCMAKE_BUILD_TYPE=Debug -DTL_SANITIZE_THREAD=ON
      cmake --build build-tsan -j "$JOBS" --target "${THREAD_TESTS[@]%%:*}"
      for t in "${THREAD_TESTS[@]}"; do
        filter=()
        [[ $t == *:* ]] && filter=(--gtest_filter="${t#*:}")
        TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build-tsan/tests/"${t%%:*}" "${filter[@]}"
      done
      exit 0
    fi
    configure build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTL_SANITIZE=ON
    cmake --build build-sanitize -j "$JOBS"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-sanitize
    ;;
  bench)
    setup
    configure build-bench -DCMAKE_BUILD_TYPE=Release -DTL_TESTS=OFF -DTL_BENCH=ON
    cmake --build build-bench -j "$JOBS"
    bench/run build-bench
    ;;
  fuzz)
    setup
    configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTL_TESTS=OFF -DTL_FUZZ=ON
    cmake --build build-fuzz -j "$JOBS"
    seconds=${2:-60}
    # The target as "handover" or "fuzz_handover".
    only=${3:-}
    only=${only#fuzz_}
    ran=0
    for target in build-fuzz/fuzz/fuzz_*; do
      name=$(basename "$target")
      [ -z "$only" ] || [ "$name" = "fuzz_$only" ] || continue
      ran=1
      corpus=build-fuzz/corpus/$name
      seeds=fuzz/seeds/${name#fuzz_}
      mkdir -p "$corpus"
      [ -d "$seeds" ] || seeds=""
      echo "== $name for ${seconds}s"
      if ! "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=build-fuzz/ \
          "$corpus" $seeds >build-fuzz/$name.log 2>&1; then
        tail -n 40 build-fuzz/$name.log
        echo "$name found a fault (build-fuzz/$name.log)"
        exit 1
      fi
      grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' build-fuzz/$name.log
    done
    if ((!ran)); then
      echo "no fuzz target fuzz_$only" >&2
      exit 2
    fi
    ;;
  format)
    setup
    # Only what this branch changed: untouched files keep their layout.
    base=$(git merge-base HEAD main 2>/dev/null || git rev-parse HEAD)
    mapfile -t changed < <({ git diff --name-only --diff-filter=d "$base"; git ls-files --others --exclude-standard; } |
      grep -E '\.(h|cpp)$' | sort -u)
    if ((${#changed[@]})); then
      clang-format -i "${changed[@]}"
      printf '%s\n' "${changed[@]}"
    fi
    ;;
  *)
    echo "usage: ./do setup | build | run | screenshot | test | package | bench | sanitize [thread] | fuzz [seconds [target]] | format" >&2
    exit 2
    ;;
esac
