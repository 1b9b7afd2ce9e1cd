#include <gtest/gtest.h>

#include "core/uOutputFormat.h"
#include "parser/uParserMsg.h"

TEST(ParserMessages, TextOfMessages) {
  TParserMessages messages;
  std::string text = "kept";
  messages.ToText(text);
  EXPECT_EQ(text, "kept");

  messages.Add(0, 2, 4, 7, "first", mlError);
  messages.Add(0, 0, 0, 0, "second", mlFatalError);
  text.clear();
  messages.ToText(text);
  EXPECT_EQ(text, "[Error] (3, 5..8): first\r\n[Fatal Error] (1, 1..1): second");
  messages.Clear();
  EXPECT_EQ(messages.Count(), 0);
}

TEST(ParserMessages, NumbersFollowTheRegionalForm) {
  const TRegionalSettings saved = RegionalSettings;
  RegionalSettings.GroupSeparator = ".";
  RegionalSettings.IntegerGroupSize = 3;
  TParserMessages messages;
  messages.Add(0, 1233, 0, 9999, "x", mlWarning);
  EXPECT_EQ(TParserMessages::MessageToText(messages[0]), "[Warning] (1.234, 1..10.000): x");
  RegionalSettings = saved;
}
