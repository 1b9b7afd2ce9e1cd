// The desktop's sounds for system events, such as the one a message plays.
#pragma once

#include <array>
#include <string>

// The system events, in their order: "SystemAsterisk", "Close", "SystemHand", ".Default", ...
extern const std::array<const char*, 16> SystemSoundNames;

// Plays the desktop's sound for Event, such as "SystemHand".
void PlayWindowsSound(const std::string& Event);
// The desktop theme's name of a system event; empty for an unknown one.
std::string EventSoundId(const std::string& Event);
