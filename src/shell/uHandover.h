// The frame in which a later start hands its command line to the running instance: a magic
// number, the text's length and the UTF-8 text, one frame per connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view HandoverMagic = "TLH1";
inline constexpr std::size_t HandoverHeaderSize = 8;
// A longer text is refused unread: nobody types a command line of a mebibyte.
inline constexpr std::size_t MaxHandoverText = std::size_t(1) << 20;

std::string EncodeHandover(std::string_view Text);

enum class THandoverState : std::uint8_t { hsIncomplete, hsComplete, hsMalformed, hsTooLarge };

struct THandover {
  THandoverState State = THandoverState::hsIncomplete;
  std::string Text;
};

// What the bytes received so far hold. Bytes after the one frame, a wrong magic number or text
// that is not UTF-8 make the frame malformed.
THandover DecodeHandover(std::string_view Received);
