#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/SdlWaveOutput.h"
#include "files/uFiles.h"
#include "shell/WaveBytes.h"
#include "shell/uSounds.h"

namespace {
// Serves Bytes as a wave's source does.
TWaveSource SourceOf(std::string Bytes) {
  return [Bytes = std::move(Bytes), done = std::size_t(0)](char* Out, std::size_t Size) mutable {
    const std::size_t count = std::min(Size, Bytes.size() - done);
    std::memcpy(Out, Bytes.data() + done, count);
    done += count;
    return count;
  };
}

class SdlOutput : public testing::Test {
 protected:
  void SetUp() override {
    // No sound card here: SDL's own driver that plays into nothing, at the real pace.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Output = NewSdlWaveOutput();
  }
  std::unique_ptr<TWaveOutput> Output;
};

TEST_F(SdlOutput, PlaysUntilTheQueueDrainsOrStops) {
  EXPECT_FALSE(Output->Playing());
  const std::string second = Pcm16(std::vector<std::int16_t>(22050, 500));
  EXPECT_EQ(Output->Play(1, 22050, 16, SourceOf(second)), "");
  EXPECT_TRUE(Output->Playing());
  // Queued behind the first.
  EXPECT_EQ(Output->Play(2, 8000, 8, SourceOf(std::string(8000, '\x90'))), "");
  Output->Stop();
  EXPECT_FALSE(Output->Playing());
}

// One block of each kind, whose nibbles never move the sample away from 1000.
TEST_F(SdlOutput, DecodesBothAdpcmKinds) {
  std::string msCoefficients;
  for (const std::int16_t c : {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232})
    msCoefficients += Le16(std::uint16_t(c));
  const struct {
    const char* Case;
    std::string Format, Block;
    std::size_t Samples;
  } cases[] = {
      // The predictor 1000 and step index 0.
      {"IMA ADPCM", Le16(17) + Le16(1) + Le32(8000) + Le32(4055) + Le16(256) + Le16(4) + Le16(2) + Le16(505),
       Le16(1000) + std::string(254, '\0'), 505},
      // Coefficient pair 0 (256, 0) repeats the last sample; delta 16; both first samples 1000.
      {"MS ADPCM",
       Le16(2) + Le16(1) + Le32(8000) + Le32(4096) + Le16(256) + Le16(4) + Le16(32) + Le16(500) + Le16(7) +
           msCoefficients,
       std::string(1, '\0') + Le16(16) + Le16(1000) + Le16(1000) + std::string(249, '\0'), 500},
  };
  for (const auto& c : cases) {
    const std::string riff =
        Riff(Chunk("fmt ", c.Format) + Chunk("fact", Le32(std::uint32_t(c.Samples))) + Chunk("data", c.Block));
    TPcmSamples pcm;
    ASSERT_EQ(Output->Decode(riff, pcm), "") << c.Case;
    EXPECT_EQ(pcm.Channels, 1) << c.Case;
    EXPECT_EQ(pcm.SamplesPerSec, 8000u) << c.Case;
    EXPECT_EQ(pcm.Samples, std::vector<std::int16_t>(c.Samples, 1000)) << c.Case;
  }
}

TEST_F(SdlOutput, AudioThatCannotStartIsToldOnce) {
  const std::string driver = getenv("SDL_AUDIODRIVER");
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const std::string samples = Pcm16({1, 2});
  const std::string first = Output->Play(1, 8000, 16, SourceOf(samples)),
                    second = Output->Play(1, 8000, 16, SourceOf(samples));
  setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  EXPECT_TRUE(first.starts_with("Audio cannot be started: ")) << first;
  EXPECT_EQ(second, "");
  EXPECT_FALSE(Output->Playing());
}

// Pages the process holds now.
long ResidentPages() {
  long size = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> size >> resident;
  return resident;
}

// A long 8 kHz button sound: playing it costs no memory in proportion to its length (it was
// converted whole twice, growing about elevenfold).
TEST_F(SdlOutput, PlayingALongWaveTakesNoMemoryOfItsLength) {
  const std::string file = ProgramDir + "Long.wav";
  const std::size_t frames = 8000 * 600;
  std::ofstream(file, std::ios::binary) << MonoPcm16Wave(std::vector<std::int16_t>(frames, 300));
  const std::size_t index = AddSounds({"Long"}, false);
  Sounds[index].FileName = file;
  Sounds[index].Wave = LoadSoundWave(file);
  ASSERT_TRUE(Sounds[index].Wave && Sounds[index].Wave->Samples);
  SetWaveOutput(std::move(Output));
  const long before = ResidentPages();
  PlayTableSound(index, 0, 100);
  const long grown = (ResidentPages() - before) * sysconf(_SC_PAGESIZE);
  EXPECT_TRUE(SoundPlaying(index));
  StopSound();
  SetWaveOutput(nullptr);
  Sounds.pop_back();
  DSounds.pop_back();
  std::filesystem::remove(file);
  EXPECT_LT(grown, long(frames * 2 / 4)) << grown << " bytes for a wave of " << frames * 2;
}

TEST_F(SdlOutput, DecodeOfDamagedDataIsAnError) {
  TPcmSamples pcm;
  EXPECT_NE(Output->Decode("RIFF", pcm), "");
  EXPECT_TRUE(pcm.Samples.empty());
}
}  // namespace
