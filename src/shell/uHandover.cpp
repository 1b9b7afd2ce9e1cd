/*
 * Frames a command line and checks received bytes against that frame. EncodeHandover writes the
 * four magic bytes, a four-byte little-endian length and the text; "ab" becomes 10 bytes.
 * DecodeHandover can be called again each time more bytes arrive. It answers incomplete until the
 * whole frame is there, and it can reject the frame as early as the first wrong byte or the length
 * field.
 */
#include "shell/uHandover.h"

#include <algorithm>

#include "files/uCharset.h"

namespace {
// Little-endian on the wire, whatever the machine.
void PutUInt32(std::string& Out, std::uint32_t Value) {
  for (int i = 0; i < 4; ++i) Out.push_back(char((Value >> (8 * i)) & 0xFF));
}

std::uint32_t GetUInt32(std::string_view In) {
  std::uint32_t value = 0;
  // Byte 0 ends lowest: the bytes 01 00 00 00 read as 1.
  for (int i = 3; i >= 0; --i) value = (value << 8) | std::uint8_t(In[std::size_t(i)]);
  return value;
}
}  // namespace

std::string EncodeHandover(std::string_view Text) {
  std::string frame;
  frame.reserve(HandoverHeaderSize + Text.size());
  frame.append(HandoverMagic);
  PutUInt32(frame, std::uint32_t(Text.size()));
  frame.append(Text);
  return frame;
}

THandover DecodeHandover(std::string_view Received) {
  using enum THandoverState;
  // A wrong start is known from its first byte on.
  const std::size_t magicSeen = std::min(Received.size(), HandoverMagic.size());
  if (Received.substr(0, magicSeen) != HandoverMagic.substr(0, magicSeen)) return {hsMalformed, {}};
  if (Received.size() < HandoverHeaderSize) return {hsIncomplete, {}};
  // The length follows the four magic bytes at offset 4.
  const std::size_t length = GetUInt32(Received.substr(4, 4));
  // Checked before the text arrives, so an oversized length is refused as soon as the header is
  // complete.
  if (length > MaxHandoverText) return {hsTooLarge, {}};
  const std::size_t total = HandoverHeaderSize + length;
  if (Received.size() < total) return {hsIncomplete, {}};
  if (Received.size() > total) return {hsMalformed, {}};
  const std::string_view text = Received.substr(HandoverHeaderSize);
  if (!IsValidUtf8(text)) return {hsMalformed, {}};
  return {hsComplete, std::string(text)};
}
