/*
 * Keeps the table of named sounds and the Sounds dialog's working copy, plays entries through the
 * wave output, and stores the table in the settings file's "Sounds" section. AddSounds fills the
 * table, and RegisterSoundsRW hooks RWSounds into the settings file once. FillWorkingCopy and
 * ApplyWorkingCopy move entries between the table and the dialog's copy. FreeSounds clears it all
 * at shutdown. While a table sound starts, TMessagesLater routes messages to a presenter that
 * shows them later.
 */
#include "shell/uSounds.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/uLogger.h"
#include "core/uMsg.h"
#include "core/uSystemSounds.h"
#include "files/uDIniFile.h"
#include "files/uFiles.h"
#include "platform/EventSound.h"
#include "platform/MainThread.h"
#include "platform/WaveOutput.h"

std::vector<TSound> Sounds;
std::vector<TDSound> DSounds;
bool SoundsEnabled = true;
bool SoundsMusic = true;
std::function<void()> OnSoundsRead;
std::function<void()> CloseSoundsDialog;

namespace {
constexpr const char* Section = "Sounds";

bool Registered = false;
// The dialog changed the table: the settings write its entries too.
bool TableChanged = false;

void RWSounds(bool Save) {
  IniFile->RWBool(Section, "Enabled", SoundsEnabled, Save);
  IniFile->RWBool(Section, "Music", SoundsMusic, Save);
  // The two flags are read and written every time; entries are written only after the dialog
  // changed them.
  if (Save && !TableChanged) return;
  for (TSound& sound : Sounds) {
    const std::string fileName = sound.FileName;
    IniFile->RWString(Section, sound.Name, sound.FileName, Save);
    IniFile->RWBool(Section, sound.Name + " Enabled", sound.Enabled, Save);
    // A new file name drops the cached wave, so the next play loads that file.
    if (sound.FileName != fileName) sound.Wave.reset();
  }
  if (!Save && OnSoundsRead) OnSoundsRead();
}

void ClearPlaying() {
  for (TSound& sound : Sounds) sound.Playing = false;
}

// Files whose failure to play was told in this run.
std::set<std::string> ReportedFiles;

// A press's sound starts while the mouse button is held: a message shown then would take the
// click away. Its messages are logged at once and shown once the click is done.
class TLaterPresenter : public TMessagePresenter {
 public:
  explicit TLaterPresenter(TMessagePresenter* Real) : FReal(Real) {}
  bool Showing() const override { return FReal && FReal->Showing(); }
  void Show(std::size_t Index) override {
    RunLater([Index] {
      // Checked when it runs: the presenter of that moment, and the message must still exist with
      // a negative Result.
      if (MessagePresenter && Index < Ignores.size() && Ignores[Index].Result < 0) MessagePresenter->Show(Index);
    });
  }

 private:
  TMessagePresenter* FReal;
};

// While it lives, messages are shown later.
class TMessagesLater {
 public:
  // FLater is built from FSaved, which works only because FSaved is declared first. Without a
  // presenter nothing is swapped.
  TMessagesLater() : FSaved(MessagePresenter), FLater(FSaved) {
    if (FSaved) MessagePresenter = &FLater;
  }
  ~TMessagesLater() { MessagePresenter = FSaved; }
  TMessagesLater(const TMessagesLater&) = delete;
  TMessagesLater& operator=(const TMessagesLater&) = delete;

 private:
  TMessagePresenter* FSaved;
  TLaterPresenter FLater;
};
}  // namespace

std::size_t AddSounds(const TArrayOfString& Names, bool Disabled) {
  const std::size_t first = Sounds.size();
  for (const std::string& name : Names) {
    TSound sound;
    sound.Name = name;
    // Example: "Click" gets "Sounds/Click.wav", while "Warning" gets an empty name, which plays
    // the default event sound. DSounds gets a matching entry so both tables keep the same indices.
    sound.FileName = sound.DefaultFileName = name == "Warning" ? "" : "Sounds/" + name + ".wav";
    sound.Enabled = !Disabled;
    DSounds.push_back({nullptr, sound.Enabled, false, 0, sound.FileName});
    Sounds.push_back(std::move(sound));
  }
  return first;
}

void StopSound() {
  ClearPlaying();
  if (TWaveOutput* output = WaveOutput()) output->Stop();
  if (TEventSound* player = EventSound()) player->Stop();
}

void PlaySoundFile(const std::string& FileName) {
  MainLogAdd("Play sound " + FileName + ".", mlDebug);
  if (FileName.empty()) return;
  const std::shared_ptr<TWave> wave = LoadSoundWave(FileName);
  if (!wave || !wave->Samples) return;
  StopSound();
  ReportPlayFailure(FileName, PlayWave(wave));
}

void ReportPlayFailure(const std::string& FileName, const std::string& Error) {
  if (Error.empty()) return;
  // insert reports true only for a file not yet in the set.
  if (ReportedFiles.insert(FileName).second)
    IOErrorMessage(FileName, Error);
  else
    MainLogAdd("Sound " + FileName + " not played: " + Error, mlDebug);
}

std::shared_ptr<TWave> LoadSoundWave(const std::string& FileName) {
  if (FileName.empty() || !FileExistsEx(FileName)) return nullptr;
  auto wave = std::make_shared<TWave>();
  // A file that is no wave stays loaded empty, so that it is reported once.
  if (wave->LoadFromFile(FileName) && wave->IsAdpcm()) wave->Decode();
  return wave;
}

TWave* WaveOrDefaultSound(const std::string& FileName, std::shared_ptr<TWave>& Wave) {
  if (FileName.empty()) {
    PlayWindowsSound(".Default");
    return nullptr;
  }
  if (!Wave) Wave = LoadSoundWave(FileName);
  return Wave && Wave->Samples ? Wave.get() : nullptr;
}

std::pair<std::int32_t, std::int32_t> PanVolumes(std::int32_t X, std::int32_t Width) {
  // Example: Width 100 and X 25 give left 75 * 65536 / 100 = 49152 and right 16384; an X outside
  // 0..Width is clamped to 0 and 65536. The 64-bit product keeps large widths from overflowing.
  if (Width <= 0) return {32768, 32768};
  const auto volume = [Width](std::int64_t Part) {
    return std::int32_t(std::clamp<std::int64_t>(Part * 65536 / Width, 0, 65536));
  };
  return {volume(std::int64_t(Width) - X), volume(X)};
}

void PlayTableSound(std::size_t Index, std::int32_t X, std::int32_t Width) {
  // Registering reads the settings, which may have turned the sounds off.
  RegisterSoundsRW();
  if (!SoundsEnabled || Index >= Sounds.size() || !Sounds[Index].Enabled) return;
  // Lives to the end of the function, so messages from loading and playing are shown later.
  const TMessagesLater later;
  TSound& sound = Sounds[Index];
  if (!WaveOrDefaultSound(sound.FileName, sound.Wave)) return;
  const auto [left, right] = PanVolumes(X, Width);
  StopSound();
  const std::string error = PlayWave(sound.Wave, 2, left, right);
  ReportPlayFailure(sound.FileName, error);
  // Set only when PlayWave returned no error; SoundPlaying clears it.
  sound.Playing = error.empty();
}

bool SoundPlaying(std::size_t Index) {
  if (Index >= Sounds.size() || !Sounds[Index].Playing) return false;
  TWaveOutput* output = WaveOutput();
  // The output is shared, so the flag tells which entry started it; once the output has stopped,
  // the flag is cleared.
  if (output && output->Playing()) return true;
  Sounds[Index].Playing = false;
  return false;
}

void RegisterSoundsRW() {
  // Without a settings file, Registered stays false, so a later call can still register.
  if (Registered || !IniFile) return;
  Registered = true;
  IniFile->RegisterRW(RWFunction<&RWSounds>());
}

void FillWorkingCopy() {
  DSounds.clear();
  for (const TSound& sound : Sounds) {
    const bool exists = !sound.FileName.empty() && FileExistsEx(sound.FileName);
    // Previews start without a wave, and the length is read only for files that exist.
    DSounds.push_back({nullptr, sound.Enabled, exists, exists ? WaveLength(sound.FileName) : 0, sound.FileName});
  }
}

void ApplyWorkingCopy(bool Music) {
  for (std::size_t i = 0; i < Sounds.size() && i < DSounds.size(); ++i) {
    TSound& sound = Sounds[i];
    const TDSound& copy = DSounds[i];
    sound.Enabled = copy.Enabled;
    // A preview's wave is reused; otherwise a changed file is loaded now, and an unchanged one
    // keeps its cached wave.
    if (copy.Wave)
      sound.Wave = copy.Wave;
    else if (copy.FileName != sound.FileName)
      sound.Wave = LoadSoundWave(copy.FileName);
    sound.FileName = copy.FileName;
  }
  SoundsMusic = Music;
  TableChanged = true;
}

void FreeSounds() {
  StopSound();
  if (CloseSoundsDialog) CloseSoundsDialog();
  if (Registered && IniFile) IniFile->UnregisterRW(RWFunction<&RWSounds>());
  // Resetting the flags lets a later AddSounds and RegisterSoundsRW start afresh.
  Registered = false;
  TableChanged = false;
  ReportedFiles.clear();
  Sounds.clear();
  DSounds.clear();
}
