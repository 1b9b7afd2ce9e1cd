// Sound output of waves held in memory. The window program installs the real one; without one
// (the command-line tool) nothing plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// The PCM bytes of a wave being played, block by block: fills at most Size bytes of Out (whole
// frames) and returns how many, 0 at the end. Called on the output's own thread.
using TWaveSource = std::function<std::size_t(char* Out, std::size_t Size)>;

class TWaveOutput {
 public:
  virtual ~TWaveOutput() = default;
  // Queues a wave of PCM samples (8-bit unsigned or 16-bit signed) behind those still playing;
  // its samples are asked for as they are heard, so memory does not grow with its length.
  // Returns an error text, empty when the samples are on their way.
  virtual std::string Play(std::uint16_t Channels, std::uint32_t SamplesPerSec, std::uint16_t BitsPerSample,
                           TWaveSource Source) = 0;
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
