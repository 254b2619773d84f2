#!/bin/bash
# The whole program, headless, on a fixture asset folder: it starts and logs, a second copy exits
# at once with 0, and a close request (the termination signal the desktop sends) ends the first
# with 0 after the game's teardown. A test-hook library given by path may rewrite the command line
# and hears of the quit.
# Usage: program_smoke_test.sh <program> <fixture assets folder> <test-hook library>
set -u
program=$1
fixture=$2
hook=$3
work=$(mktemp -d)
# Every copy started in the background is ended with the test, also when a check fails.
copies=()
trap 'for copy in "${copies[@]}"; do kill -KILL "$copy" 2>/dev/null; done; rm -rf "$work"' EXIT

# The program looks for its assets beside its own file.
mkdir -p "$work/bin" "$work/data" "$work/state" "$work/run"
cp "$program" "$work/bin/boutique"
ln -s "$fixture" "$work/bin/assets"
export XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/run"
log="$work/data/Northgale/Boutique Rush/logfile.txt"

fail() { echo "FAIL: $*"; [ -f "$log" ] && cat "$log"; exit 1; }
# A copy's signal handlers exist once its display is up. Copies that run beside the first get a
# data folder (and so a log) of their own, where this waits up to 30 s for the display line.
wait_for_display() {
    for _ in $(seq 600); do
        grep -q 'Device identifier' "$1/Northgale/Boutique Rush/logfile.txt" 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}

"$work/bin/boutique" &
first=$!
copies+=("$first")
for _ in $(seq 200); do
    grep -q 'version' "$log" 2>/dev/null && break
    sleep 0.05
done
grep -q 'Boutique Rush, version 1.0.0.0.' "$log" || fail "no start-up line in the log"
grep -q 'Setting "cheatmode" from settings.xml refused' "$log" || fail "the fixture's settings were not read"
for _ in $(seq 100); do
    grep -q 'Device identifier' "$log" 2>/dev/null && break
    sleep 0.05
done
grep -q 'Device identifier' "$log" || fail "no display was made"

start=$(date +%s)
timeout 20 "$work/bin/boutique"
second=$?
[ "$second" = 0 ] || fail "second copy exited with $second"
[ $(( $(date +%s) - start )) -le 10 ] || fail "second copy did not exit at once"
kill -0 $first 2>/dev/null || fail "first copy is gone"

timeout 20 "$work/bin/boutique" -wnd=1f
[ $? = 255 ] || fail "-wnd= did not end the run with -1"

# The hook is found only by its full path; a bare name is not searched for.
TEST_HOOK_LIBRARY=$(basename "$hook") timeout 20 "$work/bin/boutique"
[ $? = 0 ] || fail "a copy with a hook named without its path was not kept out"

# Through the hook the second copy gets --multiple and runs beside the first.
XDG_DATA_HOME="$work/data-hooked" HOOK_QUIT_FILE="$work/quit-mark" TEST_HOOK_LIBRARY="$hook" "$work/bin/boutique" &
hooked=$!
copies+=("$hooked")
wait_for_display "$work/data-hooked" || fail "the hooked copy made no display"
kill -0 $hooked 2>/dev/null || fail "the hooked copy did not keep running"
kill -TERM $hooked
wait $hooked
[ $? = 0 ] || fail "the hooked copy did not end with 0"
[ -f "$work/quit-mark" ] || fail "the hook was not told of the quit"

# A portal switch with no portal window to answer neither holds the game nor keeps it from closing.
XDG_DATA_HOME="$work/data-portal" timeout 40 "$work/bin/boutique" -msn --multiple &
portal=$!
copies+=("$portal")
wait_for_display "$work/data-portal" || fail "the -msn copy made no display"
kill -TERM $portal
wait $portal
[ $? = 0 ] || fail "a copy started with -msn did not end with 0 on a close request"

kill -TERM $first
wait $first
code=$?
[ "$code" = 0 ] || fail "first copy ended with $code after the close request"
# The termination signal quits through the game's teardown, which writes the session's record.
grep -q 'SessionData, ' "$log" || fail "no session record after the termination signal"
# A working directory that cannot be entered is reported in the log, which opens only after the
# switch was tried.
XDG_DATA_HOME="$work/data-lost" "$work/bin/boutique" -wd="$work/no such folder" &
lost=$!
copies+=("$lost")
wait_for_display "$work/data-lost" || fail "the copy with a missing working directory made no display"
log="$work/data-lost/Northgale/Boutique Rush/logfile.txt"
grep -q "Switching current directory to: $work/no such folder" "$log" || fail "the switch of directory was not logged"
grep -q "Cannot switch to $work/no such folder" "$log" || fail "the failed switch of directory was not logged"
kill -TERM $lost
wait $lost
[ $? = 0 ] || fail "the copy with a missing working directory did not end with 0"

echo "smoke test passed"
