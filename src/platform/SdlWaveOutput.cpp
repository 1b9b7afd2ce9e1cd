/*
 * Plays waves through one SDL audio device, opened at the first Play. Each Play queues a TPlaying
 * holding the wave's source and an SDL_AudioStream that converts to the device's format. SDL's
 * audio thread calls Fill, which takes converted bytes from the front of the queue and pulls 16
 * KiB blocks from its source when the stream runs dry. Play, Stop and Playing touch the queue only
 * under the device lock, which SDL also holds around the callback. Decode is separate: it reads a
 * RIFF image into 16-bit samples.
 */
#include "platform/SdlWaveOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

namespace {
// Source bytes taken at a time: what the converter holds never depends on the wave's length.
constexpr std::size_t BlockSize = 16 * 1024;

// One wave on its way: its source and the converter to the device's format.
struct TPlaying {
  TWaveSource Source;
  SDL_AudioStream* Stream = nullptr;
  bool Drained = false;
};

class TSdlWaveOutput : public TWaveOutput {
 public:
  ~TSdlWaveOutput() override {
    // The device is closed first, so the callback has stopped before the streams it reads are
    // freed.
    if (Device) SDL_CloseAudioDevice(Device);
    for (TPlaying& playing : Queue) SDL_FreeAudioStream(playing.Stream);
    if (Initialized) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::string Play(std::uint16_t Channels, std::uint32_t SamplesPerSec, std::uint16_t BitsPerSample,
                   TWaveSource Source) override {
    // Only the first failure returns its text; later calls find OpenError empty, return "" and
    // queue nothing.
    if (!Open()) return std::exchange(OpenError, "");
    // A source of 8 bits is taken as unsigned 8-bit; any other width is taken as signed 16-bit
    // little-endian.
    SDL_AudioStream* stream = SDL_NewAudioStream(BitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB, Uint8(Channels),
                                                 int(SamplesPerSec), Obtained.format, Obtained.channels, Obtained.freq);
    if (!stream) return SDL_GetError();
    SDL_LockAudioDevice(Device);
    Queue.push_back({std::move(Source), stream, false});
    SDL_UnlockAudioDevice(Device);
    // An SDL device opens paused; unpausing on every Play is harmless once it runs.
    SDL_PauseAudioDevice(Device, 0);
    return "";
  }

  void Stop() override {
    if (!Device) return;
    SDL_LockAudioDevice(Device);
    std::deque<TPlaying> dropped;
    dropped.swap(Queue);
    SDL_UnlockAudioDevice(Device);
    // The sources may hold the last reference to their waves: freed outside the lock.
    for (TPlaying& playing : dropped) SDL_FreeAudioStream(playing.Stream);
  }

  bool Playing() override {
    if (!Device) return false;
    SDL_LockAudioDevice(Device);
    const bool playing = !Queue.empty();
    SDL_UnlockAudioDevice(Device);
    return playing;
  }

  std::string Decode(std::string_view RiffImage, TPcmSamples& Pcm) override {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // A freesrc of 1 lets SDL close the memory stream itself.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(RiffImage.data(), int(RiffImage.size())), 1, &spec, &buffer, &length))
      return SDL_GetError();
    std::string error;
    if (spec.format == AUDIO_S16LSB && spec.channels > 0) {
      Pcm.Channels = spec.channels;
      Pcm.SamplesPerSec = std::uint32_t(spec.freq);
      // Two bytes per sample: a length of 8820 bytes gives 4410 samples across all channels.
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
  // Touched by the audio thread under the device's lock.
  std::deque<TPlaying> Queue;
  std::vector<char> Block = std::vector<char>(BlockSize);

  static void Callback(void* Self, Uint8* Out, int Length) {
    static_cast<TSdlWaveOutput*>(Self)->Fill(Out, Length);
  }

  // Silence where the queue runs dry.
  void Fill(Uint8* Out, int Length) {
    while (Length > 0 && !Queue.empty()) {
      TPlaying& playing = Queue.front();
      // A result of 0 or below means nothing is converted yet: the wave is fed more unless its
      // source has ended, and then it is freed and dropped.
      const int got = SDL_AudioStreamGet(playing.Stream, Out, Length);
      if (got > 0) {
        Out += got;
        Length -= got;
      } else if (!playing.Drained) {
        Feed(playing);
      } else {
        SDL_FreeAudioStream(playing.Stream);
        Queue.pop_front();
      }
    }
    // Whatever the queue cannot fill is written as the device's silence value.
    if (Length > 0) std::memset(Out, Obtained.silence, std::size_t(Length));
  }

  void Feed(TPlaying& Playing) {
    const std::size_t size = Playing.Source(Block.data(), Block.size());
    // An empty block or a failed put ends the source; flushing makes the stream give out what it
    // still holds.
    if (size == 0 || SDL_AudioStreamPut(Playing.Stream, Block.data(), int(size)) != 0) {
      SDL_AudioStreamFlush(Playing.Stream);
      Playing.Drained = true;
    }
  }

  bool Open() {
    if (Device || Failed) return Device != 0;
    // Set before trying, so a failed open is not tried again on later Plays.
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
    wanted.callback = Callback;
    wanted.userdata = this;
    // With no changes allowed, SDL converts to the wanted format itself, so Obtained describes
    // what Fill must write.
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
