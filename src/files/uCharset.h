// Character sets: UTF-8 and the Central European code pages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

enum TCodePage : std::uint8_t { cpAscii, cp1250, cp852, cpISO88592, cpUTF8 };

inline constexpr std::array<std::string_view, cpUTF8 + 1> CodePageNames = {
    "ASCII", "windows-1250", "IBM852", "ISO-8859-2", "utf-8"};

// [target cpAscii..cpISO88592][source - cp1250][source byte - 0x80] = target byte.
using TCodePageTable = std::array<std::array<std::array<std::uint8_t, 128>, 3>, 4>;
extern const TCodePageTable CodePageTable;

// windows-1250 bytes: a-z and the Czech lower-case letters to upper case, the rest unchanged.
extern const std::array<std::uint8_t, 256> UpCaseTable;

// True when Text is well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view Text);
// Every byte that is not part of a well-formed character becomes U+FFFD.
std::string ReplaceInvalidUtf8(std::string Text);
// The length of the longest well-formed start of Text.
std::size_t ValidUtf8Prefix(std::string_view Text);

// DecodeUtf8's answer for a byte that starts no well-formed character.
inline constexpr char32_t MalformedUtf8Char = 0xFFFFFFFF;
// The character at Text[i] (i < size), and i moves past it; or MalformedUtf8Char, and i stays.
char32_t DecodeUtf8(std::string_view Text, std::size_t& i);
void AppendUtf8(std::string& Out, char32_t Char);

// What CodePageTable makes of a windows-1250 character in ASCII: ASCII stays, a letter loses its
// marks. 0 where windows-1250 lacks the character or the table keeps a non-ASCII byte.
char Cp1250AsciiOf(char32_t Char);

// Bytes below 0x80 stay; between 8-bit code pages the length never changes. UTF-8 goes through
// windows-1250: characters it lacks become '?', and malformed UTF-8 gives an empty text.
void ConvertCharset(std::string& Text, TCodePage From, TCodePage To);
std::string ConvertCharsetCopy(std::string_view Text, TCodePage From, TCodePage To);

// Stops at the first NUL; malformed UTF-8 gives an empty result. Characters above U+FFFF
// become surrogate pairs.
std::u16string Utf8ToWide(std::string_view Text);
// Surrogate pairs become one character; a lone surrogate becomes U+FFFD.
std::string WideToUtf8(std::u16string_view Text);
// UTF-16 bytes in either byte order as UTF-8; a lone surrogate and a last odd byte become U+FFFD,
// and Damaged tells whether any did.
std::string Utf16BytesToUtf8(std::string_view Bytes, bool BigEndian, bool& Damaged);

// windows-1250 text through UpCaseTable.
std::string UpperCaseCz(std::string_view Text);
// The program's own UTF-8 text upper-cased as UpperCaseCz does the same letters in windows-1250;
// multi-byte characters stay whole and malformed bytes are left as they are.
std::string UpperCaseCzUtf8(std::string_view Text);
