// Waves in memory: RIFF/WAVE files read whole, A-law and µ-law expanded to 16-bit PCM, channels
// converted with panning, and played through the installed wave output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/LargeBuffer.h"

class TFile;

// The 16-byte format record of a PCM wave, in file order.
struct TWaveFormat {
  std::uint16_t FormatTag = 0;
  std::uint16_t Channels = 0;
  std::uint32_t SamplesPerSec = 0;
  std::uint32_t AvgBytesPerSec = 0;
  std::uint16_t BlockAlign = 0;
  std::uint16_t BitsPerSample = 0;
};

enum : std::uint16_t {
  WAVE_FORMAT_PCM = 1, WAVE_FORMAT_ADPCM = 2, WAVE_FORMAT_ALAW = 6, WAVE_FORMAT_MULAW = 7, WAVE_FORMAT_IMA_ADPCM = 17
};

// "RIFF", size, "WAVE", "fmt ", 16, the format, "data", size.
inline constexpr std::uint32_t CanonicalHeadSize = 44;

class TWave {
 public:
  TWave() = default;
  // A PCM format; no samples yet.
  TWave(std::uint16_t Channels, std::uint32_t SamplesPerSec, std::uint16_t BitsPerSample);

  TWaveFormat Format;
  // Per channel.
  std::uint32_t SampleCount = 0;
  // Bytes in front of the samples in Buffer.
  std::uint32_t HeadSize = 0;
  std::uint64_t DataSize = 0;
  // The RIFF image: the file's bytes up to the end of its samples, or a canonical header and
  // samples. Large waves sit in huge pages, which spare the system most page faults.
  TLargeBuffer Buffer;
  char* Samples = nullptr;
  // Reads the format and the sample count, no samples.
  bool InfoOnly = false;

  // Problems go to the message service; false when there is nothing to play.
  bool LoadFromFile(const std::string& FileName);
  // Sizes the samples for Count frames behind a canonical header; contents undefined.
  void SetSampleCount(std::uint32_t Count);
  // The same rate, bits and frames with Channels channels, each scaled by its volume (65536 is
  // the whole). 8- and 16-bit PCM only: null for any other wave.
  std::unique_ptr<TWave> ConvertChannels(std::uint16_t Channels, std::int32_t LeftVolume,
                                         std::int32_t RightVolume) const;
  // ADPCM becomes 16-bit PCM through the wave output's decoder; false when it cannot.
  bool Decode();
  // Milliseconds.
  std::uint32_t Length() const;
  // The bytes of whole frames.
  std::uint64_t PcmBytes() const;
  bool IsAdpcm() const { return Format.FormatTag == WAVE_FORMAT_ADPCM || Format.FormatTag == WAVE_FORMAT_IMA_ADPCM; }

 private:
  bool ReadChunks(TFile& File, const std::string& FileName);
  bool LoadData(TFile& File, const std::string& FileName, std::int64_t Start, std::uint32_t Size);
  std::uint64_t FrameLimit() const;
  bool LoadExpanded(TFile& File, std::int64_t Start);
};

// Queues Wave behind what is playing, streamed to the wave output in blocks and kept until it has
// been played: with Channels 1 or 2 converted as ConvertChannels does, with 0 as it is. 8- and
// 16-bit PCM only (ADPCM once decoded). Returns an error text, empty when it plays or there is no
// output.
std::string PlayWave(const std::shared_ptr<TWave>& Wave, std::uint16_t Channels = 0, std::int32_t LeftVolume = 65536,
                     std::int32_t RightVolume = 65536);

// Milliseconds; 0 when the file does not exist or is no wave.
std::uint32_t WaveLength(const std::string& FileName);

// ITU-T G.711 expansion of one code to 16-bit linear PCM.
std::int16_t ALawToLinear(std::uint8_t Code);
std::int16_t MuLawToLinear(std::uint8_t Code);
