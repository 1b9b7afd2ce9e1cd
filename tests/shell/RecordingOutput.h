// Sound outputs that keep what they were asked to play instead of playing it.
#pragma once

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
  std::string Play(std::uint16_t Channels, std::uint32_t SamplesPerSec, std::uint16_t BitsPerSample,
                   std::string_view Samples) override {
    TPlayedWave played{Channels, BitsPerSample, SamplesPerSec, {}};
    if (BitsPerSample == 16) {
      played.Samples16.resize(Samples.size() / 2);
      std::memcpy(played.Samples16.data(), Samples.data(), played.Samples16.size() * 2);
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

  std::vector<TPlayedWave> Played;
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
