// The play-metrics counters of one day on the floor, by index (CMetrics::GetCounter). The results
// screen reads the customer and accessory counts; all of them go into the day's metrics record.
#pragma once

enum MetricsCounter {
    kMetricsLevelNumber = 0,
    // -1 while the day runs, 0 goal reached, 1 missed, 2 left without a result.
    kMetricsLevelOutcome = 1,
    kMetricsTutorial = 2,
    kMetricsExpertReached = 3,
    kMetricsMoney = 4,
    kMetricsCustomers = 5,
    kMetricsCustomersWalkedOut = 6,
    kMetricsAccessoriesAsked = 7,
    kMetricsAccessoriesGiven = 8,
    kMetricsColorMatches = 9,
    kMetricsTipsOffered = 10,
    kMetricsTipsCollected = 11,
    kMetricsMannequinVisits = 12,
    kMetricsRackVisits = 13,
    kMetricsRecyclingVisits = 14,
};

// A new day clears the counters from here to the last; the first three belong to the screens and
// the tutorial.
constexpr int kFirstDayCounter = kMetricsExpertReached;
constexpr int kLastDayCounter = kMetricsRecyclingVisits;
