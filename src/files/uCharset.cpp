/*
 * Converts text between UTF-8, UTF-16 and three Central European 8-bit code pages, and upper-cases
 * windows-1250 and UTF-8 text. Every lookup table is built at compile time from CodePageChars:
 * CodePageTable and its 256-byte expansion ByteMaps remap bytes between the 8-bit pages and ASCII,
 * while Cp1250Bytes, Cp1250BytesBelow800 and Cp1250Utf8 map windows-1250 to and from Unicode.
 * ConvertCharset sends UTF-8 through windows-1250, decoding to it before remapping or remapping to
 * it before encoding. SequenceLength is the one UTF-8 check that DecodeUtf8, ValidUtf8Prefix and
 * ReplaceInvalidUtf8 share.
 */
#include "files/uCharset.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {
using TCharsOfBytes = std::array<char16_t, 128>;

// The published mappings of the bytes 80..FF hex (windows-1250, IBM852, ISO-8859-2);
// 0 marks a byte that has no character.
constexpr std::array<TCharsOfBytes, 3> CodePageChars = {{
    {0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
     0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
     0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
     0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
     0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
     0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
     0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
     0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9},
    {0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7, 0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
     0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A, 0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
     0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E, 0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
     0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A, 0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
     0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
     0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE, 0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
     0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161, 0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
     0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0},
    {0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087, 0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F,
     0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097, 0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,
     0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
     0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
     0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
     0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
     0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
     0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9},
}};

// Only cp1250, cp852 and cpISO88592 have rows; the index is the code page minus cp1250, so cp852
// reads row 1.
constexpr const TCharsOfBytes& CharsOf(TCodePage CodePage) { return CodePageChars[CodePage - cp1250]; }

// Every character of Chars is replaced by the single byte Ascii.
struct TAsciiGroup {
  std::u16string_view Chars;
  char Ascii;
};

// What a character becomes where the target code page lacks it.
constexpr TAsciiGroup AsciiGroups[] = {
    {u"ÁÂÄĂĄ", 'A'}, {u"áâäăą", 'a'}, {u"ÇĆČ", 'C'}, {u"çćč", 'c'}, {u"ĎĐ", 'D'}, {u"ďđ", 'd'},
    {u"ÉËĘĚ", 'E'}, {u"éëęě", 'e'}, {u"ÍÎ", 'I'}, {u"íî", 'i'}, {u"ĹĽŁ", 'L'}, {u"ĺľł", 'l'},
    {u"ŃŇ", 'N'}, {u"ńň", 'n'}, {u"ÓÔÖŐ", 'O'}, {u"óôöő", 'o'}, {u"ŔŘ", 'R'}, {u"ŕř", 'r'},
    {u"ŚŞŠ", 'S'}, {u"śşš", 's'}, {u"ŢŤ", 'T'}, {u"ţť", 't'}, {u"ÚÜŮŰ", 'U'}, {u"úüůű", 'u'},
    {u"Ý", 'Y'}, {u"ý", 'y'}, {u"ŹŻŽ", 'Z'}, {u"źżž", 'z'}, {u"ß", 'b'},
    {u"\u00A0ˇ˘˛¸¨˝˙░▒▓█▄▀■", ' '}, {u"´‚‘’", '\''}, {u"„“”", '"'}, {u"‹«", '<'}, {u"›»", '>'},
    {u"…•·", '.'}, {u"†‡±", '+'}, {u"‰", '%'}, {u"–—\u00AD¬", '-'},
    {u"™", 't'}, {u"€", 'E'}, {u"©", 'c'}, {u"®", 'R'}, {u"µ", 'u'}, {u"¤", 'o'}, {u"°", '~'},
    {u"×", 'x'}, {u"÷", '/'}, {u"¦", '|'}, {u"§", '\x15'}, {u"¶", '\x14'},
    {u"│║┤╣├╠┼╬", '|'}, {u"─", '-'}, {u"═╩╦", '='}, {u"┌┐└┘╔╗╚╝┴┬", '+'},
};

// Reached only while the constexpr tables are built, so a character found in no group makes the
// build fail instead of yielding a wrong byte at run time.
constexpr std::uint8_t AsciiReplacement(char16_t Char) {
  for (const TAsciiGroup& group : AsciiGroups)
    if (group.Chars.find(Char) != std::u16string_view::npos) return std::uint8_t(group.Ascii);
  throw "a character of the code pages has no ASCII replacement";  // stops the compilation
}

// The byte of Char in CodePage, or 0 when the code page lacks it.
constexpr std::uint8_t ByteOf(char16_t Char, TCodePage CodePage) {
  const TCharsOfBytes& chars = CharsOf(CodePage);
  // A character at index i sits at byte 0x80 + i, so a real answer is never 0 and 0 can mean
  // absent.
  for (std::size_t i = 0; i < chars.size(); ++i)
    if (chars[i] == Char) return std::uint8_t(0x80 + i);
  return 0;
}

// Bytes without a character, and the control range of ISO-8859-2, pass unchanged.
constexpr bool KeepsByte(TCodePage From, std::uint8_t Byte) {
  // For example cpISO88592 keeps 0x85 although its row lists a character for it, while
  // windows-1250 keeps only bytes whose entry is 0.
  return CharsOf(From)[Byte - 0x80] == 0 || (From == cpISO88592 && Byte < 0xA0);
}

// Order of choice: a kept byte, then for an ASCII target always the replacement, then the same
// character in the target page, then the box-drawing case, and last the ASCII replacement, which
// lands below 0x80 even in an 8-bit target.
constexpr std::uint8_t TableEntry(TCodePage To, TCodePage From, std::uint8_t Byte) {
  if (KeepsByte(From, Byte)) return Byte;
  const char16_t c = CharsOf(From)[Byte - 0x80];
  if (To == cpAscii) return AsciiReplacement(c);
  if (const std::uint8_t target = ByteOf(c, To)) return target;
  if (To == cp852 && (c == u'†' || c == u'‡')) return 0xC5;  // the box-drawing cross
  return AsciiReplacement(c);
}

// Fills all 4 × 3 × 128 entries: to runs over the targets cpAscii..cpISO88592, from over the three
// 8-bit sources.
constexpr TCodePageTable BuildCodePageTable() {
  TCodePageTable table{};
  for (int to = cpAscii; to <= cpISO88592; ++to)
    for (int from = cp1250; from <= cpISO88592; ++from)
      for (int byte = 0x80; byte <= 0xFF; ++byte)
        table[to][from - cp1250][byte - 0x80] = TableEntry(TCodePage(to), TCodePage(from), std::uint8_t(byte));
  return table;
}

constexpr std::array<std::uint8_t, 256> BuildUpCaseTable() {
  std::array<std::uint8_t, 256> table{};
  // Starts from identity so that every byte outside the listed letters maps to itself.
  for (int i = 0; i < 256; ++i) table[i] = std::uint8_t(i);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = std::uint8_t(c - 'a' + 'A');
  constexpr std::string_view lower = "\x9A\x9D\x9E\xE1\xE8\xE9\xEC\xED\xEF\xF2\xF3\xF8\xF9\xFA\xFD";
  constexpr std::string_view upper = "\x8A\x8D\x8E\xC1\xC8\xC9\xCC\xCD\xCF\xD2\xD3\xD8\xD9\xDA\xDD";
  // lower and upper pair their bytes by position and have the same length.
  for (std::size_t i = 0; i < lower.size(); ++i) table[std::uint8_t(lower[i])] = std::uint8_t(upper[i]);
  return table;
}
}  // namespace

// The header's extern declarations give these constexpr tables external linkage, so other files
// read the same compile-time data.
constexpr TCodePageTable CodePageTable = BuildCodePageTable();
constexpr std::array<std::uint8_t, 256> UpCaseTable = BuildUpCaseTable();

namespace {
// The table's rows with the bytes below 80 hex, so that converting needs no branch.
using TByteMaps = std::array<std::array<std::array<std::uint8_t, 256>, 3>, 4>;

// Bytes below 0x80 map to themselves and the rest copy CodePageTable, so ConvertBytes needs one
// flat 256-entry row per source and target.
constexpr TByteMaps BuildByteMaps() {
  TByteMaps maps{};
  for (int to = cpAscii; to <= cpISO88592; ++to)
    for (int from = 0; from < 3; ++from)
      for (int byte = 0; byte < 256; ++byte)
        maps[to][from][byte] = byte < 0x80 ? std::uint8_t(byte) : CodePageTable[to][from][byte - 0x80];
  return maps;
}

constexpr TByteMaps ByteMaps = BuildByteMaps();

// A windows-1250 byte as a character; a byte without one stands for the control character of the
// same value, so that it survives a round trip through UTF-8.
constexpr char16_t Cp1250Char(std::uint8_t Byte) {
  return Byte < 0x80 || CharsOf(cp1250)[Byte - 0x80] == 0 ? Byte : CharsOf(cp1250)[Byte - 0x80];
}

struct TCharByte {
  char16_t Char;
  std::uint8_t Byte;
};

// Sorted by character so Cp1250Byte can binary-search it; the control characters standing for
// unmapped bytes are included, so they convert back to their own bytes.
constexpr std::array<TCharByte, 128> BuildCp1250Bytes() {
  std::array<TCharByte, 128> pairs{};
  for (int byte = 0x80; byte <= 0xFF; ++byte) pairs[byte - 0x80] = {Cp1250Char(std::uint8_t(byte)), std::uint8_t(byte)};
  std::sort(pairs.begin(), pairs.end(), [](TCharByte a, TCharByte b) { return a.Char < b.Char; });
  return pairs;
}

constexpr std::array<TCharByte, 128> Cp1250Bytes = BuildCp1250Bytes();

// Characters below U+0800 (one or two UTF-8 bytes) are looked up directly.
constexpr std::array<std::uint8_t, 0x800> BuildCp1250BytesBelow800() {
  std::array<std::uint8_t, 0x800> bytes{};
  // ASCII maps to itself and everything else below U+0800 to '?', then the windows-1250 pairs are
  // written over it.
  for (int c = 0; c < 0x800; ++c) bytes[c] = c < 0x80 ? std::uint8_t(c) : '?';
  for (const TCharByte pair : Cp1250Bytes)
    if (pair.Char < 0x800) bytes[pair.Char] = pair.Byte;
  return bytes;
}

constexpr std::array<std::uint8_t, 0x800> Cp1250BytesBelow800 = BuildCp1250BytesBelow800();

// The windows-1250 byte of Char, or '?' when the code page lacks it.
std::uint8_t Cp1250Byte(char32_t Char) {
  // Characters from U+0800 on are binary-searched among the 128 sorted pairs; any not found give
  // '?'.
  if (Char < 0x800) return Cp1250BytesBelow800[Char];
  const auto found = std::lower_bound(Cp1250Bytes.begin(), Cp1250Bytes.end(), Char,
                                      [](TCharByte pair, char32_t c) { return pair.Char < c; });
  return found != Cp1250Bytes.end() && found->Char == Char ? found->Byte : '?';
}

// One character as one to three UTF-8 bytes; slots past Length stay zero.
struct TUtf8Bytes {
  std::uint8_t Length;
  char Bytes[3];
};

// For example U+00E9 gives 0xC0 | 0x03 = 0xC3 and 0x80 | 0x29 = 0xA9, two bytes.
constexpr TUtf8Bytes EncodeUtf8(char16_t Char) {
  if (Char < 0x80) return {1, {char(Char)}};
  if (Char < 0x800) return {2, {char(0xC0 | Char >> 6), char(0x80 | (Char & 0x3F))}};
  return {3, {char(0xE0 | Char >> 12), char(0x80 | (Char >> 6 & 0x3F)), char(0x80 | (Char & 0x3F))}};
}

constexpr std::array<TUtf8Bytes, 256> BuildCp1250Utf8() {
  std::array<TUtf8Bytes, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = EncodeUtf8(Cp1250Char(std::uint8_t(byte)));
  return table;
}

// At most three bytes each, because all windows-1250 characters lie below U+10000.
constexpr std::array<TUtf8Bytes, 256> Cp1250Utf8 = BuildCp1250Utf8();

}  // namespace

// Characters below U+10000 reuse EncodeUtf8; the rest take four bytes, with the top three bits in
// the lead byte.
void AppendUtf8(std::string& Out, char32_t Char) {
  if (Char < 0x10000) {
    const TUtf8Bytes bytes = EncodeUtf8(char16_t(Char));
    Out.append(bytes.Bytes, bytes.Length);
    return;
  }
  const char bytes[4] = {char(0xF0 | Char >> 18), char(0x80 | (Char >> 12 & 0x3F)),
                         char(0x80 | (Char >> 6 & 0x3F)), char(0x80 | (Char & 0x3F))};
  Out.append(bytes, 4);
}

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the sequence starting at Text[i], or 0 when it is malformed.
std::size_t SequenceLength(std::string_view Text, std::size_t i) {
  const auto c = static_cast<unsigned char>(Text[i]);
  const std::size_t left = Text.size() - i;
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(Text[i + k]); };
  // Leads 0x80..0xC1 and above 0xF4 fall through to 0: continuation bytes start no character, and
  // C0/C1 could only encode values below 0x80. Each branch checks left before reading, so a
  // sequence cut off by the end of Text counts as malformed.
  if (c >= 0xC2 && c <= 0xDF) return left >= 2 && IsContinuation(at(1)) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3 || !IsContinuation(at(1)) || !IsContinuation(at(2))) return 0;
    if (c == 0xE0 && at(1) < 0xA0) return 0;  // overlong
    if (c == 0xED && at(1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4 || !IsContinuation(at(1)) || !IsContinuation(at(2)) || !IsContinuation(at(3))) return 0;
    if (c == 0xF0 && at(1) < 0x90) return 0;  // overlong
    if (c == 0xF4 && at(1) >= 0x90) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

char32_t DecodeUtf8(std::string_view Text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(Text[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  const std::size_t length = SequenceLength(Text, i);
  if (length == 0) return MalformedUtf8Char;
  // The lead keeps 0x1F for two bytes, 0x0F for three, 0x07 for four; for C3 A9, 0x03 << 6 | 0x29
  // gives 0xE9.
  char32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(Text[i + k]) & 0x3F);
  i += length;
  return c;
}

namespace {

std::string Utf8ToCp1250(std::string_view Text) {
  // Each character gives one output byte and uses at least one input byte, so the input size
  // suffices; the unused end is trimmed afterwards.
  std::string result(Text.size(), '\0');
  char* out = result.data();
  for (std::size_t i = 0; i < Text.size();) {
    if (const auto byte = std::uint8_t(Text[i]); byte < 0x80) {
      *out++ = char(byte);
      ++i;
    } else if (const char32_t c = DecodeUtf8(Text, i); c != MalformedUtf8Char) {
      *out++ = char(Cp1250Byte(c));
    } else {
      // One malformed sequence discards the whole text, not just that character.
      return {};
    }
  }
  result.resize(std::size_t(out - result.data()));
  return result;
}

std::string Cp1250ToUtf8(std::string_view Text) {
  std::size_t length = 0;
  // The first pass sums the exact output length, so the buffer is allocated once.
  for (char c : Text) length += Cp1250Utf8[std::uint8_t(c)].Length;
  // Every character is copied as three bytes, so the last one needs two spare.
  std::string result(length + 2, '\0');
  char* out = result.data();
  for (char c : Text) {
    const TUtf8Bytes& bytes = Cp1250Utf8[std::uint8_t(c)];
    // All three slots are copied but out advances only by Length; the next character overwrites
    // the surplus.
    std::memcpy(out, bytes.Bytes, sizeof bytes.Bytes);
    out += bytes.Length;
  }
  result.resize(length);
  return result;
}

void ConvertBytes(std::string& Text, TCodePage From, TCodePage To) {
  // An ASCII source is left as it is.
  if (From == To || From == cpAscii) return;
  const auto& map = ByteMaps[To][From - cp1250];
  for (char& c : Text) c = char(map[std::uint8_t(c)]);
}
}  // namespace

static_assert([] {
  // Checks at compile time that each byte UpCaseTable changes, and its upper-case form, are two
  // UTF-8 bytes long, so UpperCaseCzUtf8 can overwrite in place without shifting the string.
  for (int byte = 0x80; byte <= 0xFF; ++byte)
    if (UpCaseTable[byte] != byte && (Cp1250Utf8[byte].Length != 2 || Cp1250Utf8[UpCaseTable[byte]].Length != 2))
      return false;
  return true;
}(), "UpperCaseCzUtf8 relies on letters of two bytes in both cases");

std::size_t ValidUtf8Prefix(std::string_view Text) {
  std::size_t i = 0;
  while (i < Text.size()) {
    // ASCII runs are checked eight bytes at a time.
    if (Text.size() - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, Text.data() + i, 8);
      // A word with no high bit set in any of its bytes is pure ASCII; memcpy avoids unaligned
      // reads.
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(Text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = SequenceLength(Text, i);
    // The prefix ends at the lead byte of the first malformed sequence; "ab\xC0" gives 2.
    if (length == 0) return i;
    i += length;
  }
  return i;
}

std::string ReplaceInvalidUtf8(std::string Text) {
  // Valid text is handed back as passed, with no second buffer.
  if (IsValidUtf8(Text)) return Text;
  std::string valid;
  // Room for half as much again, since each bad byte grows from one byte to three.
  valid.reserve(Text.size() + Text.size() / 2);
  for (std::size_t i = 0; i < Text.size();) {
    const std::size_t length = static_cast<unsigned char>(Text[i]) < 0x80 ? 1 : SequenceLength(Text, i);
    // Only the one bad byte is replaced; the continuation bytes after it are each malformed too,
    // so "\xE0\x80" yields two replacements.
    if (length == 0) {
      valid += "\xEF\xBF\xBD";
      ++i;
    } else {
      valid.append(Text, i, length);
      i += length;
    }
  }
  return valid;
}

bool IsValidUtf8(std::string_view Text) { return ValidUtf8Prefix(Text) == Text.size(); }

void ConvertCharset(std::string& Text, TCodePage From, TCodePage To) {
  if (From == To) return;
  if (From == cpUTF8) {
    Text = Utf8ToCp1250(Text);
    ConvertBytes(Text, cp1250, To);
  } else if (To == cpUTF8) {
    ConvertBytes(Text, From, cp1250);
    Text = Cp1250ToUtf8(Text);
  } else {
    ConvertBytes(Text, From, To);
  }
}

std::string ConvertCharsetCopy(std::string_view Text, TCodePage From, TCodePage To) {
  std::string result(Text);
  ConvertCharset(result, From, To);
  return result;
}

std::u16string Utf8ToWide(std::string_view Text) {
  // Without a NUL, find gives npos and substr keeps the whole text.
  Text = Text.substr(0, Text.find('\0'));
  std::u16string result;
  // UTF-16 never needs more units than UTF-8 has bytes: a four-byte sequence becomes two units.
  result.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size();) {
    const char32_t c = DecodeUtf8(Text, i);
    if (c == MalformedUtf8Char) return {};
    if (c < 0x10000) {
      result += char16_t(c);
    } else {
      // For U+1F600, 0xF600 >> 10 = 0x3D gives 0xD83D and 0xF600 & 0x3FF = 0x200 gives 0xDE00.
      result += char16_t(0xD800 + ((c - 0x10000) >> 10));
      result += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return result;
}

namespace {
// Count UTF-16 units, the i-th from Unit(i), as UTF-8; a lone surrogate becomes U+FFFD and is
// counted in Lone.
template <class TUnit>
std::string Utf16AsUtf8(std::size_t Count, TUnit Unit, std::size_t& Lone) {
  std::string result;
  // At most three bytes per unit; a pair of two units gives four.
  result.reserve(Count * 3);
  Lone = 0;
  for (std::size_t i = 0; i < Count; ++i) {
    char32_t c = Unit(i);
    if (c >= 0xD800 && c <= 0xDFFF) {
      // At the last unit next is 0, which is no low surrogate, so a trailing high surrogate is
      // lone; a low surrogate coming first is lone as well.
      const char16_t next = i + 1 < Count ? Unit(i + 1) : 0;
      const bool paired = c < 0xDC00 && next >= 0xDC00 && next <= 0xDFFF;
      if (paired) ++i;
      else ++Lone;
      // D83D, DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = paired ? 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00) : 0xFFFD;
    }
    AppendUtf8(result, c);
  }
  return result;
}
}  // namespace

std::string WideToUtf8(std::u16string_view Text) {
  std::size_t lone = 0;
  // The lone count is dropped; callers see only U+FFFD in the text.
  return Utf16AsUtf8(Text.size(), [Text](std::size_t i) { return Text[i]; }, lone);
}

std::string Utf16BytesToUtf8(std::string_view Bytes, bool BigEndian, bool& Damaged) {
  const auto byte = [Bytes](std::size_t i) { return char16_t(std::uint8_t(Bytes[i])); };
  const auto unit = [&](std::size_t i) {
    const char16_t first = byte(2 * i), second = byte(2 * i + 1);
    // Big-endian reads the bytes 00 41 as 0x0041; little-endian reads them as 0x4100.
    return char16_t(BigEndian ? first << 8 | second : second << 8 | first);
  };
  std::size_t lone = 0;
  std::string text = Utf16AsUtf8(Bytes.size() / 2, unit, lone);
  const bool oddByte = Bytes.size() % 2 != 0;
  if (oddByte) AppendUtf8(text, 0xFFFD);
  Damaged = lone > 0 || oddByte;
  return text;
}

char Cp1250AsciiOf(char32_t Char) {
  const std::uint8_t byte = Cp1250Byte(Char);
  // Cp1250Byte gives '?' for a missing character, so a byte below 0x80 counts only when it equals
  // Char; U+4E00 gives '?' and so 0.
  if (byte < 0x80) return Char == byte ? char(byte) : '\0';
  // Row 0 is the windows-1250 source; a byte KeepsByte left alone stays at or above 0x80 and gives
  // 0.
  const std::uint8_t ascii = CodePageTable[cpAscii][0][byte - 0x80];
  return ascii < 0x80 ? char(ascii) : '\0';
}

std::string UpperCaseCz(std::string_view Text) {
  std::string result(Text);
  for (char& c : result) c = char(UpCaseTable[std::uint8_t(c)]);
  return result;
}

std::string UpperCaseCzUtf8(std::string_view Text) {
  std::string result(Text);
  for (std::size_t i = 0; i < result.size();) {
    const std::size_t start = i;
    const char32_t c = DecodeUtf8(result, i);
    if (c < 0x80) {
      // ASCII and two-byte replacements keep the length, so editing result while decoding it
      // leaves i valid.
      result[start] = char(UpCaseTable[c]);
    } else if (c == MalformedUtf8Char) {
      // DecodeUtf8 leaves i on a malformed byte, so stepping one byte here keeps the loop moving
      // and the byte unchanged.
      ++i;
    } else if (i - start == 2) {
      const std::uint8_t byte = Cp1250Byte(c);
      if (UpCaseTable[byte] != byte) std::memcpy(&result[start], Cp1250Utf8[UpCaseTable[byte]].Bytes, 2);
    }
  }
  return result;
}
