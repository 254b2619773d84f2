// The autopilot's table: one row per day it played, as the results and its own count tell it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace autopilot {

// One day as the autopilot played it.
struct DayRow {
    std::string day;
    int served = 0;
    int walkedOut = 0;
    int money = 0;
    int goal = 0;
    bool expert = false;
    // As the results say: a story day opens the next, an endless day is played to its end.
    bool won = false;
    // The try at the day: a lost story day may be tried again.
    int attempt = 1;
    // Earned over the day.
    int tips = 0;
    // Upgrades bought after the day (over an endless day: during it).
    std::string bought;
};

inline std::string TableOf(const std::vector<DayRow>& rows) {
    std::string table = "day            served  walked out  money   goal  expert  won  try  tips  bought\n";
    for (const DayRow& row : rows) {
        char line[256];
        std::snprintf(line, sizeof line, "%-14s %6d  %10d  %5d  %5d  %6s  %3s  %3d  %4d  ", row.day.c_str(), row.served,
                      row.walkedOut, row.money, row.goal, row.expert ? "yes" : "no", row.won ? "yes" : "no",
                      row.attempt, row.tips);
        table += line + row.bought + "\n";
    }
    return table;
}

}  // namespace autopilot
