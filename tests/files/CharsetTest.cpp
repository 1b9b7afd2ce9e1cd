/*
 * Checks the code-page table and the conversion helpers of files/uCharset.h against glibc's iconv
 * and against fixed examples. TIconv wraps one iconv handle, and a failed conversion yields
 * nullopt, which the checks read as the target lacking that character. Entry indexes CodePageTable
 * by target, by source offset from cp1250 and by byte offset from 0x80, so only the upper half is
 * tabulated; KeptAsIs names the bytes that every row must pass unchanged. The 8-bit rows are
 * checked pair by pair, the ASCII row by transliteration and a fixed list, and the UTF-8 paths by
 * examples and round trips.
 */
#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/uCharset.h"

// The conversion table is checked against glibc's iconv, an independent source of the published
// mappings. A missing code-page module fails the tests instead of skipping them.
namespace {
// Every table check loops over these pages, both as source and as target.
constexpr TCodePage EightBit[] = {cp1250, cp852, cpISO88592};

// Any other page, cpAscii among them, maps to iconv's ASCII.
const char* IconvName(TCodePage CodePage) {
  switch (CodePage) {
    case cp1250: return "CP1250";
    case cp852: return "IBM852";
    case cpISO88592: return "ISO-8859-2";
    case cpUTF8: return "UTF-8";
    default: return "ASCII";
  }
}

class TIconv {
 public:
  // iconv_open gives iconv_t(-1) on failure, which Ok tests; copying is deleted so that the handle
  // is closed once.
  TIconv(const char* To, const char* From) : FHandle(iconv_open(To, From)) {}
  ~TIconv() {
    if (Ok()) iconv_close(FHandle);
  }
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;

  bool Ok() const { return FHandle != iconv_t(-1); }

  // The converted text, or nothing when a character has no counterpart in the target.
  std::optional<std::string> operator()(std::string_view Text) const {
    // The output buffer holds eight bytes per input byte plus eight, so a single call finishes
    // without running short.
    std::string in(Text), out(Text.size() * 8 + 8, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    // Resets the shift state so that each call on the reused handle starts afresh.
    iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
    // A result of (size_t)-1 means iconv stopped, as it does on a character the target lacks or on
    // input that is cut short.
    if (iconv(FHandle, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t FHandle;
};

std::string Byte(int b) { return std::string(1, char(b)); }

// Rows cover only bytes 0x80 to 0xFF, so callers must pass bytes in that range.
std::uint8_t Entry(TCodePage To, TCodePage From, int Byte) {
  return CodePageTable[To][From - cp1250][Byte - 0x80];
}

// Bytes without a character, and the control range of ISO-8859-2.
bool KeptAsIs(TCodePage From, int Byte) {
  // Builds a decoder on each call; the ISO-8859-2 control bytes are kept even though iconv decodes
  // them.
  TIconv decode("UTF-8", IconvName(From));
  return !decode(::Byte(Byte)) || (From == cpISO88592 && Byte < 0xA0);
}
}  // namespace

// Where iconv finds a byte for the character, the table must give that same byte. A page mapped to
// itself checks each defined byte, 123 of 128 for cp1250, and every pair must share more than 70.
TEST(CodePageTable, EveryCharacterBothCodePagesHoldMapsToThePublishedByte) {
  for (TCodePage from : EightBit)
    for (TCodePage to : EightBit) {
      TIconv convert(IconvName(to), IconvName(from));
      ASSERT_TRUE(convert.Ok()) << "iconv cannot convert " << IconvName(from) << " to " << IconvName(to);
      int checked = 0;
      for (int b = 0x80; b <= 0xFF; ++b) {
        const auto published = convert(Byte(b));
        if (!published) continue;
        ++checked;
        ASSERT_EQ(published->size(), 1u);
        EXPECT_EQ(Entry(to, from, b), std::uint8_t((*published)[0]))
            << CodePageNames[from] << " byte " << std::hex << b << " to " << CodePageNames[to];
      }
      if (from == to) {
        EXPECT_EQ(checked, from == cp1250 ? 123 : 128) << CodePageNames[from];
      }
      EXPECT_GT(checked, 70) << CodePageNames[from] << " to " << CodePageNames[to];
    }
}

// Where iconv fails, the table keeps undecodable and control bytes, sends the two listed cp1250
// bytes to cp852 0xC5, and otherwise uses the ASCII replacement.
TEST(CodePageTable, CharactersTheTargetLacksBecomeAsciiOrStayAsTheExceptionsSay) {
  for (TCodePage from : EightBit)
    for (TCodePage to : EightBit) {
      TIconv convert(IconvName(to), IconvName(from));
      ASSERT_TRUE(convert.Ok());
      for (int b = 0x80; b <= 0xFF; ++b) {
        if (convert(Byte(b))) continue;
        const std::uint8_t entry = Entry(to, from, b);
        SCOPED_TRACE(testing::Message() << CodePageNames[from] << " byte " << std::hex << b << " to "
                                        << CodePageNames[to]);
        if (KeptAsIs(from, b))
          EXPECT_EQ(entry, b);
        else if (from == cp1250 && to == cp852 && (b == 0x86 || b == 0x87))
          EXPECT_EQ(entry, 0xC5);  // dagger and double dagger: the box-drawing cross
        else
          EXPECT_EQ(entry, Entry(cpAscii, from, b));
      }
    }
}

// This keeps text converted to cpAscii pure ASCII, except for the bytes the table keeps.
TEST(CodePageTable, AsciiRowsHoldOnlyAsciiExceptBytesKeptAsIs) {
  for (TCodePage from : EightBit)
    for (int b = 0x80; b <= 0xFF; ++b) {
      const std::uint8_t entry = Entry(cpAscii, from, b);
      if (KeptAsIs(from, b))
        EXPECT_EQ(entry, b) << CodePageNames[from] << std::hex << " byte " << b;
      else
        EXPECT_LT(entry, 0x80) << CodePageNames[from] << std::hex << " byte " << b;
    }
}

// glibc's transliteration (in a UTF-8 locale) gives the base letter of a letter with a mark.
TEST(CodePageTable, LettersBecomeTheirBaseLetterInAscii) {
  // iconv's //TRANSLIT depends on the calling thread's locale, so C.UTF-8 is made current with
  // uselocale and restored afterwards.
  const locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", locale_t(0));
  ASSERT_NE(utf8, locale_t(0)) << "the C.UTF-8 locale is missing";
  const locale_t previous = uselocale(utf8);
  TIconv translit("ASCII//TRANSLIT", "UTF-8");
  ASSERT_TRUE(translit.Ok());
  int letters = 0;
  for (TCodePage from : EightBit) {
    // toWide gives the character for iswalpha_l, and toUtf8 gives the input for the
    // transliterator.
    TIconv toUtf8("UTF-8", IconvName(from)), toWide("WCHAR_T", IconvName(from));
    for (int b = 0x80; b <= 0xFF; ++b) {
      const auto wide = toWide(Byte(b));
      wchar_t c = 0;
      // A byte iconv cannot decode leaves c at 0, which is not a letter, so that byte is skipped.
      if (wide) std::memcpy(&c, wide->data(), sizeof c);
      if (!iswalpha_l(c, utf8)) continue;
      const auto base = translit(*toUtf8(Byte(b)));
      // Only one-letter transliterations can be compared with a one-byte table entry.
      if (!base || base->size() != 1 || !isalpha_l((*base)[0], utf8)) continue;  // ß gives "ss"
      ++letters;
      EXPECT_EQ(char(Entry(cpAscii, from, b)), (*base)[0]) << CodePageNames[from] << std::hex << " byte " << b;
    }
  }
  uselocale(previous);
  freelocale(utf8);
  EXPECT_GT(letters, 150);
}

// Each listed character must exist in at least one page. There the ASCII row gives its
// replacement, and so does every page that lacks it, except cp852 for the two daggers.
TEST(CodePageTable, ListedCharactersHaveTheirAsciiReplacement) {
  const std::pair<const char*, char> cases[] = {
      {"ß", 'b'}, {"Ł", 'L'}, {"ł", 'l'}, {"Đ", 'D'}, {"đ", 'd'}, {"ő", 'o'}, {"ţ", 't'},
      {"\u00A0", ' '}, {"ˇ", ' '}, {"˘", ' '}, {"˛", ' '}, {"¸", ' '}, {"¨", ' '}, {"˝", ' '}, {"˙", ' '},
      {"░", ' '}, {"▓", ' '}, {"█", ' '}, {"▀", ' '}, {"■", ' '},
      {"´", '\''}, {"‚", '\''}, {"‘", '\''}, {"’", '\''}, {"„", '"'}, {"“", '"'}, {"”", '"'},
      {"‹", '<'}, {"«", '<'}, {"›", '>'}, {"»", '>'}, {"…", '.'}, {"•", '.'}, {"·", '.'},
      {"†", '+'}, {"‡", '+'}, {"±", '+'}, {"‰", '%'}, {"–", '-'}, {"—", '-'}, {"\u00AD", '-'}, {"¬", '-'},
      {"™", 't'}, {"€", 'E'}, {"©", 'c'}, {"®", 'R'}, {"µ", 'u'}, {"¤", 'o'}, {"°", '~'}, {"×", 'x'},
      {"÷", '/'}, {"¦", '|'}, {"§", '\x15'}, {"¶", '\x14'},
      {"│", '|'}, {"║", '|'}, {"┤", '|'}, {"╠", '|'}, {"┼", '|'}, {"╬", '|'}, {"─", '-'},
      {"═", '='}, {"╩", '='}, {"╦", '='}, {"┌", '+'}, {"┘", '+'}, {"╔", '+'}, {"╝", '+'}, {"┴", '+'}, {"┬", '+'},
  };
  for (const auto& [text, ascii] : cases) {
    int holders = 0;
    for (TCodePage from : EightBit) {
      const auto encoded = TIconv(IconvName(from), "UTF-8")(text);
      if (!encoded) continue;
      ++holders;
      // The character's first encoded byte indexes the table, since these pages encode each
      // character in one byte.
      const int b = std::uint8_t((*encoded)[0]);
      EXPECT_EQ(Entry(cpAscii, from, b), std::uint8_t(ascii)) << text << " from " << CodePageNames[from];
      for (TCodePage to : EightBit) {
        const bool exception = to == cp852 && (std::string_view(text) == "†" || std::string_view(text) == "‡");
        if (!TIconv(IconvName(to), "UTF-8")(text) && !exception) {
          EXPECT_EQ(Entry(to, from, b), std::uint8_t(ascii)) << text << " to " << CodePageNames[to];
        }
      }
    }
    EXPECT_GT(holders, 0) << text;
  }
}

// A cp1250 text converted to cp852 and back comes back unchanged, and both bytes with no character
// and NUL pass through.
TEST(ConvertCharset, ExamplesBetweenEightBitCodePages) {
  const std::string yellowHorse = "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2";  // windows-1250
  EXPECT_EQ(ConvertCharsetCopy(yellowHorse, cp1250, cpAscii), "Zlutoucky kun");
  const std::string in852 = ConvertCharsetCopy(yellowHorse, cp1250, cp852);
  EXPECT_EQ(in852, "\xA6lu\x9Cou\x9Fk\xEC k\x85\xE5");
  EXPECT_EQ(ConvertCharsetCopy(in852, cp852, cp1250), yellowHorse);
  EXPECT_EQ(ConvertCharsetCopy("\x80", cp1250, cpAscii), "E");
  EXPECT_EQ(ConvertCharsetCopy("\x80", cp1250, cp852), "E");
  EXPECT_EQ(ConvertCharsetCopy("\xA9", cpISO88592, cp1250), "\x8A");
  EXPECT_EQ(ConvertCharsetCopy("\x8A", cp1250, cpISO88592), "\xA9");
  EXPECT_EQ(ConvertCharsetCopy("\x86\x87", cp1250, cp852), "\xC5\xC5");
  EXPECT_EQ(ConvertCharsetCopy("\x81\x83\x88\x90\x98", cp1250, cp852), "\x81\x83\x88\x90\x98");
  EXPECT_EQ(ConvertCharsetCopy("\x85\x9F", cpISO88592, cp1250), "\x85\x9F");
  EXPECT_EQ(ConvertCharsetCopy(std::string("a\0\xE8", 3), cp1250, cp852), std::string("a\0\x9F", 3));
}

// From cpAscii nothing is converted, not even bytes above 0x7F.
TEST(ConvertCharset, FromAsciiChangesNothing) {
  for (TCodePage to : {cp1250, cp852, cpISO88592})
    EXPECT_EQ(ConvertCharsetCopy("ab\xE8\x80", cpAscii, to), "ab\xE8\x80");
}

// Every byte from 1 upward that both pages hold survives a trip to the other page and back, one
// byte for one byte.
TEST(ConvertCharset, RoundTripsKeepEveryCharacterBothCodePagesHold) {
  for (TCodePage via : {cp852, cpISO88592}) {
    TIconv convert(IconvName(via), "CP1250");
    ASSERT_TRUE(convert.Ok());
    std::string shared;
    for (int b = 1; b <= 0xFF; ++b)
      if (b < 0x80 || convert(Byte(b))) shared += char(b);
    EXPECT_GT(shared.size(), 127u + 60u);
    std::string text = shared;
    ConvertCharset(text, cp1250, via);
    EXPECT_EQ(text.size(), shared.size());
    ConvertCharset(text, via, cp1250);
    EXPECT_EQ(text, shared) << CodePageNames[via];
  }
}

// Each 8-bit page reaches UTF-8 through cp1250: the result must equal converting to cp1250 and
// letting iconv decode that, with KeptAsIs bytes left out.
TEST(ConvertCharset, EightBitToUtf8GoesThroughWindows1250) {
  TIconv cp1250ToUtf8("UTF-8", "CP1250");
  ASSERT_TRUE(cp1250ToUtf8.Ok());
  for (TCodePage from : EightBit) {
    std::string bytes;
    for (int b = 1; b <= 0xFF; ++b)
      if (!(b >= 0x80 && KeptAsIs(from, b))) bytes += char(b);
    const auto expected = cp1250ToUtf8(ConvertCharsetCopy(bytes, from, cp1250));
    ASSERT_TRUE(expected);
    EXPECT_EQ(ConvertCharsetCopy(bytes, from, cpUTF8), *expected) << CodePageNames[from];
  }
  // Box drawing, which windows-1250 lacks, arrives as its ASCII replacements.
  EXPECT_EQ(ConvertCharsetCopy("\xDA\xC4\xBF\xB3\xBA\xCE\xCD\xCA", cp852, cpUTF8), "+-+|||==");
}

// These results match the 8-bit examples above: cp852 gets the same bytes, and cpAscii the same
// letters, as converting the cp1250 text.
TEST(ConvertCharset, Utf8ToEightBit) {
  EXPECT_EQ(ConvertCharsetCopy("Žluťoučký kůň", cpUTF8, cp1250), "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2");
  EXPECT_EQ(ConvertCharsetCopy("Žluťoučký kůň", cpUTF8, cpAscii), "Zlutoucky kun");
  EXPECT_EQ(ConvertCharsetCopy("Žluťoučký kůň", cpUTF8, cp852), "\xA6lu\x9Cou\x9Fk\xEC k\x85\xE5");
  EXPECT_EQ(ConvertCharsetCopy("Š€", cpUTF8, cpISO88592), "\xA9" "E");
  // Characters windows-1250 lacks become '?'.
  EXPECT_EQ(ConvertCharsetCopy("aж€😀b", cpUTF8, cp1250), "a?\x80?b");
  EXPECT_EQ(ConvertCharsetCopy(std::string("a\0b", 3), cpUTF8, cp1250), std::string("a\0b", 3));
}

// The cp1250 bytes without a character go to UTF-8 in a form that converts back to the same bytes.
TEST(ConvertCharset, BytesWithoutCharacterSurviveUtf8) {
  const std::string undefined = "\x81\x83\x88\x90\x98";
  EXPECT_EQ(ConvertCharsetCopy(ConvertCharsetCopy(undefined, cp1250, cpUTF8), cpUTF8, cp1250), undefined);
}

namespace {
const char* const MalformedUtf8[] = {
    "\xC3",              // cut short
    "a\x80",             // continuation without a lead byte
    "\xC0\xAF",          // overlong
    "\xE0\x80\xAF",      // overlong
    "\xED\xA0\x80",      // surrogate
    "\xF4\x90\x80\x80",  // above U+10FFFF
    "ok\xFF",
    "\xE2\x82",
};
}  // namespace

// Any malformed sequence empties the whole result for every target, not only the bad part.
TEST(ConvertCharset, MalformedUtf8GivesEmptyText) {
  for (const char* text : MalformedUtf8)
    for (TCodePage to : {cpAscii, cp1250, cp852, cpISO88592})
      EXPECT_EQ(ConvertCharsetCopy(text, cpUTF8, to), "") << testing::PrintToString(text);
}

// Decoding stops at the first NUL, so the malformed 0xFF after it is never read.
TEST(Utf8ToWide, DecodesUpToTheFirstNul) {
  EXPECT_EQ(Utf8ToWide("aé€"), u"aé€");
  EXPECT_EQ(Utf8ToWide(std::string_view("ab\0\xFF", 4)), u"ab");
  EXPECT_EQ(Utf8ToWide(""), u"");
}

TEST(Utf8ToWide, CharactersAboveFfffBecomeSurrogatePairs) {
  EXPECT_EQ(Utf8ToWide("x😀"), std::u16string(u"x\xD83D\xDE00"));
  EXPECT_EQ(WideToUtf8(u"x\xD83D\xDE00"), "x😀");
}

TEST(Utf8ToWide, MalformedGivesEmpty) {
  for (const char* text : MalformedUtf8) EXPECT_EQ(Utf8ToWide(text), u"") << testing::PrintToString(text);
}

// 1000 units of a three-byte character must give all 3000 bytes and decode back to the same units.
TEST(WideToUtf8, ThreeByteTextIsNotCut) {
  const std::u16string euros(1000, u'€');
  const std::string encoded = WideToUtf8(euros);
  EXPECT_EQ(encoded.size(), 3000u);
  EXPECT_EQ(Utf8ToWide(encoded), euros);
}

// Each unpaired surrogate, whether a low one first or a high one last, becomes U+FFFD.
TEST(WideToUtf8, LoneSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(WideToUtf8(std::u16string(u"a\xD800" u"b")), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(WideToUtf8(std::u16string(u"\xDC00\xD800")), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// UpperCaseCz works on cp1250 bytes and changes only the Czech lowercase letters; NUL is kept.
TEST(UpperCaseCz, CzechLettersOnly) {
  EXPECT_EQ(UpperCaseCz("p\xF8\xEDli\x9A"), "P\xD8\xCDLI\x8A");
  // ä ö ü ľ ĺ ŕ ł stay.
  EXPECT_EQ(UpperCaseCz("\xE4\xF6\xFC\xBE\xE5\xE0\xB3"), "\xE4\xF6\xFC\xBE\xE5\xE0\xB3");
  EXPECT_EQ(UpperCaseCz(std::string("az\0", 3)), std::string("AZ\0", 3));
}

// For all 256 bytes, uppercasing the UTF-8 form must match uppercasing the byte in cp1250 and then
// converting it.
TEST(UpperCaseCzUtf8, AgreesWithUpperCaseCzForEveryWindows1250Character) {
  for (int b = 0; b <= 0xFF; ++b) {
    const std::string utf8 = ConvertCharsetCopy(Byte(b), cp1250, cpUTF8);
    EXPECT_EQ(UpperCaseCzUtf8(utf8), ConvertCharsetCopy(UpperCaseCz(Byte(b)), cp1250, cpUTF8)) << std::hex << b;
  }
  EXPECT_EQ(UpperCaseCzUtf8("příliš žluťoučký kůň úpěl ďábelské ódy; äöü"),
            "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY; äöü");
}

// Characters outside Czech, and bytes that do not form UTF-8, are copied unchanged, and ASCII
// after them is still uppercased.
TEST(UpperCaseCzUtf8, LeavesOtherCharactersAndMalformedBytesAlone) {
  EXPECT_EQ(UpperCaseCzUtf8("жё ǎ € 😀"), "жё ǎ € 😀");
  EXPECT_EQ(UpperCaseCzUtf8("\xFF" "a\xC3"), "\xFF" "A\xC3");
  // A stray lead byte must not swallow the letter after it.
  EXPECT_EQ(UpperCaseCzUtf8("\xC5š"), "\xC5Š");
}
