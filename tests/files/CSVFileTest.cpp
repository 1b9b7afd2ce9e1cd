/*
 * Checks TCSVFile, which splits text lines into records and reads them from files. The constructor
 * sets the record width, with 0 meaning as many fields as the line holds, up to MaxColumns;
 * ColumnMap sends field i to column ColumnMap[i] or drops it for -1. File reads go Open, then
 * ReadLine until Eof, then Close, with the fixture's Put writing files under Work and Messages
 * giving what was reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "FilesFixture.h"
#include "files/uCSVFile.h"

namespace {
using namespace std::string_literals;
using TRecord = std::vector<std::string>;

// TwoColumns is the width-2 result, padded with "" and cut to two fields; AnyColumns is the
// width-0 result.
struct TSplitCase {
  std::string Line;
  TRecord TwoColumns;
  TRecord AnyColumns;
};

// ';', ',' and tab all separate fields. Quotes protect separators, a doubled quote inside quotes
// gives one, and an unclosed quote runs to the end of the line; NUL and UTF-8 bytes are ordinary
// bytes.
TEST(CSVSplit, SeparatorsQuotesAndMissingFields) {
  const std::vector<TSplitCase> cases = {
      {"a;b,c", {"a", "b"}, {"a", "b", "c"}},
      {"a\tb", {"a", "b"}, {"a", "b"}},
      {R"("x,y",z)", {"x,y", "z"}, {"x,y", "z"}},
      {R"("say ""hi""";z)", {R"(say "hi")", "z"}, {R"(say "hi")", "z"}},
      // A quote inside a field is dropped and protects up to the next one.
      {R"(ab"c;d"e;f)", {"abc;de", "f"}, {"abc;de", "f"}},
      {";", {"", ""}, {"", ""}},
      {"only", {"only", ""}, {"only"}},
      {"a,b,", {"a", "b"}, {"a", "b", ""}},
      {R"("open, never closed)", {"open, never closed", ""}, {"open, never closed"}},
      {R"("")", {"", ""}, {""}},
      {R"(a"")", {"a", ""}, {"a"}},
      {"\xC4\x8D""as;time", {"\xC4\x8D""as", "time"}, {"\xC4\x8D""as", "time"}},
      {"a\0b;\0"s, {"a\0b"s, "\0"s}, {"a\0b"s, "\0"s}},
  };
  const TCSVFile two(2), any(0);
  for (const TSplitCase& c : cases) {
    EXPECT_EQ(two.SplitLine(c.Line), c.TwoColumns) << c.Line;
    EXPECT_EQ(any.SplitLine(c.Line), c.AnyColumns) << c.Line;
  }
}

// Field 0 goes to column 1 and field 1 is dropped, so "a;b;c" gives {"", "a"}; with width 0 the
// record grows to reach column 3.
TEST(CSVSplit, ColumnMapMovesAndDropsFields) {
  TCSVFile two(2);
  two.ColumnMap[0] = 1;
  two.ColumnMap[1] = -1;
  two.ColumnMap[2] = 0;  // past the two wanted fields: never read
  EXPECT_EQ(two.SplitLine("a;b;c"), (TRecord{"", "a"}));

  TCSVFile any(0);
  any.ColumnMap[0] = 3;
  any.ColumnMap[1] = -1;
  EXPECT_EQ(any.SplitLine("a;b;c"), (TRecord{"", "", "c", "a"}));

  // A map entry beyond the wanted columns must not write past the record.
  TCSVFile narrow(2);
  narrow.ColumnMap[1] = 7;
  EXPECT_EQ(narrow.SplitLine("a;b"), (TRecord{"a", ""}));
}

// The record holds field i at index i and stops at MaxColumns, so its last field "254" shows that
// MaxColumns is 255.
TEST(CSVSplit, FieldsPastTheMapAreIgnored) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += std::to_string(i) + ";";
  const TRecord record = TCSVFile(0).SplitLine(line);
  ASSERT_EQ(record.size(), TCSVFile::MaxColumns);
  EXPECT_EQ(record.front(), "0");
  EXPECT_EQ(record.back(), "254");
}

// The 999,998 quotes between the first and the last form 499,999 pairs.
TEST(CSVSplit, AMillionQuotesStayOneField) {
  const std::string line(1000000, '"');
  const TRecord record = TCSVFile(2).SplitLine(line + ";tail");
  ASSERT_EQ(record.size(), 2u);
  // The first quote opens, each pair after it gives one, the last one closes.
  EXPECT_EQ(record[0], std::string(499999, '"'));
  EXPECT_EQ(record[1], "tail");
}

class CSVFileTest : public FilesFixture {
 protected:
  // Collects every ReadLine until Eof, so a last read that finds no record adds its empty strings.
  std::vector<TRecord> ReadAll(TCSVFile& Csv, const std::string& Path) {
    EXPECT_TRUE(Csv.Open(Path));
    std::vector<TRecord> records;
    while (!Csv.Eof()) records.push_back(Csv.ReadLine());
    return records;
  }
};

// Empty lines and '#' lines are skipped with either line end, and LineCount counts only records; a
// read past the end gives empty strings without counting.
TEST_F(CSVFileTest, SkipsEmptyAndCommentLinesAndEndsWithEmptyStrings) {
  Put(Work + "a.csv", "# header\r\n\r\nfirst;1\r\n#comment;x\n\nsecond\t2\n# trailing comment\n");
  TCSVFile csv(2);
  const std::vector<TRecord> records = ReadAll(csv, Work + "a.csv");
  // The trailing comment leaves Eof false once more; that read gives empty strings.
  EXPECT_EQ(records, (std::vector<TRecord>{{"first", "1"}, {"second", "2"}, {"", ""}}));
  EXPECT_EQ(csv.LineCount, 2);
  EXPECT_EQ(csv.ReadLine(), (TRecord{"", ""}));
  EXPECT_EQ(csv.LineCount, 2);
}

TEST_F(CSVFileTest, KeepsCommentLinesWhenAsked) {
  Put(Work + "a.csv", "#a;b\nc;d\n");
  TCSVFile csv(2);
  csv.KeepCommentLines = true;
  EXPECT_EQ(ReadAll(csv, Work + "a.csv"), (std::vector<TRecord>{{"#a", "b"}, {"c", "d"}}));
}

// The mark makes the file UTF-8, and the line ending in a lone lead byte is skipped and not
// counted.
TEST_F(CSVFileTest, MarkedFileIsUtf8AndSkipsMalformedLines) {
  Put(Work + "cz.csv", "\xEF\xBB\xBF" "time;\xC4\x8D" "as\nbad;\xC4\n\xC3\xA9t\xC3\xA9;l\xC3\xA9to\n");
  TCSVFile csv(2);
  EXPECT_EQ(ReadAll(csv, Work + "cz.csv"),
            (std::vector<TRecord>{{"time", "\xC4\x8D" "as"}, {"\xC3\xA9t\xC3\xA9", "l\xC3\xA9to"}}));
  EXPECT_EQ(csv.LineCount, 2);
}

// The text as UTF-16 with its mark; '#' stands for the unit Odd (two bytes in the file's order).
std::string Utf16(std::string_view Text, bool BigEndian, std::string_view Odd = "") {
  // Begins with the mark in the chosen order, then widens each other character to two bytes with a
  // zero high byte.
  std::string bytes = BigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : Text) {
    if (c == '#') bytes += Odd;
    else bytes += BigEndian ? "\0"s + c : c + "\0"s;
  }
  return bytes;
}

TEST_F(CSVFileTest, Utf16IsReadInEitherOrderAndWhatItCannotDecodeIsToldOncePerFile) {
  // The lines hold a CRLF, an empty line, the odd unit twice and a bare LF. The surrogate case
  // reports once although two lines hold one; the UTF-32 mark is refused with one message and one
  // empty record.
  const std::string lines = "a;b\r\n\r\nc;#d\r\ne;#\nf;g";
  const std::string replaced = "\xEF\xBF\xBD";
  const struct {
    const char* Name;
    std::string Bytes;
    std::vector<TRecord> Records;
    std::vector<std::string> Messages;
  } cases[] = {
      {"little-endian", Utf16(lines, false, "\x0D\x01"),
       {{"a", "b"}, {"c", "\xC4\x8D" "d"}, {"e", "\xC4\x8D"}, {"f", "g"}}, {}},
      {"big-endian", Utf16(lines, true, "\x01\x0D"),
       {{"a", "b"}, {"c", "\xC4\x8D" "d"}, {"e", "\xC4\x8D"}, {"f", "g"}}, {}},
      {"lone surrogates on two lines", Utf16(lines, false, "\x00\xDC"s),
       {{"a", "b"}, {"c", replaced + "d"}, {"e", replaced}, {"f", "g"}},
       {"The file '%' holds bytes that are not text of its character set; they read as the replacement character."}},
      {"UTF-32 on every line", "\x00\x00\xFE\xFF" "a;b\nc;d\ne;f\n"s,
       {{"", ""}}, {"Unsupported charset in file '%'"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Cleared so that each case sees only its own messages.
    Ignores.clear();
    Put(Work + "u.csv", c.Bytes);
    TCSVFile csv(2);
    EXPECT_EQ(ReadAll(csv, Work + "u.csv"), c.Records);
    std::vector<std::string> expected = c.Messages;
    for (std::string& m : expected) m.replace(m.find('%'), 1, Work + "u.csv");
    EXPECT_EQ(Messages(), expected);
  }
}

// Without a mark, the byte that is not valid UTF-8 comes back unchanged.
TEST_F(CSVFileTest, UnmarkedFileKeepsItsBytes) {
  Put(Work + "old.csv", "bad;\xC4\n");
  TCSVFile csv(2);
  EXPECT_EQ(ReadAll(csv, Work + "old.csv"), (std::vector<TRecord>{{"bad", "\xC4"}}));
}

// Before Open, Eof is true, ReadLine gives an empty record and Close succeeds. ColumnMap and
// LineCount outlive Close: each open reads one line, so the count reaches 2.
TEST_F(CSVFileTest, NotOpenGivesNothingAndAReopenReadsAgain) {
  TCSVFile csv(2);
  EXPECT_TRUE(csv.Eof());
  EXPECT_TRUE(csv.ReadLine().empty());
  EXPECT_TRUE(csv.Close());

  Put(Work + "a.csv", "x;y\n");
  csv.ColumnMap[0] = 1;
  csv.ColumnMap[1] = 0;
  EXPECT_EQ(ReadAll(csv, Work + "a.csv"), (std::vector<TRecord>{{"y", "x"}}));
  EXPECT_TRUE(csv.Close());
  EXPECT_TRUE(csv.ReadLine().empty());
  EXPECT_EQ(ReadAll(csv, Work + "a.csv"), (std::vector<TRecord>{{"y", "x"}}));
  EXPECT_EQ(csv.LineCount, 2);
}

// Open gives false and leaves Eof true, with one message naming the path.
TEST_F(CSVFileTest, MissingFileIsReportedByTheFileLayer) {
  TCSVFile csv(2);
  EXPECT_FALSE(csv.Open(Work + "missing.csv"));
  EXPECT_TRUE(csv.Eof());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find(Work + "missing.csv"), std::string::npos);
}
}  // namespace
