#!/usr/bin/env bash
# Installs Quilm into a temporary prefix and starts the installed program, offscreen, with
# HOME set to a temporary folder, against the installed logger simulator. Checks that it
# finds its shipped files in the prefix, identifies the logger, and keeps its settings in
# HOME's configuration folder, leaving the prefix as installed.
#
# Usage: installed-program.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quilm-install-test.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log" >&2
  fail "cmake --install"
}

for file in bin/quilm bin/quilm-sim share/quilm/local.ini share/quilm/lang/English.ini \
  share/quilm/lang/Deutsch.ini share/quilm/help/quilm-help.html \
  share/applications/quilm.desktop share/metainfo/org.example.quilm.metainfo.xml \
  share/icons/hicolor/scalable/apps/quilm.svg; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/quilm" ] && [ -x "$prefix/bin/quilm-sim" ] || fail "the programs cannot be run"

# Every file of the prefix with its size and time: nothing may change while the program runs.
snapshot() { (cd "$prefix" && find . -printf '%p %s %T@\n' | sort); }
snapshot >"$work/prefix.before"

# A clean environment: no XDG_CONFIG_HOME, nothing from the caller's session.
run_quilm() {
  local home=$1
  shift
  env -i PATH="/usr/bin:/bin" HOME="$home" QT_QPA_PLATFORM=offscreen "$@"
}

# --- where the installed program looks --------------------------------------------------
home=$work/home
mkdir -p "$home"
run_quilm "$home" "$prefix/bin/quilm" --paths >"$work/paths" 2>"$work/paths.log" ||
  fail "quilm --paths: $(cat "$work/paths.log")"
expect_line() {
  grep -qxF "$1" "$work/paths" || {
    cat "$work/paths" >&2
    fail "quilm --paths should say: $1"
  }
}
expect_line "layout: installed"
expect_line "data: $prefix/share/quilm"
expect_line "local.ini: $prefix/share/quilm/local.ini"
expect_line "help: $prefix/share/quilm/help/quilm-help.html"
expect_line "settings: $home/.config/Quilm"
expect_line "archive: $home/.local/share/Quilm/archive.sqlite"
# local.ini names no language: the desktop's locale chooses one of the shipped files.
language=$(sed -n 's/^ *Language File *= *\([^ ]*\).*/\1/p' "$prefix/share/quilm/local.ini")
[ -z "$language" ] || fail "the shipped local.ini names a language ($language)"
for language in lang/English.ini lang/Deutsch.ini; do
  [ -f "$prefix/share/quilm/$language" ] || fail "$language is not in the prefix"
done

# --- a run against the simulated logger ---------------------------------------------------
# Starts the simulator on link $1, then quilm with HOME $2 and further environment "$@";
# waits until the transcript shows the logger's identification reply.
identify_run() {
  local link=$1 run_home=$2
  shift 2
  "$prefix/bin/quilm-sim" --model KB13 --id INSTALLED --records 20 --fast --link "$link" \
    >"$work/sim.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    [ -e "$link" ] && break
    sleep 0.1
  done
  [ -e "$link" ] || fail "the simulator made no link"

  local transcript=$work/transcript.$RANDOM
  # exec: the process id kept is the program's own, so that cleaning up ends it.
  (cd "$work/cwd" && exec env -i PATH="/usr/bin:/bin" HOME="$run_home" \
    QT_QPA_PLATFORM=offscreen QUILM_TRANSCRIPT="$transcript" "$@" \
    "$prefix/bin/quilm" >"$work/quilm.log" 2>&1) &
  local quilm=$!
  pids+=($quilm)
  for _ in $(seq 300); do
    grep -qF 'COM1 < i INSTALLED KB13' "$transcript" 2>/dev/null && break
    kill -0 "$quilm" 2>/dev/null || break
    sleep 0.1
  done
  grep -qF 'COM1 < i INSTALLED KB13' "$transcript" 2>/dev/null || {
    cat "$work/quilm.log" "$transcript" >&2 2>/dev/null || true
    fail "the installed program did not identify the simulated logger"
  }
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
  rm -f "$transcript"
}

mkdir -p "$work/cwd"
identify_run "$work/logger1" "$home" QUILM_PORT1="$work/logger1"
[ -d "$home/.config/Quilm" ] || fail "no settings folder in HOME's configuration folder"
[ -z "$(ls -A "$work/cwd")" ] || fail "the program wrote into its working folder: $(ls -A "$work/cwd")"
# The settings folder, and the archive in the user's data folder.
[ -f "$home/.local/share/Quilm/archive.sqlite" ] || fail "no archive in HOME's data folder"
other=$(cd "$home" && find . -mindepth 1 ! -path './.config' ! -path './.config/Quilm' \
  ! -path './.config/Quilm/*' ! -path './.local' ! -path './.local/share' \
  ! -path './.local/share/Quilm' ! -path './.local/share/Quilm/*')
[ -z "$other" ] || fail "the program wrote outside its settings and data folders: $other"

# The port map in the user's Quilm.ini is the one the program reads.
printf '[Ports]\nCOM1 = %s\n' "$work/logger2" >"$home/.config/Quilm/Quilm.ini"
identify_run "$work/logger2" "$home"

snapshot >"$work/prefix.after"
diff -u "$work/prefix.before" "$work/prefix.after" >&2 || fail "the program changed the prefix"
echo "installed program: shipped files found in $prefix, logger identified, settings in HOME"
