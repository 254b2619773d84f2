#!/bin/sh
# Plays the whole game with the autopilot on several seeds at once (a Release build is much faster:
# `make release`), then prints, per day, the lowest and the highest money over the seeds and whether
# every seed won it, and those two per story day as the rows of tools/shopgen/StoryGoals.cpp.
# Fails when a seed's run fails.
#   tests/game/e2e/autopilot_seeds.sh [build folder] [seed ...]
# Defaults: build/release and the seeds 1 2 3 5 7 8 38 100 777 2027. Each seed's log is kept in
# the folder printed first.
set -u
build=${1:-build/release}
[ $# -gt 0 ] && shift
seeds=${*:-1 2 3 5 7 8 38 100 777 2027}
program=$(cd "$build" && pwd)/bin/test_game_e2e
logs=$(mktemp -d /tmp/autopilot_seeds.XXXXXX)
echo "logs in $logs"
for seed in $seeds; do
    (cd "$build" && AUTOPILOT_ALL=1 AUTOPILOT_SEED=$seed "$program" --gtest_filter='Autopilot.PlaysEvery*' \
        >"$logs/seed_$seed.log" 2>&1; echo $? >"$logs/seed_$seed.code") &
done
wait
failed=0
for seed in $seeds; do
    if [ "$(cat "$logs/seed_$seed.code")" != 0 ]; then
        echo "seed $seed failed: $logs/seed_$seed.log"
        failed=1
    fi
done
# A table row: "shop S day D" or "endless M", then served, walked out, money, goal, expert, won.
cat "$logs"/seed_*.log | awk '
    $1 == "shop" && $3 == "day" && NF >= 10 { day = $1 " " $2 " " $3 " " $4; money = $7; goal = $8; won = $10 }
    $1 == "endless" && NF >= 8 && $2 ~ /^[0-9]+$/ { day = $1 " " $2; money = $5; goal = $6; won = $8 }
    day != "" {
        if (!(day in low)) { order[++days] = day; low[day] = money; high[day] = money; lost[day] = 0 }
        if (money < low[day]) low[day] = money
        if (money > high[day]) high[day] = money
        goals[day] = goal
        seen[day]++
        if (won != "yes") lost[day]++
        day = ""
    }
    END {
        printf "%-14s %5s %7s %7s %5s %5s\n", "day", "seeds", "lowest", "highest", "goal", "lost"
        for (i = 1; i <= days; ++i) {
            d = order[i]
            printf "%-14s %5d %7d %7d %5d %5d\n", d, seen[d], low[d], high[d], goals[d], lost[d]
        }
        print "\nthe lowest and the highest money per story day, a shop a row:"
        for (s = 1; s <= 5; ++s) {
            line = "    {"
            for (l = 1; l <= 10; ++l) {
                d = "shop " s " day " l
                line = line (l > 1 ? ", " : "") "{" low[d] ", " high[d] "}"
            }
            print line "},"
        }
    }'
exit $failed
