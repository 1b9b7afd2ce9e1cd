/*
 * Tests the sound table, which holds named entries for wave files in the program's Sounds folder.
 * AddSounds appends entries. PlayTableSound loads an entry's wave, pans it by a screen position
 * and hands it to the wave output, and named system events go to themed event sounds. The fixture
 * creates the Sounds folder under ProgramDir, turns sounds and music on, and after each test frees
 * the table and the settings file. TInstalledRecorders captures what reaches the wave output and
 * the event player. Settings come from an ini file opened by UseSettings, and freeing the table
 * writes them back, so Saved frees before it saves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/FilesFixture.h"
#include "files/uDIniFile.h"
#include "shell/RecordingOutput.h"
#include "shell/WaveBytes.h"
#include "shell/uSounds.h"

namespace {
class SoundTable : public FilesFixture {
 protected:
  // Both switches are globals and start on, so every test begins able to play. The loop in
  // WhatStaysSilent turns them off through settings and has to set them again.
  void SetUp() override {
    FilesFixture::SetUp();
    std::filesystem::create_directory(ProgramDir + "Sounds");
    SoundsEnabled = SoundsMusic = true;
  }
  // FreeSounds runs before the settings file is deleted, because freeing the table writes to
  // IniFile. std::exchange leaves IniFile null for the next test.
  void TearDown() override {
    FreeSounds();
    delete std::exchange(IniFile, nullptr);
    FilesFixture::TearDown();
  }
  // Writes the text as treelevels.ini in Work and opens it as the global IniFile. The caller
  // deletes that object before calling again, as the loops here do.
  void UseSettings(const std::string& Text) {
    Put(Work + "treelevels.ini", Text);
    IniFile = new TDIniFile(Work + "treelevels.ini");
  }
  // Frees the table, which writes the settings, and gives the file's text.
  std::string Saved() {
    FreeSounds();
    IniFile->Save();
    return Get(Work + "treelevels.ini");
  }
  // A table entry playing a constant mono sound.
  std::size_t ConstantSound(const char* Name, std::int16_t Value) {
    // Two equal frames are enough for panning checks: each output frame then shows the left and
    // right volume directly, e.g. 1000 at the left edge becomes {1000, 0}.
    Put(ProgramDir + "Sounds/" + Name + ".wav", MonoPcm16Wave({Value, Value}));
    // False leaves the entry enabled. The returned value is the new entry's index.
    return AddSounds({Name}, false);
  }

  // Declared before Output and Events so it is constructed first; both pointers are copied from it
  // in declaration order.
  TInstalledRecorders Recorders;
  TRecordingWaveOutput* Output = Recorders.Output;
  TRecordingEventSound* Events = Recorders.Events;
};

TEST_F(SoundTable, AddSoundsNamesTheFilesInTheSoundsFolder) {
  // AddSounds returns the index of its first new entry: 0 for the first two names, 2 for the
  // third. Passing true adds the entries disabled.
  EXPECT_EQ(AddSounds({"BDown", "BUp"}, true), 0u);
  EXPECT_EQ(AddSounds({"Warning"}, false), 2u);
  ASSERT_EQ(Sounds.size(), 3u);
  EXPECT_EQ(Sounds[0].FileName, "Sounds/BDown.wav");
  EXPECT_EQ(Sounds[1].DefaultFileName, "Sounds/BUp.wav");
  EXPECT_FALSE(Sounds[1].Enabled);
  // Warning gets an empty file name, while BDown and BUp are named even though no files were
  // created for them.
  EXPECT_EQ(Sounds[2].FileName, "");
  EXPECT_TRUE(Sounds[2].Enabled);
  // The working copy DSounds grows along with Sounds.
  EXPECT_EQ(DSounds.size(), 3u);
}

TEST_F(SoundTable, PanVolumesFollowThePosition) {
  const struct {
    std::int32_t X, Width, Left, Right;
  } cases[] = {
      {0, 1919, 65536, 0},   {1919, 1919, 0, 65536}, {500, 1000, 32768, 32768}, {250, 1000, 49152, 16384},
      {-40, 1000, 65536, 0}, {1040, 1000, 0, 65536}, {300, 0, 32768, 32768},     {300, -1, 32768, 32768},
  };
  // Volumes are out of 65536 and fall linearly across the width. X 250 of 1000 gives 65536 * 750 /
  // 1000 = 49152 left and 16384 right. X is held to 0..Width, so -40 and 1040 give the edges, and
  // a width of zero or less centres the sound at 32768 each.
  for (const auto& c : cases)
    EXPECT_EQ(PanVolumes(c.X, c.Width), std::make_pair(c.Left, c.Right)) << c.X << " of " << c.Width;
}

TEST_F(SoundTable, SoundAtEitherEdgeComesFromThatSide) {
  const std::size_t index = ConstantSound("Pan", 1000);
  const struct {
    std::int32_t X, Width;
    std::vector<std::int16_t> Frames;
  } cases[] = {
      {0, 1919, {1000, 0, 1000, 0}},
      {1919, 1919, {0, 1000, 0, 1000}},
      {100, 0, {500, 500, 500, 500}},
  };
  for (const auto& c : cases) {
    Output->Played.clear();
    // The mono value 1000 comes out as stereo pairs scaled by PanVolumes. At X 0 only the left
    // carries it, at the far edge only the right, and with width 0 each side gets 1000 * 32768 /
    // 65536 = 500. Played is cleared per case, so index 0 is this case's play.
    PlayTableSound(index, c.X, c.Width);
    ASSERT_EQ(Output->Played.size(), 1u) << c.X;
    EXPECT_EQ(Output->Played[0].Channels, 2) << c.X;
    EXPECT_EQ(Output->Played[0].Samples16, c.Frames) << c.X;
  }
}

TEST_F(SoundTable, NewSoundStopsThePreviousOneAndPlaysUntilTheOutputDrains) {
  const std::size_t first = ConstantSound("One", 1), second = ConstantSound("Two", 2);
  PlayTableSound(first, 0, 100);
  EXPECT_TRUE(SoundPlaying(first));
  // Stops is a running count, so it is compared with its value just before the second play.
  const int stops = Output->Stops;
  PlayTableSound(second, 0, 100);
  EXPECT_EQ(Output->Stops, stops + 1);
  EXPECT_FALSE(SoundPlaying(first));
  EXPECT_TRUE(SoundPlaying(second));
  // Clearing Queued makes the output look drained, and SoundPlaying then reports the second sound
  // as finished.
  Output->Queued = false;
  EXPECT_FALSE(SoundPlaying(second));
}

TEST_F(SoundTable, WhatStaysSilent) {
  const struct {
    const char* Case;
    const char* Settings;
    bool EntryEnabled;
    bool FileThere;
  } cases[] = {
      {"sounds off in the settings", "[Sounds]\r\nEnabled=0\r\n", true, true},
      {"entry off in the settings", "[Sounds]\r\nQuiet Enabled=0\r\n", true, true},
      {"entry disabled", "", false, true},
      {"file missing", "", true, false},
  };
  for (const auto& c : cases) {
    // The first case switches SoundsEnabled off through its settings, so it is set again before
    // each case.
    SoundsEnabled = true;
    UseSettings(c.Settings);
    // The second argument disables the entry when the case wants it off.
    const std::size_t index = AddSounds({"Quiet"}, !c.EntryEnabled);
    if (c.FileThere) Put(ProgramDir + "Sounds/Quiet.wav", MonoPcm16Wave({1, 2}));
    PlayTableSound(index, 0, 100);
    EXPECT_TRUE(Output->Played.empty()) << c.Case;
    EXPECT_TRUE(Events->Played.empty()) << c.Case;
    // No message either: staying silent here is not treated as an error.
    EXPECT_TRUE(Ignores.empty()) << c.Case;
    // Each case frees the table, the settings object and the file, so the next case starts from an
    // empty table.
    FreeSounds();
    delete std::exchange(IniFile, nullptr);
    std::filesystem::remove(ProgramDir + "Sounds/Quiet.wav");
  }
}

TEST_F(SoundTable, EntryWithoutAFilePlaysTheDefaultEvent) {
  const std::size_t index = AddSounds({"Warning"}, false);
  PlayTableSound(index, 0, 100);
  EXPECT_TRUE(Output->Played.empty());
  // Warning has no file name, so the play goes to the event player as the bell event and not to
  // the wave output.
  EXPECT_EQ(Events->Played, std::vector<std::string>{"bell"});
}

TEST_F(SoundTable, BrokenFileIsReportedOnceNotAtEveryPress) {
  // Four bytes are only the start of a RIFF header, so loading fails.
  Put(ProgramDir + "Sounds/Broken.wav", "RIFF");
  const std::size_t index = AddSounds({"Broken"}, false);
  PlayTableSound(index, 0, 100);
  PlayTableSound(index, 0, 100);
  // The second press finds the failure already told and shows nothing more.
  EXPECT_EQ(Ignores.size(), 1u);
  EXPECT_TRUE(Output->Played.empty());
}

TEST_F(SoundTable, SystemEventsPlayTheThemesSounds) {
  const struct {
    const char *Event, *Id;
  } cases[] = {
      {"SystemHand", "dialog-error"},       {"SystemExclamation", "dialog-warning"},
      {"SystemQuestion", "dialog-question"}, {"SystemAsterisk", "dialog-information"},
      {".Default", "bell"},                 {"Close", "window-close"},
      {"Maximize", "window-maximized"},     {"Minimize", "window-minimized"},
      {"RestoreDown", "window-unmaximized"}, {"RestoreUp", "window-unmaximized"},
      {"MenuCommand", "menu-click"},        {"MenuPopup", "menu-popup"},
      {"Open", "window-new"},               {"SystemStart", "service-login"},
      {"SystemExit", "service-logout"},     {"AppGPFault", "dialog-error"},
  };
  for (const auto& c : cases) {
    Events->Played.clear();
    PlayWindowsSound(c.Event);
    // Each event name maps to one theme sound id. RestoreDown and RestoreUp share one, as do
    // SystemHand and AppGPFault, and every play is logged at debug level.
    EXPECT_EQ(Events->Played, std::vector<std::string>{c.Id}) << c.Event;
    EXPECT_TRUE(Log.Has(std::string("Play windows sound ") + c.Event + ".", mlDebug)) << c.Event;
  }
  Events->Played.clear();
  // An unknown name plays nothing.
  PlayWindowsSound("NoSuchEvent");
  EXPECT_TRUE(Events->Played.empty());
}

TEST_F(SoundTable, MissingThemeIsADebugLineNotAMessage) {
  // Setting Error makes the event player fail with this text. The failure goes to the debug log
  // only.
  Events->Error = "Not found";
  PlayWindowsSound("SystemHand");
  EXPECT_TRUE(Ignores.empty());
  EXPECT_TRUE(Log.Has("Event sound dialog-error not played: Not found", mlDebug));
}

TEST_F(SoundTable, PlaySoundFileReplacesWhatPlays) {
  Put(Work + "a.wav", MonoPcm16Wave({7, 8}));
  // PlaySoundFile stops what is playing before it starts, one stop per call.
  const int stops = Output->Stops;
  PlaySoundFile(Work + "a.wav");
  EXPECT_EQ(Output->Stops, stops + 1);
  ASSERT_EQ(Output->Played.size(), 1u);
  EXPECT_EQ(Output->Played[0].Samples16, (std::vector<std::int16_t>{7, 8}));
  EXPECT_TRUE(Log.Has("Play sound " + Work + "a.wav.", mlDebug));
  // An empty name plays nothing, so the count stays at the one earlier play.
  PlaySoundFile("");
  EXPECT_EQ(Output->Played.size(), 1u);
}

// The streaming player's four keys are never read nor written: hand-set values stay as they are.
TEST_F(SoundTable, SettingsKeepTheEntriesOnlyAfterTheDialogChangedThem) {
  const std::string streaming = "Reduce=0\r\n16bits=0\r\nFrequency=11025\r\nStereo=0\r\n";
  const struct {
    const char* Case;
    bool Apply;
    std::string Expected;
  } cases[] = {
      {"untouched", false, "\r\n[Sounds]\r\n" + streaming + "Enabled=1\r\nMusic=1\r\n"},
      {"applied", true,
       "\r\n[Sounds]\r\n" + streaming + "Enabled=1\r\nMusic=0\r\nBDown=Sounds/Other.wav\r\nBDown Enabled=1\r\n"},
  };
  for (const auto& c : cases) {
    UseSettings("[Sounds]\r\n" + streaming);
    AddSounds({"BDown"}, true);
    // RegisterSoundsRW ties the entries to the settings. Still, only changes made through the
    // working copy are written back.
    RegisterSoundsRW();
    if (c.Apply) {
      // The change is made on DSounds and then applied; Sounds itself is never edited directly.
      FillWorkingCopy();
      DSounds[0].FileName = "Sounds/Other.wav";
      DSounds[0].Enabled = true;
      ApplyWorkingCopy(false);
    }
    // The saved text starts with a UTF-8 byte-order mark and a blank line. The applied case adds
    // the entry's file and Enabled key, and it saves Music=0 where the untouched case keeps 1.
    EXPECT_EQ(Saved(), "\xEF\xBB\xBF" + c.Expected) << c.Case;
    delete std::exchange(IniFile, nullptr);
  }
}

TEST_F(SoundTable, StoredChoicesAreReadAtTheFirstPlay) {
  Put(Work + "mine.wav", MonoPcm16Wave({3, 3}));
  UseSettings("[Sounds]\r\nMine=" + Work + "mine.wav\r\nMine Enabled=1\r\n");
  const std::size_t index = AddSounds({"Mine"}, true);
  // The stored choice is read only now, at the first play, and replaces the entry's name under
  // Sounds.
  PlayTableSound(index, 50, 100);
  ASSERT_EQ(Output->Played.size(), 1u);
  EXPECT_EQ(Sounds[index].FileName, Work + "mine.wav");
}

TEST_F(SoundTable, WorkingCopyKnowsWhichFilesExistAndTheirLengths) {
  // 4000 samples at 8000 Hz last 500 ms, the Length checked below.
  Put(ProgramDir + "Sounds/Here.wav", MonoPcm16Wave(std::vector<std::int16_t>(4000), 8000));
  AddSounds({"Here", "Gone", "Warning"}, false);
  FillWorkingCopy();
  ASSERT_EQ(DSounds.size(), 3u);
  EXPECT_TRUE(DSounds[0].FileExists);
  EXPECT_EQ(DSounds[0].Length, 500u);
  // A named but absent file has FileExists false and length 0. Warning, with no file name at all,
  // is not found either.
  EXPECT_FALSE(DSounds[1].FileExists);
  EXPECT_EQ(DSounds[1].Length, 0u);
  EXPECT_FALSE(DSounds[2].FileExists);
}

TEST_F(SoundTable, ApplyKeepsTheWaveLoadedForPreview) {
  const std::size_t index = ConstantSound("Kept", 9);
  FillWorkingCopy();
  // The wave is loaded into the working copy, as a preview would load it.
  DSounds[index].Wave = LoadSoundWave(DSounds[index].FileName);
  ApplyWorkingCopy(true);
  // Equal pointers: applying hands the loaded wave over to the table instead of dropping it.
  EXPECT_EQ(Sounds[index].Wave, DSounds[index].Wave);
}
// 24-bit and float samples are waves the output cannot take: told once per file, however often
// the button is pressed; another file is told again.
TEST_F(SoundTable, AWaveThatCannotPlayIsToldOncePerFile) {
  // A 24-bit mono PCM wave: 30 data bytes make ten 3-byte frames.
  const std::string wide = Riff(PcmFormatChunk(1, 8000, 24) + Chunk("data", std::string(30, '\1')));
  // Format tag 3 with 32-bit samples in 4-byte blocks: ten frames in 40 bytes.
  const std::string floating = Riff(FormatChunk(3, 1, 8000, 32, 4) + Chunk("data", std::string(40, '\0')));
  Put(ProgramDir + "Sounds/Wide.wav", wide);
  Put(ProgramDir + "Sounds/Float.wav", floating);
  const std::size_t first = AddSounds({"Wide", "Float"}, false);
  // Messages from adding the entries are cleared, so only the plays are counted.
  Ignores.clear();
  for (int press = 0; press < 3; ++press) PlayTableSound(first, 0, 100);
  for (int press = 0; press < 3; ++press) PlayTableSound(first + 1, 0, 100);
  std::vector<std::string> told;
  for (const std::string& message : Messages())
    if (message.find("cannot be played") != std::string::npos) told.push_back(message);
  // Six presses on two files give exactly two messages, one naming each file in press order.
  ASSERT_EQ(told.size(), 2u) << ::testing::PrintToString(Messages());
  EXPECT_NE(told[0].find("Wide.wav"), std::string::npos) << told[0];
  EXPECT_NE(told[1].find("Float.wav"), std::string::npos) << told[1];
  EXPECT_TRUE(Log.Has("Sound Sounds/Wide.wav not played: Wave format cannot be played.", mlDebug));
}

TEST_F(SoundTable, AnOutputFailureIsToldOncePerFile) {
  const std::size_t index = ConstantSound("Dead", 5);
  // With Error set, every play fails at the output with this text.
  Output->Error = "Audio device cannot be opened: none";
  Ignores.clear();
  for (int press = 0; press < 3; ++press) PlayTableSound(index, 0, 100);
  // Three presses give one message, and the failed sound does not count as playing.
  EXPECT_EQ(Messages().size(), 1u) << ::testing::PrintToString(Messages());
  EXPECT_FALSE(SoundPlaying(index));
}

// However long the wave, the output takes it in blocks of its own size, panned on the way.
TEST_F(SoundTable, ALongWaveIsStreamedInBlocks) {
  const std::size_t frames = 100000;
  Put(ProgramDir + "Sounds/Long.wav", MonoPcm16Wave(std::vector<std::int16_t>(frames, 1000)));
  const std::size_t index = AddSounds({"Long"}, false);
  PlayTableSound(index, 0, 100);
  ASSERT_EQ(Output->Played.size(), 1u);
  // Each mono 16-bit frame becomes a 4-byte stereo frame, so 100000 frames give 400000 bytes.
  const std::size_t stereoBytes = frames * 4;
  // The expected count is the rounded-up quotient, so a partial last block counts as one.
  EXPECT_EQ(Output->Blocks, int((stereoBytes + TRecordingWaveOutput::BlockSize - 1) / TRecordingWaveOutput::BlockSize));
  std::vector<std::int16_t> expected;
  // At X 0 of 100 the whole volume goes left, so every frame is {1000, 0}.
  for (std::size_t i = 0; i < frames; ++i) expected.insert(expected.end(), {1000, 0});
  EXPECT_EQ(Output->Played[0].Samples16, expected);
}
}  // namespace
