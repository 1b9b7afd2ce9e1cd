#include "platform/SdlWaveOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {
class TSdlWaveOutput : public TWaveOutput {
 public:
  ~TSdlWaveOutput() override {
    if (Device) SDL_CloseAudioDevice(Device);
    if (Initialized) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::string Play(std::uint16_t Channels, std::uint32_t SamplesPerSec, std::uint16_t BitsPerSample,
                   std::string_view Samples) override {
    if (!Open()) return std::exchange(OpenError, "");
    SDL_AudioStream* stream = SDL_NewAudioStream(BitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB, Uint8(Channels),
                                                 int(SamplesPerSec), Obtained.format, Obtained.channels, Obtained.freq);
    if (!stream) return SDL_GetError();
    std::vector<char> converted;
    const bool put = SDL_AudioStreamPut(stream, Samples.data(), int(Samples.size())) == 0 &&
                     SDL_AudioStreamFlush(stream) == 0;
    if (put) {
      converted.resize(std::size_t(SDL_AudioStreamAvailable(stream)));
      converted.resize(std::size_t(std::max(0, SDL_AudioStreamGet(stream, converted.data(), int(converted.size())))));
    }
    SDL_FreeAudioStream(stream);
    if (!put || SDL_QueueAudio(Device, converted.data(), Uint32(converted.size())) != 0) return SDL_GetError();
    SDL_PauseAudioDevice(Device, 0);
    return "";
  }

  void Stop() override {
    if (Device) SDL_ClearQueuedAudio(Device);
  }

  bool Playing() override { return Device && SDL_GetQueuedAudioSize(Device) > 0; }

  std::string Decode(std::string_view RiffImage, TPcmSamples& Pcm) override {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(RiffImage.data(), int(RiffImage.size())), 1, &spec, &buffer, &length))
      return SDL_GetError();
    std::string error;
    if (spec.format == AUDIO_S16LSB && spec.channels > 0) {
      Pcm.Channels = spec.channels;
      Pcm.SamplesPerSec = std::uint32_t(spec.freq);
      Pcm.Samples.resize(length / 2);
      std::memcpy(Pcm.Samples.data(), buffer, Pcm.Samples.size() * 2);
    } else {
      error = "Decoded wave is not 16-bit.";
    }
    SDL_FreeWAV(buffer);
    return error;
  }

 private:
  bool Initialized = false;
  bool Failed = false;
  SDL_AudioDeviceID Device = 0;
  SDL_AudioSpec Obtained{};
  // Told once: a device that cannot be opened stays silent for the rest of the run.
  std::string OpenError;

  bool Open() {
    if (Device || Failed) return Device != 0;
    Failed = true;
    // The program handles its own signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      OpenError = std::string("Audio cannot be started: ") + SDL_GetError();
      return false;
    }
    Initialized = true;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &Obtained, 0);
    if (!Device) {
      OpenError = std::string("Audio device cannot be opened: ") + SDL_GetError();
      return false;
    }
    Failed = false;
    return true;
  }
};
}  // namespace

std::unique_ptr<TWaveOutput> NewSdlWaveOutput() { return std::make_unique<TSdlWaveOutput>(); }
