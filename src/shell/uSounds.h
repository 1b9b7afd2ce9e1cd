// Event sounds: the desktop's sounds for system events, and the table of the framework's own
// named sounds, each a wave file the user can enable, disable or replace in the Sounds dialog.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/uSystemSounds.h"
#include "core/uTypes.h"
#include "shell/uWave.h"

// One entry of the sound table.
struct TSound {
  // Loaded on first play.
  std::shared_ptr<TWave> Wave;
  bool Enabled = true;
  bool Playing = false;
  // The key of the sound in the settings.
  std::string Name;
  // Relative to the program directory unless absolute; empty plays the default event sound.
  std::string FileName;
  std::string DefaultFileName;
};

// One entry of the working copy the Sounds dialog edits.
struct TDSound {
  // Loaded for a preview.
  std::shared_ptr<TWave> Wave;
  bool Enabled = true;
  bool FileExists = false;
  // Milliseconds.
  std::uint32_t Length = 0;
  std::string FileName;
};

extern std::vector<TSound> Sounds;
extern std::vector<TDSound> DSounds;
// The framework's sounds play at all.
extern bool SoundsEnabled;
extern bool SoundsMusic;
// Refreshes an open Sounds dialog after the settings were read; set by the dialog.
extern std::function<void()> OnSoundsRead;
// Closes an open Sounds dialog at shutdown; set by the dialog.
extern std::function<void()> CloseSoundsDialog;

// Appends one table entry per name; returns the index of the first.
std::size_t AddSounds(const TArrayOfString& Names, bool Disabled);
// Plays entry Index panned by X within Width (the left edge is 0); a Width of 0 or less plays
// it centred. Its messages are shown once no mouse button is held: a press's sound never takes
// the click away.
void PlayTableSound(std::size_t Index, std::int32_t X, std::int32_t Width);
// Plays a wave file in place of what is playing.
void PlaySoundFile(const std::string& FileName);
// A wave that could not be played (Error not empty) is told once per file in a run, and logged
// every time.
void ReportPlayFailure(const std::string& FileName, const std::string& Error);
void StopSound();
// The wave of a sound file; null when the file does not exist, empty when it is no wave.
std::shared_ptr<TWave> LoadSoundWave(const std::string& FileName);
// The wave of FileName, loaded into Wave on first use; null when there is nothing to play. An
// empty name plays the desktop's default sound at once and gives null.
TWave* WaveOrDefaultSound(const std::string& FileName, std::shared_ptr<TWave>& Wave);
// The entry's sound is still being heard.
bool SoundPlaying(std::size_t Index);
// (Left, Right) volumes of 65536 for X within Width.
std::pair<std::int32_t, std::int32_t> PanVolumes(std::int32_t X, std::int32_t Width);

// Reads the "Sounds" section now; its values are written when the sounds are freed.
void RegisterSoundsRW();
// The table into the working copy, with each file's existence and length.
void FillWorkingCopy();
// The working copy into the table; the settings then also write the entries.
void ApplyWorkingCopy(bool Music);
// At shutdown: stops playing, closes the dialog, writes the settings and frees the table.
void FreeSounds();
