// Sound output of waves held in memory. The window program installs the real one; without one
// (the command-line tool) nothing plays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Samples decoded from a compressed wave: 16-bit signed, channels interleaved.
struct TPcmSamples {
  std::uint16_t Channels = 0;
  std::uint32_t SamplesPerSec = 0;
  std::vector<std::int16_t> Samples;
};

class TWaveOutput {
 public:
  virtual ~TWaveOutput() = default;
  // Queues PCM samples (8-bit unsigned or 16-bit signed) behind those still playing. Returns
  // an error text, empty when the samples are on their way.
  virtual std::string Play(std::uint16_t Channels, std::uint32_t SamplesPerSec, std::uint16_t BitsPerSample,
                           std::string_view Samples) = 0;
  // Drops everything queued.
  virtual void Stop() = 0;
  // Something queued has not been heard yet.
  virtual bool Playing() = 0;
  // Decodes the RIFF image of an ADPCM wave. Returns an error text, empty on success.
  virtual std::string Decode(std::string_view RiffImage, TPcmSamples& Pcm) = 0;
};

// Null takes the output away again.
void SetWaveOutput(std::unique_ptr<TWaveOutput> Output);
// Null when none is installed.
TWaveOutput* WaveOutput();
