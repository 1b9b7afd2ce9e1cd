// Event sounds of the framework's controls. Nothing plays yet: the table, the wave output and
// the Sounds dialog come later; callers already make their calls here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/uTypes.h"

// Appends one table entry per name; returns the index of the first.
std::size_t AddSounds(const TArrayOfString& Names, bool Disabled);
// Plays the system's sound for Event, such as "SystemHand".
void PlayWindowsSound(const std::string& Event);
// Plays entry Index panned by X within Width.
void PlayTableSound(std::size_t Index, std::int32_t X, std::int32_t Width);
// Inert until the sound table is built: at shutdown it will stop playing and free the sounds.
void FreeSounds();
