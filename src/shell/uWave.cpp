/*
 * Reads RIFF/WAVE files into memory, converts their samples and streams them to the wave output.
 * LoadFromFile clears the wave and walks the chunks in ReadChunks, which hands the data chunk to
 * LoadData. LoadData keeps the file's bytes up to the end of the samples in Buffer, with Samples
 * pointing past HeadSize; for A-law and µ-law it goes through LoadExpanded, which rebuilds the
 * buffer as 16-bit PCM behind a 44-byte canonical header. SetSampleCount builds such a
 * header-and-samples buffer for ConvertChannels and Decode to fill. PlayWave then hands the output
 * a callback that copies or pans whole frames on each request.
 */
#include "shell/uWave.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "core/uMath.h"
#include "core/uMsg.h"
#include "files/uFile.h"
#include "files/uFiles.h"
#include "platform/WaveOutput.h"

namespace {
constexpr const char* TruncatedText = "File truncated.";
// Caps the scratch block of codes that LoadExpanded reads at a time, so its memory beside the PCM
// buffer stays at most 64 KiB.
constexpr std::size_t ExpansionBlockSize = 64 * 1024;

// RIFF fields are little-endian, so bytes are assembled explicitly rather than loaded in host
// order.
std::uint32_t Le32(const unsigned char* At) {
  return std::uint32_t(At[0]) | std::uint32_t(At[1]) << 8 | std::uint32_t(At[2]) << 16 | std::uint32_t(At[3]) << 24;
}
std::uint16_t Le16(const unsigned char* At) { return std::uint16_t(At[0] | At[1] << 8); }

void PutLe32(char* At, std::uint32_t Value) {
  for (int i = 0; i < 4; ++i) At[i] = char(Value >> (8 * i));
}
void PutLe16(char* At, std::uint16_t Value) {
  At[0] = char(Value);
  At[1] = char(Value >> 8);
}

// Offsets follow the 16-byte format record: tag 0, channels 2, rate 4, average bytes 8, block
// align 12, bits 14.
TWaveFormat ReadFormat(const unsigned char* At) {
  return {Le16(At), Le16(At + 2), Le32(At + 4), Le32(At + 8), Le16(At + 12), Le16(At + 14)};
}

void WriteCanonicalHeader(char* At, const TWaveFormat& Format, std::uint64_t DataSize) {
  const auto size = std::uint32_t(DataSize);
  std::memcpy(At, "RIFF", 4);
  // The RIFF size counts everything after its own 8 bytes: 44 - 8 = 36 plus the data, so 1000 data
  // bytes give 1036.
  PutLe32(At + 4, size + 36);
  std::memcpy(At + 8, "WAVEfmt ", 8);
  PutLe32(At + 16, 16);
  PutLe16(At + 20, Format.FormatTag);
  PutLe16(At + 22, Format.Channels);
  PutLe32(At + 24, Format.SamplesPerSec);
  PutLe32(At + 28, Format.AvgBytesPerSec);
  PutLe16(At + 32, Format.BlockAlign);
  PutLe16(At + 34, Format.BitsPerSample);
  std::memcpy(At + 36, "data", 4);
  PutLe32(At + 40, size);
}

TWaveFormat PcmFormat(std::uint16_t Channels, std::uint32_t SamplesPerSec, std::uint16_t BitsPerSample) {
  // Stereo 16-bit gives 2 * 16 / 8 = 4 bytes a frame, and at 44100 Hz an average of 176400 bytes a
  // second.
  const auto blockAlign = std::uint16_t(Channels * BitsPerSample / 8);
  return {WAVE_FORMAT_PCM, Channels, SamplesPerSec, SamplesPerSec * blockAlign, blockAlign, BitsPerSample};
}

TLargeBuffer NewBuffer(std::size_t Size) {
  TLargeBuffer buffer;
  buffer.Reserve(Size);
  buffer.SetSize(Size);
  return buffer;
}

// A tag outside this set only draws a warning in ReadChunks; the load goes on.
bool AcceptedTag(std::uint16_t Tag) {
  return Tag == WAVE_FORMAT_PCM || Tag == WAVE_FORMAT_ADPCM || Tag == WAVE_FORMAT_ALAW || Tag == WAVE_FORMAT_MULAW ||
         Tag == WAVE_FORMAT_IMA_ADPCM;
}

// These ids are passed over silently; any other unknown id is passed over too, but with a warning.
bool SkippedChunk(std::string_view Id) {
  for (std::string_view skipped : {"ICRD", "IENG", "ISBJ", "ICOP", "DISP", "ISFT", "ICMT"})
    if (Id == skipped) return true;
  return false;
}

// A-law: even bits inverted; sign set means positive; segment 0 is linear, each further
// segment doubles the step. The result is the 13-bit value scaled to 16 bits.
constexpr std::int16_t ExpandALaw(std::uint8_t Code) {
  // Example: 0xD5 ^ 0x55 = 0x80, segment 0 and mantissa 0, so the magnitude is 8 and the set sign
  // bit makes it +8.
  const int bits = Code ^ 0x55;
  const int segment = (bits >> 4) & 7, mantissa = bits & 15;
  const int magnitude = segment == 0 ? (mantissa << 4) + 8 : ((mantissa << 4) + 0x108) << (segment - 1);
  return std::int16_t(bits & 0x80 ? magnitude : -magnitude);
}

// µ-law: all bits inverted; sign set means negative; the biased value 33 << segment is removed.
constexpr std::int16_t ExpandMuLaw(std::uint8_t Code) {
  // Example: code 0x00 inverts to 0xFF, segment 7 and mantissa 15, so ((120 + 132) << 7) - 132 =
  // 32124, negated to -32124; code 0xFF gives 0.
  const int bits = ~Code & 0xFF;
  const int segment = (bits >> 4) & 7, mantissa = bits & 15;
  const int magnitude = (((mantissa << 3) + 0x84) << segment) - 0x84;
  return std::int16_t(bits & 0x80 ? -magnitude : magnitude);
}

template <std::int16_t (*Expand)(std::uint8_t)>
constexpr std::array<std::int16_t, 256> ExpansionTable() {
  std::array<std::int16_t, 256> table{};
  for (int code = 0; code < 256; ++code) table[code] = Expand(std::uint8_t(code));
  return table;
}

// Both tables are built at compile time; ALawToLinear, MuLawToLinear and LoadExpanded only index
// them.
constexpr auto ALawTable = ExpansionTable<ExpandALaw>();
constexpr auto MuLawTable = ExpansionTable<ExpandMuLaw>();

// 8-bit samples are unsigned around 128.
template <class S>
int Load(const char* At) {
  S value;
  // memcpy reads the sample without assuming its address is aligned for S.
  std::memcpy(&value, At, sizeof value);
  if constexpr (sizeof(S) == 1)
    return int(value) - 128;
  else
    return value;
}

template <class S>
void Store(char* At, int Value) {
  const S value = S(sizeof(S) == 1 ? Value + 128 : Value);
  std::memcpy(At, &value, sizeof value);
}

// Products are rounded toward zero, as integer division does.
template <class S, int To>
void Pan(const char* In, char* Out, std::uint32_t Frames, int From, std::int32_t Left, std::int32_t Right) {
  // With a mono source the right sample is the left one again; with more than two channels only
  // the first two are read, and step skips the rest of the frame.
  const std::size_t second = From > 1 ? sizeof(S) : 0, step = std::size_t(From) * sizeof(S);
  for (std::uint32_t i = 0; i < Frames; ++i, In += step, Out += To * sizeof(S)) {
    // Example: sample 16000 at volume 32768 gives 16000 * 32768 / 65536 = 8000.
    const int left = Load<S>(In) * Left / 65536, right = Load<S>(In + second) * Right / 65536;
    if constexpr (To == 1) {
      // Mono output averages the two scaled channels; from a mono source both are the same sample.
      Store<S>(Out, (left + right) / 2);
    } else {
      Store<S>(Out, left);
      Store<S>(Out + sizeof(S), right);
    }
  }
}

template <class S>
void PanTo(int To, const char* In, char* Out, std::uint32_t Frames, int From, std::int32_t Left, std::int32_t Right) {
  // Any To other than 1 gives stereo; callers pass only 1 or 2, as Convertible checks.
  if (To == 1)
    Pan<S, 1>(In, Out, Frames, From, Left, Right);
  else
    Pan<S, 2>(In, Out, Frames, From, Left, Right);
}

// Frames of 8- or 16-bit PCM with From channels into To channels: mono to mono is copied, the
// rest scaled by the volumes.
void ConvertFrames(const TWaveFormat& Format, std::uint16_t To, const char* In, char* Out, std::uint32_t Frames,
                   std::int32_t Left, std::int32_t Right) {
  // The straight copy ignores the volumes.
  if (To == 1 && Format.Channels == 1)
    std::memcpy(Out, In, std::size_t(Frames) * (Format.BitsPerSample / 8));
  else if (Format.BitsPerSample == 8)
    PanTo<std::uint8_t>(To, In, Out, Frames, Format.Channels, Left, Right);
  else
    PanTo<std::int16_t>(To, In, Out, Frames, Format.Channels, Left, Right);
}

bool Convertible(const TWaveFormat& Format, std::uint16_t Channels) {
  // Only the target channel count is checked; the source may have any number of channels.
  return Format.FormatTag == WAVE_FORMAT_PCM && (Format.BitsPerSample == 8 || Format.BitsPerSample == 16) &&
         Channels >= 1 && Channels <= 2;
}
}  // namespace

std::int16_t ALawToLinear(std::uint8_t Code) { return ALawTable[Code]; }
std::int16_t MuLawToLinear(std::uint8_t Code) { return MuLawTable[Code]; }

TWave::TWave(std::uint16_t Channels, std::uint32_t SamplesPerSec, std::uint16_t BitsPerSample)
    : Format(PcmFormat(Channels, SamplesPerSec, BitsPerSample)) {}

bool TWave::LoadFromFile(const std::string& FileName) {
  // Cleared first, so a failed load leaves no samples or counts from a previous file.
  SampleCount = 0;
  DataSize = 0;
  HeadSize = 0;
  Buffer = TLargeBuffer();
  Samples = nullptr;
  TFile file;
  if (!file.Open(FileName, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_NO_SIGNATURE)) return false;
  const bool loaded = ReadChunks(file, FileName);
  file.Close();
  return loaded;
}

bool TWave::ReadChunks(TFile& File, const std::string& FileName) {
  unsigned char head[12];
  // The RIFF id, its size and "WAVE" take 12 bytes.
  if (File.FileSize() < 12 || !File.BlockRead(head, sizeof head)) {
    IOErrorMessage(FileName, TruncatedText);
    return false;
  }
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
    IOErrorMessage(FileName, "File is not wave.");
    return false;
  }
  // A size that disagrees with the file is only reported; the walk below goes by the real file
  // size.
  if (std::int64_t(Le32(head + 4)) + 8 != File.FileSize()) IOErrorMessage(FileName, "Wave bytes following repaired.");
  // The RIFF size field cannot reach further.
  const std::int64_t end = std::min<std::int64_t>(File.FileSize(), std::numeric_limits<std::uint32_t>::max());
  bool formatRead = false, dataLoaded = false;
  // Only a chunk whose whole 8-byte header lies before end is read.
  for (std::int64_t pos = 12; pos + 8 <= end;) {
    unsigned char chunk[8];
    if (!File.Seek(pos) || !File.BlockRead(chunk, sizeof chunk)) return false;
    const std::string_view id(reinterpret_cast<const char*>(chunk), 4);
    const std::uint32_t size = Le32(chunk + 4);
    const std::int64_t body = pos + 8;
    // Chunk bodies are padded to even length: size 5 puts the next chunk at body + 6.
    std::int64_t next = body + size + (size & 1);
    // Samples already read keep the format and count they were read with.
    if (dataLoaded && (id == "fmt " || id == "fact")) {
      pos = next;
      continue;
    }
    if (id == "fmt ") {
      unsigned char format[16];
      // The format stays unread, so a following data chunk fails with the format missing.
      if (size < sizeof format) {
        IOErrorMessage(FileName, "Wave format is too short.");
      } else if (body + std::int64_t(sizeof format) > end) {
        IOErrorMessage(FileName, TruncatedText);
      } else if (File.BlockRead(format, sizeof format)) {
        Format = ReadFormat(format);
        formatRead = true;
        if (!AcceptedTag(Format.FormatTag))
          Warning("Invalid wave format. Chunk format tag is %1.", {std::to_string(Format.FormatTag)});
      }
    } else if (id == "LIST") {
      // The chunks of the list follow its type; those after the list follow them.
      next = body + 4;
    } else if (id == "fact") {
      unsigned char count[4];
      // A fact count is kept for LoadData; when it stays 0 LoadData derives one from the data
      // size.
      if (size >= 4 && body + 4 <= end && File.BlockRead(count, sizeof count)) SampleCount = Le32(count);
    } else if (id == "data") {
      if (!formatRead) {
        IOErrorMessage(FileName, "Wave format missing before data.");
        return false;
      }
      // A failure here fails the whole load.
      if (!LoadData(File, FileName, body, size)) return false;
      dataLoaded = true;
    } else if (!SkippedChunk(id)) {
      Warning("Unknown chunk id %1 in file %2!", {std::string(id), FileName});
    }
    pos = next;
  }
  if (!dataLoaded) IOErrorMessage(FileName, "Wave data missing.");
  return dataLoaded;
}

// Frames the data can hold, as the conversions read them.
std::uint64_t TWave::FrameLimit() const {
  const bool law = Format.FormatTag == WAVE_FORMAT_ALAW || Format.FormatTag == WAVE_FORMAT_MULAW;
  const std::uint64_t sampleBytes = law ? 1 : (Format.BitsPerSample + 7) / 8;
  // The frame is the larger of BlockAlign and the channels' sample bytes: stereo 16-bit with align
  // 4 and 1000 data bytes gives 250 frames.
  return DataSize / std::max<std::uint64_t>(Format.BlockAlign, Format.Channels * sampleBytes);
}

bool TWave::LoadData(TFile& File, const std::string& FileName, std::int64_t Start, std::uint32_t Size) {
  // These zeros would divide by zero here and in Length.
  if (Format.Channels == 0 || Format.BlockAlign == 0 || Format.SamplesPerSec == 0) {
    IOErrorMessage(FileName, "Invalid wave format. Channels, block size and sample rate must not be zero.");
    return false;
  }
  DataSize = Size;
  if (Start + std::int64_t(Size) > File.FileSize()) {
    IOErrorMessage(FileName, TruncatedText);
    // Truncated data keeps only the bytes the file holds.
    DataSize = std::uint64_t(File.FileSize() - Start);
  }
  if (SampleCount == 0)
    SampleCount = std::uint32_t(std::min<std::uint64_t>(DataSize / Format.BlockAlign, UINT32_MAX));
  // ADPCM counts decoded samples, which its blocks hold more of than bytes.
  if (!IsAdpcm() && SampleCount > FrameLimit()) {
    IOErrorMessage(FileName, "Wave sample count exceeds the data.");
    SampleCount = std::uint32_t(FrameLimit());
  }
  // Only the format and counts are wanted, as by WaveLength.
  if (InfoOnly) return true;
  if (Format.FormatTag == WAVE_FORMAT_ALAW || Format.FormatTag == WAVE_FORMAT_MULAW) return LoadExpanded(File, Start);
  // Start fits 32 bits, since ReadChunks never walks past UINT32_MAX.
  HeadSize = std::uint32_t(Start);
  const std::size_t total = HeadSize + DataSize;
  Buffer = NewBuffer(total);
  Samples = Buffer.Data() + HeadSize;
  // The whole file image up to the end of the samples is read from the beginning; on failure the
  // counts stay but no samples remain.
  if (!File.SeekBegin() || !File.BlockRead(Buffer.Data(), total)) {
    Buffer = TLargeBuffer();
    Samples = nullptr;
    return false;
  }
  return true;
}

// The codes are read a block at a time and expanded straight into the PCM buffer, so that they
// never take memory of their own beside it.
bool TWave::LoadExpanded(TFile& File, std::int64_t Start) {
  const auto& table = Format.FormatTag == WAVE_FORMAT_ALAW ? ALawTable : MuLawTable;
  // One byte code per channel sample; each expands to two bytes.
  const std::uint64_t count = std::uint64_t(SampleCount) * Format.Channels;
  TLargeBuffer expanded = NewBuffer(CanonicalHeadSize + 2 * count);
  char* out = expanded.Data() + CanonicalHeadSize;
  // With no samples the block is empty and the loop below does not run.
  std::vector<unsigned char> block(std::size_t(std::min<std::uint64_t>(count, ExpansionBlockSize)));
  // An early return leaves Format and Buffer as they were.
  if (!File.Seek(Start)) return false;
  for (std::uint64_t left = count; left > 0;) {
    const std::size_t size = std::size_t(std::min<std::uint64_t>(left, block.size()));
    if (!File.BlockRead(block.data(), size)) return false;
    for (std::size_t i = 0; i < size; ++i, out += 2) std::memcpy(out, &table[block[i]], 2);
    left -= size;
  }
  // The format turns to PCM only once all codes have been expanded.
  Format = PcmFormat(Format.Channels, Format.SamplesPerSec, 16);
  DataSize = 2 * count;
  HeadSize = CanonicalHeadSize;
  WriteCanonicalHeader(expanded.Data(), Format, DataSize);
  Buffer = std::move(expanded);
  Samples = Buffer.Data() + HeadSize;
  return true;
}

void TWave::SetSampleCount(std::uint32_t Count) {
  // Same count with a buffer keeps the existing samples; Decode clears Buffer first so that a new
  // one is made.
  if (Count == SampleCount && Buffer.Data()) return;
  SampleCount = Count;
  // Example: 100 stereo 16-bit frames take 100 * 16 * 2 / 8 = 400 bytes.
  DataSize = std::uint64_t(Count) * Format.BitsPerSample * Format.Channels / 8;
  HeadSize = CanonicalHeadSize;
  Buffer = NewBuffer(HeadSize + DataSize);
  WriteCanonicalHeader(Buffer.Data(), Format, DataSize);
  Samples = Buffer.Data() + HeadSize;
}

std::unique_ptr<TWave> TWave::ConvertChannels(std::uint16_t Channels, std::int32_t LeftVolume,
                                              std::int32_t RightVolume) const {
  // Samples is null after an InfoOnly or failed load.
  if (!Convertible(Format, Channels) || !Samples) return nullptr;
  auto result = std::make_unique<TWave>(Channels, Format.SamplesPerSec, Format.BitsPerSample);
  result->SetSampleCount(SampleCount);
  ConvertFrames(Format, Channels, Samples, result->Samples, SampleCount, LeftVolume, RightVolume);
  return result;
}

bool TWave::Decode() {
  TWaveOutput* output = WaveOutput();
  if (!IsAdpcm() || !output || !Buffer.Data()) return false;
  TPcmSamples pcm;
  // The decoder gets the RIFF image from its header on, not only the samples.
  const std::string error = output->Decode({Buffer.Data(), HeadSize + DataSize}, pcm);
  // Zero channels would divide by zero in the frame count below.
  if (!error.empty() || pcm.Channels == 0) {
    ErrorMessage(error.empty() ? "Wave cannot be decoded." : error);
    return false;
  }
  Format = PcmFormat(pcm.Channels, pcm.SamplesPerSec, 16);
  Buffer = TLargeBuffer();
  SetSampleCount(std::uint32_t(pcm.Samples.size() / pcm.Channels));
  // DataSize is frames * channels * 2, the bytes of the decoded 16-bit frames.
  std::memcpy(Samples, pcm.Samples.data(), DataSize);
  return true;
}

// Whole frames only.
std::uint64_t TWave::PcmBytes() const {
  // The lower of the data present and the frames counted: 10 stereo 16-bit frames in 50 bytes give
  // 40.
  return std::min<std::uint64_t>(DataSize, std::uint64_t(SampleCount) * Format.Channels * (Format.BitsPerSample / 8));
}

std::string PlayWave(const std::shared_ptr<TWave>& Wave, std::uint16_t Channels, std::int32_t LeftVolume,
                     std::int32_t RightVolume) {
  TWaveOutput* output = WaveOutput();
  // No output, or nothing loaded, is not an error: empty text.
  if (!output || !Wave || !Wave->Samples) return "";
  const TWaveFormat format = Wave->Format;
  const std::uint16_t to = Channels == 0 ? format.Channels : Channels;
  if (!Convertible(format, to)) return "Wave format cannot be played.";
  const std::size_t inFrame = std::size_t(format.Channels) * (format.BitsPerSample / 8);
  const std::size_t outFrame = std::size_t(to) * (format.BitsPerSample / 8);
  // A partial last frame is dropped.
  const std::uint64_t frames = Wave->PcmBytes() / inFrame;
  const bool asIs = Channels == 0;
  // The source keeps the wave until it has been played.
  TWaveSource source = [Wave, format, to, inFrame, outFrame, frames, asIs, LeftVolume, RightVolume,
                        done = std::uint64_t(0)](char* Out, std::size_t Size) mutable -> std::size_t {
    // Only whole frames fit the request; once done reaches frames each call returns 0.
    const auto count = std::uint32_t(std::min<std::uint64_t>(frames - done, Size / outFrame));
    // Wave is held by the captured shared pointer, so its samples outlive this call.
    const char* in = Wave->Samples + done * inFrame;
    if (asIs)
      std::memcpy(Out, in, count * outFrame);
    else
      ConvertFrames(format, to, in, Out, count, LeftVolume, RightVolume);
    done += count;
    return count * outFrame;
  };
  return output->Play(to, format.SamplesPerSec, format.BitsPerSample, std::move(source));
}

std::uint32_t TWave::Length() const {
  if (Format.SamplesPerSec == 0) return 0;
  // Example: 22050 samples at 44100 Hz give 500 milliseconds.
  return std::uint32_t(DivRoundU64(std::uint64_t(SampleCount) * 1000, Format.SamplesPerSec));
}

std::uint32_t WaveLength(const std::string& FileName) {
  if (FileName.empty() || !FileExistsEx(FileName)) return 0;
  TWave wave;
  // Only the format and sample count are read, no samples.
  wave.InfoOnly = true;
  return wave.LoadFromFile(FileName) ? wave.Length() : 0;
}
