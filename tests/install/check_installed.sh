#!/usr/bin/env bash
# Checks an installation of Tree Levels as a user meets it.
#   check_installed.sh BUILD           installs BUILD into a temporary prefix and checks that
#   check_installed.sh BUILD PREFIX    checks the installation under PREFIX (an unpacked package's usr/)
# BUILD also gives the probe plugin that looks inside the running window.
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -ge 2 ]; then
  prefix=$(realpath "$2")
else
  prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" >/dev/null
fi
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# What the prefix holds, to show afterwards that running the programs wrote nothing there.
snapshot() { find "$prefix" -printf '%P %y %s %m %T@\n' | sort; }
snapshot >"$work/before"

echo "== validators"
desktop-file-validate "$prefix/share/applications/treelevels.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml || fail "AppStream metadata"
for page in "$prefix"/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/treelevels.png
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$icon" | xargs)" = "$size $size" ] || fail "icon $icon"
done

echo "== treelevels-solve through the bin link"
program_dir=$prefix/lib/treelevels
expected=$'8 3 10 1 6 14 4 7 13 \nnot complete\n9 2 4 7 6 \nduplicate node'
answers=$(cd "$work" && PATH="$prefix/bin:$PATH" treelevels-solve --no-time "$program_dir/Data/TreeO.txt") ||
  fail "treelevels-solve exit code"
[ "$answers" = "$expected" ] || fail "answers: $answers"
# The manual page keeps up with the options the program takes.
page=$(MANWIDTH=200 man -l "$prefix/share/man/man1/treelevels-solve.1.gz" 2>/dev/null)
for option in $("$prefix/bin/treelevels-solve" --help | grep -oE -- '--[a-z-]+' | sort -u); do
  grep -qF -- "$option" <<<"$page" || fail "treelevels-solve(1) lacks $option"
done

echo "== treelevels offscreen with a private home"
home=$work/home
user_dir=$home/.local/share/Morvek/treelevels
mkdir -p "$user_dir" "$work/run" && chmod 700 "$work/run"
# An existing per-user folder: no first-run dialog, no update check.
printf '[Global Options]\nAutomaticallyCheckForUpdate=0\n' >"$user_dir/treelevels.ini"
status=0
(cd "$work" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$home" \
  XDG_RUNTIME_DIR="$work/run" TMPDIR="$work" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
  QT_PLUGIN_PATH="$build/probe" QT_QPA_GENERIC_PLUGINS=treelevelsprobe TL_PROBE_REPORT="$work/report" \
  timeout 60 "$prefix/bin/treelevels" -Log=Debug) || status=$?
[ "$status" = 0 ] || fail "treelevels exit code $status"
report=$(cat "$work/report" 2>/dev/null || true)
real_program_dir=$(realpath "$program_dir")
grep -qx "dialog=$real_program_dir/Data/TreeO.txt" <<<"$report" || fail "open dialog's file: $report"
grep -qx "icon=set" <<<"$report" || fail "window icon: $report"
log=$user_dir/Log/treelevels.log
for read in Graphics/Form.png Data/TreeO.txt; do
  grep -q "	D	Reading .* from $real_program_dir/$read" "$log" || fail "the log shows no read of $read"
done
! grep -qP '\t[WEF]\t' "$log" || fail "warnings or errors in the log: $(grep -P '\t[WEF]\t' "$log")"
[ "$(grep -c '^[0-9]' "$user_dir/Time.txt")" = 4 ] || fail "Time.txt: $(cat "$user_dir/Time.txt")"

snapshot >"$work/after"
diff "$work/before" "$work/after" || fail "the programs wrote under $prefix"

[ "$failures" = 0 ] || exit 1
echo "installation under $prefix checked"
