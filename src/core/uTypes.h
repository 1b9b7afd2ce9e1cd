// Types shared by every subsystem.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Higher is more severe; mlNone is the highest value and means "nothing".
enum TMessageLevel : std::uint8_t {
  mlConfirmation,
  mlDebug,
  mlInformation,
  mlWarning,
  mlError,
  mlFatalError,
  mlNone
};

// The identifiers of TMessageLevel, in order: the one source of its display names.
inline constexpr std::array<const char*, mlNone + 1> MessageLevelIds = {
    "mlConfirmation", "mlDebug", "mlInformation", "mlWarning",
    "mlError", "mlFatalError", "mlNone"};

using TArrayOfString = std::vector<std::string>;

struct TStringPair {
  std::string Name;
  std::string Value;
};

// A position in a caller's data, as the index sorts order them.
using TIndex = std::int32_t;
