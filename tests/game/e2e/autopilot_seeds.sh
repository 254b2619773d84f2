#!/bin/sh
# Plays the game with the autopilot on several seeds, a few runs at a time (a Release build is much
# faster: `make release`), and prints a table per day. Each run's log is kept in the folder
# printed first.
#   tests/game/e2e/autopilot_seeds.sh [--pace MS [--shops "1 2 3 4 5"] [--days FIRST-LAST]] [--jobs 4]
#                                     [build folder] [seed ...]
# Defaults: build/release and the seeds 1 2 3 5 7 8 38 100 777 2027, four runs at a time.
#
# Without a pace, the whole game on each seed (every shop, every endless difficulty): per day, the
# lowest and the highest money over the seeds and how many seeds lost it, then those two per story
# day as the rows of the autopilot's table in tools/shopgen/StoryGoals.cpp. Fails when a run fails
# (a day lost among them).
#
# With a pace (a slower player who takes MS over each move), each shop of --shops played from its
# first day on each seed, a lost day tried up to twice more, a day lost three times ending that
# run: per day, the seeds that reached it, how many won it at the first try and within three,
# the lowest, median and highest money and the median walk-outs of the first tries, then the
# lowest and the highest per story day as the rows of the slower player's table. Fails when a run
# fails (a fault, a day that did not end); a lost day is a result. With --days, each shop is played
# from the first of those days, with no upgrades bought before it, to the last (to look at later
# days).
set -u
pace=0
shops="1 2 3 4 5"
jobs=4
while [ $# -gt 0 ]; do
    case "$1" in
        --pace) pace=$2; shift 2 ;;
        --shops) shops=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --days) export AUTOPILOT_DAY="${2%-*}" AUTOPILOT_LAST_DAY="${2#*-}"; shift 2 ;;
        *) break ;;
    esac
done
build=${1:-build/release}
[ $# -gt 0 ] && shift
seeds=${*:-1 2 3 5 7 8 38 100 777 2027}
program=$(cd "$build" && pwd)/bin/test_game_e2e
logs=$(mktemp -d /tmp/autopilot_seeds.XXXXXX)
echo "logs in $logs"

# One run a line: its name, its seed and its shop (0: the whole game).
runs=$logs/runs
: >"$runs"
for seed in $seeds; do
    if [ "$pace" = 0 ]; then
        echo "seed_$seed $seed 0" >>"$runs"
    else
        for shop in $shops; do echo "seed_${seed}_shop_$shop $seed $shop" >>"$runs"; done
    fi
done
# shellcheck disable=SC2016
xargs -P "$jobs" -L 1 sh -c '
    cd "$0" || exit 1
    if [ "$4" = 0 ]; then
        AUTOPILOT_ALL=1 AUTOPILOT_SEED=$3 "$1" --gtest_filter="Autopilot.PlaysEvery*" >"$2/$5.log" 2>&1
    else
        AUTOPILOT_PACE_MS=$6 AUTOPILOT_SHOP=$4 AUTOPILOT_SEED=$3 "$1" --gtest_filter="Autopilot.PlaysAShop*" \
            >"$2/$5.log" 2>&1
    fi
    echo $? >"$2/$5.code"' "$build" "$program" "$logs" <<EOF
$(while read -r name seed shop; do echo "$seed $shop $name $pace"; done <"$runs")
EOF
failed=0
while read -r name seed shop; do
    if [ "$(cat "$logs/$name.code" 2>/dev/null)" != 0 ]; then
        echo "$name failed: $logs/$name.log"
        failed=1
    fi
done <"$runs"

# A row of a run's table: "shop S day D" or "endless M", then served, walked out, money, goal,
# expert, won, try, tips; given on here as: run|day|walked out|money|goal|won|try.
rows() {
    for log in "$logs"/*.log; do
        awk -v run="$(basename "$log" .log)" -v OFS='|' '
            $1 == "shop" && $3 == "day" && NF >= 12 && $11 ~ /^[0-9]+$/ { print run, $1 " " $2 " " $3 " " $4, $6, $7, $8, $10, $11 }
            $1 == "endless" && NF >= 10 && $2 ~ /^[0-9]+$/ && $9 ~ /^[0-9]+$/ { print run, $1 " " $2, $4, $5, $6, $8, $9 }' "$log"
    done
}

# Every day the table may hold, in the order of the game, and the story days of the shops played as
# rows of a C++ table, from the lowest and highest per day.
story_rows='
    function days_in_order(order,    s, l, m, count) {
        for (s = 1; s <= 5; ++s)
            for (l = 1; l <= 10; ++l) order[++count] = "shop " s " day " l
        for (m = 1; m <= 3; ++m) order[++count] = "endless " m
        return count
    }
    function story_rows(title, low, high,    s, l, d, line) {
        print "\n" title
        for (s = 1; s <= 5; ++s) {
            if (!(("shop " s " day 1") in low)) continue
            line = "    {"
            for (l = 1; l <= 10; ++l) {
                d = "shop " s " day " l
                line = line (l > 1 ? ", " : "") "{" (d in low ? low[d] : 0) ", " (d in high ? high[d] : 0) "}"
            }
            print line "},"
        }
    }'

if [ "$pace" = 0 ]; then
    rows | awk -F'|' "$story_rows"'
        {
            day = $2; money = $4; goal = $5; won = $6
            if (!(day in low)) { low[day] = money; high[day] = money; lost[day] = 0 }
            if (money < low[day]) low[day] = money
            if (money > high[day]) high[day] = money
            goals[day] = goal
            seen[day]++
            if (won != "yes") lost[day]++
        }
        END {
            printf "%-14s %5s %7s %7s %5s %5s\n", "day", "seeds", "lowest", "highest", "goal", "lost"
            for (i = 1; i <= days_in_order(order); ++i) {
                d = order[i]
                if (!(d in seen)) continue
                printf "%-14s %5d %7d %7d %5d %5d\n", d, seen[d], low[d], high[d], goals[d], lost[d]
            }
            story_rows("the lowest and the highest money per story day, a shop a row:", low, high)
        }'
    exit $failed
fi

rows | awk -F'|' "$story_rows"'
    function median(list, count,    i, j, v, sorted) {
        if (count == 0) return 0
        for (i = 1; i <= count; ++i) sorted[i] = list[i]
        for (i = 2; i <= count; ++i) {
            v = sorted[i]
            for (j = i - 1; j >= 1 && sorted[j] > v; --j) sorted[j + 1] = sorted[j]
            sorted[j + 1] = v
        }
        return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
    }
    $2 ~ /^shop/ {
        day = $2; walked = $3; money = $4; goal = $5; won = $6; try = $7
        if (!(day in reached)) { reached[day] = 0; first[day] = 0; three[day] = 0 }
        goals[day] = goal
        if (try == 1) {
            n = ++reached[day]
            moneyOf[day, n] = money
            walkedOf[day, n] = walked
            if (!(day in low) || money < low[day]) low[day] = money
            if (!(day in high) || money > high[day]) high[day] = money
            if (won == "yes") first[day]++
        }
        if (won == "yes") three[day]++
    }
    END {
        printf "%-14s %5s %6s %6s %6s %7s %7s %7s %9s\n", "day", "goal", "seeds", "first", "three", "lowest",
               "median", "highest", "walk-outs"
        for (i = 1; i <= days_in_order(order); ++i) {
            d = order[i]
            if (!(d in reached)) continue
            n = reached[d]
            for (k = 1; k <= n; ++k) { m[k] = moneyOf[d, k]; w[k] = walkedOf[d, k] }
            printf "%-14s %5d %6d %6d %6d %7d %7d %7d %9.1f\n", d, goals[d], n, first[d], three[d], low[d],
                   median(m, n), high[d], median(w, n)
        }
        story_rows("the lowest and the highest money of the first tries per story day, a shop a row:", low, high)
    }'
exit $failed
