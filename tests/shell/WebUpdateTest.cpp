#include <gtest/gtest.h>

#include "platform/LocalTime.h"
#include "shell/uWebUpdate.h"

namespace {
TEST(UpdateDue, OnlyAfterMoreThanThePeriodOrWhenTheLastCheckLiesAhead) {
  const double now = 46000.5;
  struct Case {
    double DaysAgo;
    int Period;
    bool Due;
  } cases[] = {
      {15, 14, true},    {13, 14, false},    {14, 14, false},   {14.001, 14, true},
      {0, 0, false},     {0.0001, 0, true},  {-1, 14, true},    {-0.0001, 0, true},
      {now, 14, true},  // never checked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.DaysAgo << " days ago, period " << c.Period);
    EXPECT_EQ(UpdateDue(now - c.DaysAgo, now, c.Period), c.Due);
  }
}

TEST(StartUpUpdateCheck, RunsWhenDueAndAutomaticThenStampsNow) {
  struct Case {
    bool Automatic;
    double DaysAgo;
    bool Runs;
  } cases[] = {{true, 15, true}, {true, 13, false}, {false, 15, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Automatic << " " << c.DaysAgo);
    const double before = Now();
    LastUpdate = before - c.DaysAgo;
    int runs = 0;
    bool showLatest = true;
    EXPECT_EQ(StartUpUpdateCheck(c.Automatic, 14, [&](bool ShowLatest) { ++runs, showLatest = ShowLatest; }), c.Runs);
    EXPECT_EQ(runs, c.Runs ? 1 : 0);
    if (c.Runs) {
      EXPECT_FALSE(showLatest);
      EXPECT_GE(LastUpdate, before);
    } else {
      EXPECT_DOUBLE_EQ(LastUpdate, before - c.DaysAgo);
    }
  }
  LastUpdate = 0;
}
}  // namespace
