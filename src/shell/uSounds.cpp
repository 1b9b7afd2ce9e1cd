#include "shell/uSounds.h"

#include "shell/uLog.h"

namespace {
TArrayOfString SoundNames;
}

std::size_t AddSounds(const TArrayOfString& Names, bool /*Disabled*/) {
  const std::size_t first = SoundNames.size();
  SoundNames.insert(SoundNames.end(), Names.begin(), Names.end());
  return first;
}

void PlayTableSound(std::size_t /*Index*/, std::int32_t /*X*/, std::int32_t /*Width*/) {}

void PlayWindowsSound(const std::string& Event) { MainLogAdd("Play windows sound " + Event + ".", mlDebug); }
void FreeSounds() {}
