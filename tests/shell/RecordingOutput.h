// Sound outputs that keep what they were asked to play instead of playing it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/EventSound.h"
#include "platform/WaveOutput.h"

struct TPlayedWave {
  std::uint16_t Channels, Bits;
  std::uint32_t Rate;
  std::vector<std::int16_t> Samples16;
};

class TRecordingWaveOutput : public TWaveOutput {
 public:
  // Takes the whole wave at once, in blocks as a device would.
  std::string Play(std::uint16_t Channels, std::uint32_t SamplesPerSec, std::uint16_t BitsPerSample,
                   TWaveSource Source) override {
    TPlayedWave played{Channels, BitsPerSample, SamplesPerSec, {}};
    std::string samples;
    std::vector<char> block(BlockSize);
    for (std::size_t size; Error.empty() && (size = Source(block.data(), block.size())) > 0;) {
      EXPECT_LE(size, block.size());
      samples.append(block.data(), size);
      ++Blocks;
    }
    if (BitsPerSample == 16) {
      played.Samples16.resize(samples.size() / 2);
      std::memcpy(played.Samples16.data(), samples.data(), played.Samples16.size() * 2);
    }
    Played.push_back(std::move(played));
    Queued = true;
    return Error;
  }
  void Stop() override {
    ++Stops;
    Queued = false;
  }
  bool Playing() override { return Queued; }
  // A decoder that knows one thing: every ADPCM wave is the two samples 1, -1 in mono.
  std::string Decode(std::string_view, TPcmSamples& Pcm) override {
    Pcm = {1, 8000, {1, -1}};
    return "";
  }

  static constexpr std::size_t BlockSize = 4096;
  std::vector<TPlayedWave> Played;
  int Blocks = 0;
  bool Queued = false;
  int Stops = 0;
  std::string Error;
};

class TRecordingEventSound : public TEventSound {
 public:
  std::string Play(const std::string& EventId) override {
    Played.push_back(EventId);
    return Error;
  }
  void Stop() override {}
  std::vector<std::string> Played;
  std::string Error;
};

// Both recorders stand in for the outputs while the object lives.
struct TInstalledRecorders {
  TInstalledRecorders() {
    auto output = std::make_unique<TRecordingWaveOutput>();
    Output = output.get();
    SetWaveOutput(std::move(output));
    auto events = std::make_unique<TRecordingEventSound>();
    Events = events.get();
    SetEventSound(std::move(events));
  }
  ~TInstalledRecorders() {
    SetWaveOutput(nullptr);
    SetEventSound(nullptr);
  }
  TRecordingWaveOutput* Output;
  TRecordingEventSound* Events;
};
