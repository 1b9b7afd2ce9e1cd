/*
 * Tests how TParserMessages turns stored messages into text: the level in brackets, then the line
 * and column span shifted from zero-based to one-based, with numbers grouped in the regional form.
 * Also checks that ToStrings replaces a view's lines inside a single BeginUpdate/EndUpdate pair.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/uOutputFormat.h"
#include "core/uStringList.h"
#include "parser/uParserMsg.h"

TEST(ParserMessages, TextOfMessages) {
  TParserMessages messages;
  std::string text = "kept";
  // An empty list leaves the target string as it was instead of clearing it.
  messages.ToText(text);
  EXPECT_EQ(text, "kept");

  messages.Add(0, 2, 4, 7, "first", mlError);
  messages.Add(0, 0, 0, 0, "second", mlFatalError);
  text.clear();
  messages.ToText(text);
  // Messages are joined by CR LF with no line end after the last one.
  EXPECT_EQ(text, "[Error] (3, 5..8): first\r\n[Fatal Error] (1, 1..1): second");
  messages.Clear();
  EXPECT_EQ(messages.Count(), 0);
}

TEST(ParserMessages, NumbersFollowTheRegionalForm) {
  // The globals are saved by hand and restored at the end; EXPECT_EQ does not abort, so the
  // restore still runs after a failure.
  const TRegionalSettings saved = RegionalSettings;
  RegionalSettings.GroupSeparator = ".";
  RegionalSettings.IntegerGroupSize = 3;
  TParserMessages messages;
  messages.Add(0, 1233, 0, 9999, "x", mlWarning);
  EXPECT_EQ(TParserMessages::MessageToText(messages[0]), "[Warning] (1.234, 1..10.000): x");
  RegionalSettings = saved;
}

namespace {
// Records what a view would receive.
class TRecordingStrings : public TStrings {
 public:
  void BeginUpdate() override { Calls.push_back("begin"); }
  void EndUpdate() override { Calls.push_back("end"); }
  void Clear() override {
    Calls.push_back("clear");
    Lines.clear();
  }
  void Add(std::string_view Line) override {
    Calls.push_back("add");
    Lines.emplace_back(Line);
  }
  // Calls holds the order of the calls a view would get, and Lines holds its content.
  std::vector<std::string> Calls, Lines;
};
}  // namespace

TEST(ParserMessages, ToStringsReplacesTheLinesInsideAnUpdate) {
  TParserMessages messages;
  messages.Add(0, 0, 1, 2, "one", mlError);
  messages.Add(0, 1, 0, 0, "two", mlWarning);
  TRecordingStrings strings;
  strings.Lines = {"old"};
  messages.ToStrings(strings);
  EXPECT_EQ(strings.Lines, (std::vector<std::string>{"[Error] (1, 2..3): one", "[Warning] (2, 1..1): two"}));
  // "old" is gone, so the earlier lines were cleared inside the same update.
  EXPECT_EQ(strings.Calls, (std::vector<std::string>{"begin", "clear", "add", "add", "end"}));
}
