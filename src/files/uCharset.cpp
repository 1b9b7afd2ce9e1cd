#include "files/uCharset.h"

#include <cstdint>
#include <cstring>

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the sequence starting at Text[i], or 0 when it is malformed.
std::size_t SequenceLength(std::string_view Text, std::size_t i) {
  const auto c = static_cast<unsigned char>(Text[i]);
  const std::size_t left = Text.size() - i;
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(Text[i + k]); };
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

bool IsValidUtf8(std::string_view Text) {
  std::size_t i = 0;
  while (i < Text.size()) {
    // ASCII runs are checked eight bytes at a time.
    if (Text.size() - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, Text.data() + i, 8);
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
    if (length == 0) return false;
    i += length;
  }
  return true;
}
