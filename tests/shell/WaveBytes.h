// Wave files built byte by byte, so that each test shows the bytes it reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Little-endian: the low byte comes first, as RIFF stores numbers.
inline std::string Le16(std::uint16_t Value) { return {char(Value), char(Value >> 8)}; }
// The low half comes first, and each half again puts its low byte first.
inline std::string Le32(std::uint32_t Value) { return Le16(std::uint16_t(Value)) + Le16(std::uint16_t(Value >> 16)); }

inline std::string ChunkHeader(std::string_view Id, std::uint32_t Size) { return std::string(Id) + Le32(Size); }
// With the pad byte of an odd size.
inline std::string Chunk(std::string_view Id, std::string_view Body) {
  // The size field counts the body only. The pad keeps the next chunk at an even offset, so a
  // 3-byte body takes 8 + 3 + 1 bytes.
  return ChunkHeader(Id, std::uint32_t(Body.size())) + std::string(Body) + std::string(Body.size() % 2, '\0');
}

inline std::string FormatChunk(std::uint16_t Tag, std::uint16_t Channels, std::uint32_t Rate, std::uint16_t Bits,
                               std::uint16_t BlockAlign) {
  // The body is 16 bytes, and the average byte rate is derived as Rate * BlockAlign.
  return Chunk("fmt ", Le16(Tag) + Le16(Channels) + Le32(Rate) + Le32(Rate * BlockAlign) + Le16(BlockAlign) +
                           Le16(Bits));
}
inline std::string PcmFormatChunk(std::uint16_t Channels, std::uint32_t Rate, std::uint16_t Bits) {
  // The block is one frame: 2 channels of 16 bits give 4 bytes.
  return FormatChunk(1, Channels, Rate, Bits, std::uint16_t(Channels * Bits / 8));
}

// The RIFF size field is SizeError bytes off.
inline std::string Riff(std::string_view Chunks, std::int64_t SizeError = 0) {
  // The field counts the WAVE id and the chunks, 8 bytes fewer than the whole file. SizeError
  // shifts only the field, never the bytes.
  return "RIFF" + Le32(std::uint32_t(4 + Chunks.size() + SizeError)) + "WAVE" + std::string(Chunks);
}

inline std::string Pcm16(const std::vector<std::int16_t>& Samples) {
  std::string bytes;
  // The cast keeps the two's-complement bits, so -3 is written as FD FF.
  for (std::int16_t s : Samples) bytes += Le16(std::uint16_t(s));
  return bytes;
}

inline std::string MonoPcm16Wave(const std::vector<std::int16_t>& Samples, std::uint32_t Rate = 8000) {
  return Riff(PcmFormatChunk(1, Rate, 16) + Chunk("data", Pcm16(Samples)));
}
