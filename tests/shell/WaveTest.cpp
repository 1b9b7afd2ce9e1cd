/*
 * Tests the wave loader TWave. It parses RIFF chunks and expands A-law and mu-law codes to 16-bit
 * PCM behind a rebuilt 44-byte header. It also derives frame counts and lengths in milliseconds,
 * recovers what it can from damaged files, builds new PCM waves, converts channels with
 * per-channel volumes and plays through the recording output. Most cases write their bytes to the
 * same sound.wav in Work, load it, and compare the buffer and the messages gathered in Ignores.
 * The bytes come from WaveBytes.h, so each test's input reads field by field.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "files/FilesFixture.h"
#include "shell/RecordingOutput.h"
#include "shell/WaveBytes.h"
#include "shell/uWave.h"

namespace {
class Wave : public FilesFixture {
 protected:
  std::string Write(const std::string& Bytes) {
    // Every call overwrites the same file, so the cases in a loop never see each other's bytes.
    const std::string name = Work + "sound.wav";
    Put(name, Bytes);
    return name;
  }
  // The texts of the messages, without the file name that file errors add.
  static std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    // A message without a newline is kept whole: find gives npos, and substr then takes
    // everything.
    for (const TIgnore& i : Ignores) texts.push_back(i.Msg.substr(0, i.Msg.find('\n')));
    return texts;
  }
  static std::vector<std::int16_t> Samples16(const TWave& W) {
    // DataSize / 2 rounds down, so an odd trailing byte is not read.
    std::vector<std::int16_t> samples(W.DataSize / 2);
    std::memcpy(samples.data(), W.Samples, samples.size() * 2);
    return samples;
  }
};

TEST_F(Wave, G711ExpansionFollowsTheStandardsSegments) {
  const struct {
    std::uint8_t Code;
    std::int16_t ALaw, MuLaw;
  } cases[] = {
      {0xD5, 8, 716},     {0x55, -8, -716},     {0xAA, 32256, 5372}, {0x2A, -32256, -5372},
      {0xFF, 848, 0},     {0x7F, -848, 0},      {0x80, 5504, 32124}, {0x00, -5504, -32124},
      {0xC5, 264, 1564},  {0xF0, 688, 120},
  };
  // Each code is checked under both laws. Codes differing only in the top bit give results of
  // opposite sign, e.g. 0xD5 gives 8 and 0x55 gives -8 in A-law.
  for (const auto& c : cases) {
    EXPECT_EQ(ALawToLinear(c.Code), c.ALaw) << int(c.Code);
    EXPECT_EQ(MuLawToLinear(c.Code), c.MuLaw) << int(c.Code);
  }
}

TEST_F(Wave, ALawFileBecomesSixteenBitPcm) {
  std::string codes(8000, '\xD5');
  // One code differs, so the order of samples is checked and not only the common value.
  codes[1] = '\x2A';
  const std::string name = Write(Riff(FormatChunk(6, 1, 8000, 8, 1) + Chunk("data", codes)));
  TWave w;
  ASSERT_TRUE(w.LoadFromFile(name));
  EXPECT_EQ(w.Format.FormatTag, 1);
  EXPECT_EQ(w.Format.BitsPerSample, 16);
  EXPECT_EQ(w.Format.BlockAlign, 2);
  // After expansion each code takes 2 bytes: 8000 codes become 16000 bytes, which at 8000 Hz is
  // 16000 bytes a second and 1000 ms.
  EXPECT_EQ(w.Format.AvgBytesPerSec, 16000u);
  EXPECT_EQ(w.DataSize, 16000u);
  // The header is rebuilt in canonical form: 12 bytes of RIFF, 24 of fmt and 8 of data header, so
  // the data header sits at offset 36.
  EXPECT_EQ(w.HeadSize, 44u);
  EXPECT_EQ(w.Length(), 1000u);
  EXPECT_EQ(std::string(w.Buffer.Data(), 4), "RIFF");
  EXPECT_EQ(std::string(w.Buffer.Data() + 36, 8), "data" + Le32(16000));
  const auto samples = Samples16(w);
  EXPECT_EQ(samples[0], 8);
  EXPECT_EQ(samples[1], -32256);
  EXPECT_TRUE(Ignores.empty());
}

TEST_F(Wave, MuLawStereoExpandsEverySampleOfEveryChannel) {
  const std::string name = Write(Riff(FormatChunk(7, 2, 8000, 8, 2) + Chunk("data", std::string("\x80\x00\xFF\x7F", 4))));
  TWave w;
  ASSERT_TRUE(w.LoadFromFile(name));
  // SampleCount counts frames, so 4 codes in 2 channels give 2.
  EXPECT_EQ(w.SampleCount, 2u);
  EXPECT_EQ(Samples16(w), (std::vector<std::int16_t>{32124, -32124, 0, 0}));
}

// The codes are read in blocks: every one of them, on both sides of each block's edge, is expanded.
TEST_F(Wave, LongALawDataIsExpandedWhole) {
  // An odd count, 200001, so the last block read is a partial one.
  std::string codes(200001, '\0');
  std::vector<std::int16_t> expected;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // Consecutive codes always differ, by 7 or 8 modulo 256, and all 256 codes occur. The expected
    // values come from ALawToLinear itself.
    codes[i] = char(i * 7 + i / 256);
    expected.push_back(ALawToLinear(std::uint8_t(codes[i])));
  }
  TWave w;
  ASSERT_TRUE(w.LoadFromFile(Write(Riff(FormatChunk(6, 1, 8000, 8, 1) + Chunk("data", codes)))));
  EXPECT_EQ(Samples16(w), expected);
  EXPECT_TRUE(Ignores.empty());
}

// The codes that are there are expanded; nothing is made up for the rest.
TEST_F(Wave, LawFilesCutShortKeepTheSamplesThatAreThere) {
  const struct {
    const char* Case;
    std::string Bytes;
    std::vector<std::string> Messages;
    std::vector<std::int16_t> Samples;
  } cases[] = {
      {"A-law data beyond the end", Riff(FormatChunk(6, 1, 8000, 8, 1) + ChunkHeader("data", 1000) + "\xD5\x2A\xD5"),
       {"File truncated."}, {8, -32256, 8}},
      {"mu-law stereo, half a frame at the end",
       Riff(FormatChunk(7, 2, 8000, 8, 2) + ChunkHeader("data", 1000) + std::string("\x80\x00\xFF", 3)),
       {"File truncated."}, {32124, -32124}},
      {"mu-law stereo, fact beyond the data",
       Riff(FormatChunk(7, 2, 8000, 8, 2) + Chunk("fact", Le32(100)) + Chunk("data", std::string("\x80\x00\xFF\x7F", 4))),
       {"Wave sample count exceeds the data."}, {32124, -32124, 0, 0}},
  };
  for (const auto& c : cases) {
    Ignores.clear();
    TWave w;
    // A data header promising 1000 bytes over a few present bytes still loads. Only the present
    // codes are expanded, and the rebuilt header gives twice their count, e.g. 3 A-law codes
    // become a data size of 6.
    ASSERT_TRUE(w.LoadFromFile(Write(c.Bytes))) << c.Case;
    EXPECT_EQ(Texts(), c.Messages) << c.Case;
    EXPECT_EQ(w.Format.FormatTag, 1) << c.Case;
    // SampleCount times Channels counts samples. In the half-frame case, 3 stereo codes leave 1
    // frame of 2 samples, and the odd code is dropped.
    EXPECT_EQ(w.SampleCount * w.Format.Channels, c.Samples.size()) << c.Case;
    EXPECT_EQ(w.HeadSize, 44u) << c.Case;
    EXPECT_EQ(std::string(w.Buffer.Data() + 36, 8), "data" + Le32(std::uint32_t(2 * c.Samples.size()))) << c.Case;
    EXPECT_EQ(Samples16(w), c.Samples) << c.Case;
  }
}

TEST_F(Wave, LengthsOfTheFormats) {
  const struct {
    const char* Case;
    std::string Bytes;
    std::uint32_t SampleCount, Length;
  } cases[] = {
      {"16-bit stereo, 176400 bytes at 44100", Riff(PcmFormatChunk(2, 44100, 16) + Chunk("data", std::string(176400, 0))),
       44100, 1000},
      {"8-bit mono, 11025 bytes at 22050", Riff(PcmFormatChunk(1, 22050, 8) + Chunk("data", std::string(11025, 0))),
       11025, 500},
      {"fact counts the samples", Riff(PcmFormatChunk(1, 1000, 8) + Chunk("fact", Le32(3)) + Chunk("data", "abcdef")),
       3, 3},
      {"rounded to the nearest millisecond", Riff(PcmFormatChunk(1, 3000, 8) + Chunk("data", "ab")), 2, 1},
  };
  // Length is frames divided by rate in ms, rounded to nearest. 44100 frames at 44100 Hz give
  // 1000, and 11025 at 22050 Hz give 500. A fact of 3 overrides the 6 data bytes, giving 3 ms at
  // 1000 Hz, and 2 frames at 3000 Hz are 0.67 ms, rounded to 1.
  for (const auto& c : cases) {
    const std::string name = Write(c.Bytes);
    TWave w;
    EXPECT_TRUE(w.LoadFromFile(name)) << c.Case;
    EXPECT_EQ(w.SampleCount, c.SampleCount) << c.Case;
    EXPECT_EQ(w.Length(), c.Length) << c.Case;
    // WaveLength works from the file name and must agree with the loaded wave.
    EXPECT_EQ(WaveLength(name), c.Length) << c.Case;
  }
}

TEST_F(Wave, WaveLengthOfAMissingFileIsZeroWithoutAMessage) {
  // An absent file and an empty name both give 0 and no message, so callers may ask about files
  // that need not exist.
  EXPECT_EQ(WaveLength(Work + "none.wav"), 0u);
  EXPECT_EQ(WaveLength(""), 0u);
  EXPECT_TRUE(Ignores.empty());
}

TEST_F(Wave, WaveLengthReadsNoSamples) {
  TWave w;
  // InfoOnly reads the header alone: the length is known while neither the buffer nor the sample
  // pointer is set.
  w.InfoOnly = true;
  ASSERT_TRUE(w.LoadFromFile(Write(MonoPcm16Wave(std::vector<std::int16_t>(4000), 8000))));
  EXPECT_EQ(w.Length(), 500u);
  EXPECT_EQ(w.Buffer.Data(), nullptr);
  EXPECT_EQ(w.Samples, nullptr);
}

// Each file, what it gives, and what is kept of it.
TEST_F(Wave, DamagedFilesGiveAMessageAndKeepWhatIsThere) {
  const std::string fmt = PcmFormatChunk(1, 8000, 8);
  std::string deepList;
  // 20000 LIST headers, each claiming almost 4 GiB and holding the next one. The file must still
  // load with no message.
  for (int i = 0; i < 20000; ++i) deepList += ChunkHeader("LIST", 0xFFFFFFF0) + "INFO";
  // In the block-size case, 2 channels of 16 bits need 4 bytes a frame, so 8 bytes give 2 frames
  // even though a block size of 1 would count 8. Tag 3 with 4-byte blocks gives 1 frame from 4
  // bytes. A fact or fmt chunk after the data is ignored, and a chunk size near 2^32 skips past
  // the data, which is then missing.
  const struct {
    const char* Case;
    std::string Bytes;
    std::vector<std::string> Messages;
    bool Loads;
    std::uint64_t DataSize;
    std::uint32_t SampleCount;
  } cases[] = {
      {"RIFF size 100 too large", Riff(fmt + Chunk("data", "abcd"), 100), {"Wave bytes following repaired."}, true, 4, 4},
      {"bytes after the RIFF size", Riff(fmt + Chunk("data", "abcd"), -2) , {"Wave bytes following repaired."}, true, 4, 4},
      {"odd chunk with its pad byte", Riff(fmt + Chunk("ICMT", "odd") + Chunk("data", "ab")), {}, true, 2, 2},
      {"unknown chunk", Riff(fmt + Chunk("junk", "xy") + Chunk("data", "ab")),
       {"Unknown chunk id %1 in file %2!"}, true, 2, 2},
      {"shorter than 12 bytes", "RIFF\x04", {"File truncated."}, false, 0, 0},
      {"not RIFF", "RIFX" + Le32(4) + "WAVE", {"File is not wave."}, false, 0, 0},
      {"not WAVE", "RIFF" + Le32(4) + "AVI ", {"File is not wave."}, false, 0, 0},
      {"no fmt before data", Riff(Chunk("data", "ab") + fmt), {"Wave format missing before data."}, false, 0, 0},
      {"short fmt", Riff(Chunk("fmt ", std::string(14, '\1')) + Chunk("data", "ab")),
       {"Wave format is too short.", "Wave format missing before data."}, false, 0, 0},
      {"fmt cut by the end", "RIFF" + Le32(16) + "WAVE" + ChunkHeader("fmt ", 16) + "1234",
       {"File truncated.", "Wave data missing."}, false, 0, 0},
      {"zero block size", Riff(FormatChunk(1, 1, 8000, 8, 0) + Chunk("data", "ab")),
       {"Invalid wave format. Channels, block size and sample rate must not be zero."}, false, 0, 0},
      {"zero channels", Riff(FormatChunk(1, 0, 8000, 8, 1) + Chunk("data", "ab")),
       {"Invalid wave format. Channels, block size and sample rate must not be zero."}, false, 0, 0},
      {"zero rate", Riff(FormatChunk(1, 1, 0, 8, 1) + Chunk("data", "ab")),
       {"Invalid wave format. Channels, block size and sample rate must not be zero."}, false, 0, 0},
      {"fact beyond the data", Riff(fmt + Chunk("fact", Le32(1000)) + Chunk("data", "abc")),
       {"Wave sample count exceeds the data."}, true, 3, 3},
      {"block size smaller than a frame", Riff(FormatChunk(1, 2, 8000, 16, 1) + Chunk("data", "abcdefgh")),
       {"Wave sample count exceeds the data."}, true, 8, 2},
      {"fact after the data", Riff(fmt + Chunk("data", "abc") + Chunk("fact", Le32(1000))), {}, true, 3, 3},
      {"fmt after the data", Riff(fmt + Chunk("data", "abcd") + PcmFormatChunk(2, 8000, 16)), {}, true, 4, 4},
      {"data beyond the end", Riff(fmt + ChunkHeader("data", 1000) + "abcde"), {"File truncated."}, true, 5, 5},
      {"data size near 2^32", Riff(fmt + ChunkHeader("data", 0xFFFFFFFF) + "abc"), {"File truncated."}, true, 3, 3},
      {"chunk size near 2^32 before the data", Riff(fmt + ChunkHeader("junk", 0xFFFFFFFE) + Chunk("data", "ab")),
       {"Unknown chunk id %1 in file %2!", "Wave data missing."}, false, 0, 0},
      {"deep LIST nesting", Riff(deepList + fmt + Chunk("data", "ab")), {}, true, 2, 2},
      {"unknown format tag", Riff(FormatChunk(3, 1, 8000, 32, 4) + Chunk("data", "abcd")),
       {"Invalid wave format. Chunk format tag is %1."}, true, 4, 1},
  };
  for (const auto& c : cases) {
    Ignores.clear();
    const std::string name = Write(c.Bytes);
    TWave w;
    EXPECT_EQ(w.LoadFromFile(name), c.Loads) << c.Case;
    EXPECT_EQ(Texts(), c.Messages) << c.Case;
    // A failed load has nothing more to check.
    if (!c.Loads) continue;
    EXPECT_EQ(w.DataSize, c.DataSize) << c.Case;
    EXPECT_EQ(w.SampleCount, c.SampleCount) << c.Case;
    // The buffer holds the file up to the end of the samples, never more than the file.
    EXPECT_LE(w.HeadSize + w.DataSize, c.Bytes.size()) << c.Case;
    // Samples point into the buffer at HeadSize, and their bytes must equal the file's bytes at
    // that offset.
    EXPECT_EQ(std::string(w.Samples, w.DataSize), c.Bytes.substr(w.HeadSize, w.DataSize)) << c.Case;
  }
}

TEST_F(Wave, UnknownChunkNamesItsIdAndTheFile) {
  const std::string name = Write(Riff(PcmFormatChunk(1, 8000, 8) + Chunk("junk", "") + Chunk("data", "ab")));
  TWave w;
  w.LoadFromFile(name);
  ASSERT_EQ(Ignores.size(), 1u);
  // ReplaceParam puts each parameter in quotes, and the id of an empty chunk is still named.
  EXPECT_EQ(ReplaceParam(Ignores[0].Msg, Ignores[0].Params), "Unknown chunk id 'junk' in file '" + name + "'!");
  EXPECT_EQ(Ignores[0].MsgType, mlWarning);
}

TEST_F(Wave, NewWaveHasAPcmFormatAndACanonicalHeader) {
  TWave w(2, 22050, 16);
  EXPECT_EQ(w.Format.FormatTag, 1);
  // The block is 2 channels * 2 bytes = 4, and 22050 * 4 = 88200 bytes a second.
  EXPECT_EQ(w.Format.BlockAlign, 4);
  EXPECT_EQ(w.Format.AvgBytesPerSec, 88200u);
  w.SetSampleCount(10);
  // SetSampleCount sizes the data from the frame size: 10 frames of 4 bytes.
  EXPECT_EQ(w.DataSize, 40u);
  EXPECT_EQ(w.HeadSize, 44u);
  // RIFF size 76 is 36 bytes after the size field (4 for WAVE, 24 for fmt, 8 for the data header)
  // plus 40 data bytes.
  EXPECT_EQ(std::string(w.Buffer.Data(), 44), "RIFF" + Le32(76) + "WAVE" + PcmFormatChunk(2, 22050, 16) + ChunkHeader("data", 40));
}

// Volumes are fractions of 65536; products are rounded toward zero.
TEST_F(Wave, ConvertChannelsScalesEachChannel) {
  const struct {
    const char* Case;
    std::uint16_t From, To, Bits;
    std::string In;
    std::int32_t Left, Right;
    std::string Out;
  } cases[] = {
      {"mono to stereo", 1, 2, 16, Pcm16({1000, -3}), 65536, 32768, Pcm16({1000, 500, -3, -1})},
      {"mono to mono copies", 1, 1, 16, Pcm16({1000, -3}), 0, 0, Pcm16({1000, -3})},
      {"stereo to mono", 2, 1, 16, Pcm16({1000, -3, -3, -3}), 65536, 32768, Pcm16({499, -2})},
      {"stereo to stereo", 2, 2, 16, Pcm16({1000, 1000}), 16384, 65536, Pcm16({250, 1000})},
      {"8-bit around 128", 1, 2, 8, std::string("\x80\xFF\x00", 3), 32768, 65536,
       std::string("\x80\x80\xBF\xFF\x40\x00", 6)},
  };
  // Stereo to mono mixes the scaled channels and halves them. (1000 + (-3) * 32768 / 65536) / 2 =
  // 499.25 is kept as 499, and (-3 - 1.5) / 2 = -2.25 becomes -2.
  for (const auto& c : cases) {
    TWave in(c.From, 8000, c.Bits);
    // The count is in frames: bytes divided by From * Bits / 8.
    in.SetSampleCount(std::uint32_t(c.In.size() / (c.From * c.Bits / 8)));
    // 8-bit samples are unsigned around 128. 0xFF lies 127 above it, and half of that, 63, gives
    // 0xBF on the left; 0x00 at -128 gives -64, that is 0x40.
    std::memcpy(in.Samples, c.In.data(), c.In.size());
    const auto out = in.ConvertChannels(c.To, c.Left, c.Right);
    ASSERT_NE(out, nullptr) << c.Case;
    EXPECT_EQ(out->Format.Channels, c.To) << c.Case;
    EXPECT_EQ(out->SampleCount, in.SampleCount) << c.Case;
    EXPECT_EQ(std::string(out->Samples, out->DataSize), c.Out) << c.Case;
  }
}

TEST_F(Wave, PlayGoesToTheOutputAndGivesItsError) {
  TInstalledRecorders recorders;
  TRecordingWaveOutput& recorder = *recorders.Output;
  auto w = std::make_shared<TWave>();
  ASSERT_TRUE(w->LoadFromFile(Write(MonoPcm16Wave({5, 6, 7}))));
  // An empty string means the output took the wave.
  EXPECT_EQ(PlayWave(w), "");
  recorder.Error = "Audio device cannot be opened: none";
  // With Error set, the output's text comes back. The attempt is still recorded, hence two plays.
  EXPECT_EQ(PlayWave(w), recorder.Error);
  ASSERT_EQ(recorder.Played.size(), 2u);
  EXPECT_EQ(recorder.Played[0].Channels, 1);
  EXPECT_EQ(recorder.Played[0].Samples16, (std::vector<std::int16_t>{5, 6, 7}));
  // The caller tells it.
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Wave, AdpcmPlaysOnceDecoded) {
  TInstalledRecorders recorders;
  TRecordingWaveOutput& recorder = *recorders.Output;
  auto w = std::make_shared<TWave>();
  // Format tag 17 with 4 bits and 256-byte blocks; the fact chunk's 505 becomes the sample count.
  ASSERT_TRUE(w->LoadFromFile(Write(Riff(FormatChunk(17, 1, 8000, 4, 256) + Chunk("fact", Le32(505)) +
                                         Chunk("data", std::string(256, 0))))));
  EXPECT_EQ(w->SampleCount, 505u);
  // Before Decode, the output refuses this format with the text below.
  EXPECT_EQ(PlayWave(w), "Wave format cannot be played.");
  ASSERT_TRUE(w->Decode());
  // Decode leaves 16-bit PCM with tag 1, which then plays in stereo, full volume left and silent
  // right.
  EXPECT_EQ(PlayWave(w, 2, 65536, 0), "");
  ASSERT_EQ(recorder.Played.size(), 1u);
  EXPECT_EQ(recorder.Played[0].Bits, 16);
  EXPECT_EQ(recorder.Played[0].Samples16, (std::vector<std::int16_t>{1, 0, -1, 0}));
  EXPECT_EQ(w->Format.FormatTag, 1);
}
}  // namespace

namespace {
TEST_F(Wave, OwnButtonSoundsLoadCleanly) {
  const struct {
    const char* Name;
    std::uint32_t Length;
  } cases[] = {{"BDown.wav", 60}, {"BUp.wav", 40}};
  for (const auto& c : cases) {
    TWave w;
    // TL_SOURCE_DIR points at the source tree, so the button sounds are read as they sit in
    // resources.
    ASSERT_TRUE(w.LoadFromFile(std::string(TL_SOURCE_DIR) + "/resources/Sounds/" + c.Name)) << c.Name;
    EXPECT_EQ(w.Length(), c.Length) << c.Name;
    EXPECT_EQ(w.Format.Channels, 1) << c.Name;
  }
  // Neither file gives any message.
  EXPECT_TRUE(Ignores.empty());
}
}  // namespace
