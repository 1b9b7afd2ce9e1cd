#include "shell/uSounds.h"

namespace {
TArrayOfString SoundNames;
}

std::size_t AddSounds(const TArrayOfString& Names, bool /*Disabled*/) {
  const std::size_t first = SoundNames.size();
  SoundNames.insert(SoundNames.end(), Names.begin(), Names.end());
  return first;
}

void PlayTableSound(std::size_t /*Index*/, std::int32_t /*X*/, std::int32_t /*Width*/) {}
