/*
 * Decodes and encodes PNG through libpng, in memory. TPngState is handed to libpng as both the I/O
 * and the error pointer. ReadBytes consumes Bytes from Position, WriteBytes appends to Out, and
 * OnError stores the message and longjmps back to Guarded's setjmp. DecodePng has libpng expand
 * every format to 8-bit BGRA written straight into the bitmap rows. It then uses CompositeOver to
 * flatten alpha onto a key colour, which becomes the bitmap's transparent colour. EncodePng writes
 * 8-bit RGB, with the transparent colour as a tRNS key.
 */
#include "gfx/uPng.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace {
// Reading uses Bytes and Position, writing uses Out, and both use Message.
struct TPngState {
  TBytes Bytes;
  std::size_t Position = 0;
  std::string* Out = nullptr;
  char Message[200] = "";
};

void OnError(png_structp Png, png_const_charp Message) {
  auto* state = static_cast<TPngState*>(png_get_error_ptr(Png));
  std::snprintf(state->Message, sizeof state->Message, "%s", Message);
  png_longjmp(Png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp Png, png_bytep Out, png_size_t Count) {
  auto* state = static_cast<TPngState*>(png_get_io_ptr(Png));
  // Compared as size - Position so the sum cannot overflow. png_error leaves by longjmp, so the
  // memcpy never runs past the end.
  if (Count > state->Bytes.size() - state->Position) png_error(Png, TruncatedText);
  std::memcpy(Out, state->Bytes.data() + state->Position, Count);
  state->Position += Count;
}

void WriteBytes(png_structp Png, png_bytep Data, png_size_t Count) {
  // Output is appended: whatever Out already held stays in front.
  static_cast<TPngState*>(png_get_io_ptr(Png))->Out->append(reinterpret_cast<const char*>(Data), Count);
}

void Flush(png_structp) {}

// libpng leaves by longjmp: the caller keeps every object with a destructor outside this frame.
template <class TBody>
__attribute__((noinline)) bool Guarded(png_structp Png, TBody&& Body) {
  if (setjmp(png_jmpbuf(Png))) return false;
  Body();
  return true;
}

// The key colour of a tRNS chunk, when it marks exactly one colour fully transparent.
bool KeyColor(png_structp Png, png_infop Info, int ColorType, int BitDepth, TColor& Key) {
  png_bytep alpha = nullptr;
  int count = 0;
  png_color_16p color = nullptr;
  if (!png_get_tRNS(Png, Info, &alpha, &count, &color)) return false;
  if (ColorType == PNG_COLOR_TYPE_PALETTE) {
    png_colorp palette = nullptr;
    int entries = 0;
    png_get_PLTE(Png, Info, &palette, &entries);
    int zero = -1;
    // Palette transparency qualifies only if exactly one listed entry has alpha 0 and every other
    // listed entry has 0 or 255. For example, {255, 0, 255} keys palette entry 1, and {0, 128}
    // gives false. Entries beyond count are opaque.
    for (int i = 0; i < count; ++i) {
      if (alpha[i] != 0 && alpha[i] != 255) return false;
      if (alpha[i] == 0) {
        if (zero >= 0) return false;
        zero = i;
      }
    }
    if (zero < 0 || zero >= entries) return false;
    Key = RGBColor(palette[zero].red, palette[zero].green, palette[zero].blue);
    return true;
  }
  const auto scale = [BitDepth](png_uint_16 V) {
    // Maps a sample to 8 bits. 16-bit keeps the high byte. Depth 2 with value 1 gives 255 / 3 =
    // 85, and depth 4 with value 15 gives 255.
    return BitDepth == 16 ? std::uint8_t(V >> 8) : std::uint8_t(V * 255 / ((1 << BitDepth) - 1));
  };
  if (ColorType == PNG_COLOR_TYPE_GRAY) {
    const std::uint8_t g = scale(color->gray);
    Key = RGBColor(g, g, g);
  } else {
    Key = RGBColor(scale(color->red), scale(color->green), scale(color->blue));
  }
  return true;
}
}  // namespace

// Each channel is a rounded blend. For alpha 128, channel 200 over background 100: (200 * 128 +
// 100 * 127 + 127) / 255 = 150.
void CompositeOver(TPixel* Pixels, std::size_t Count, TPixel Background) {
  for (std::size_t i = 0; i < Count; ++i) {
    const TPixel p = Pixels[i];
    const TPixel a = p >> 24;
    if (a == 255) {
      Pixels[i] = p & 0x00FFFFFFu;
    } else if (a == 0) {
      Pixels[i] = Background;
    } else {
      TPixel out = 0;
      for (unsigned shift = 0; shift < 24; shift += 8)
        out |= (((p >> shift) & 0xFF) * a + ((Background >> shift) & 0xFF) * (255 - a) + 127) / 255 << shift;
      Pixels[i] = out;
    }
  }
}

std::string DecodePng(TBytes Bytes, TDBitmap& Bitmap) {
  if (Bytes.size() < 8 || png_sig_cmp(Bytes.data(), 0, 8) != 0) return "File is not a PNG picture.";
  TPngState state{Bytes};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return "Not enough memory.";
  }
  std::vector<png_bytep> rows;
  // Stays AlphaBackground unless KeyColor finds a single key colour.
  TColor key = AlphaBackground;
  bool transparent = false;
  const bool read = Guarded(png, [&] {
    png_set_read_fn(png, &state, ReadBytes);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // A mutated file fails its checksums before the decoder ever sees it.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
#endif
    // Caps any single chunk allocation at 16 MiB.
    png_set_chunk_malloc_max(png, 16 << 20);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info), bitDepth = png_get_bit_depth(png, info);
    // Deflate packs at most 1032 bytes into one, and one byte holds up to 8 pixels.
    if (!PlausiblePictureSize(width, height, Bytes.size(), 8 * 1032)) png_error(png, TruncatedText);
    const bool keyed = KeyColor(png, info, colorType, bitDepth, key);
    // Any tRNS chunk or alpha channel makes the result transparent. A tRNS chunk that is not a
    // single key still composites onto AlphaBackground.
    transparent = keyed || png_get_valid(png, info, PNG_INFO_tRNS) || (colorType & PNG_COLOR_MASK_ALPHA);
    if (!keyed) key = AlphaBackground;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) png_error(png, "Unexpected row size.");
    // The bitmap is filled with the key first. The rows then point into its own memory, so
    // png_read_image writes pixels in place.
    Bitmap.SetSize(std::int32_t(width), std::int32_t(height), key);
    if (Bitmap.Width() != std::int32_t(width) || Bitmap.Height() != std::int32_t(height))
      png_error(png, "Not enough memory.");
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(Bitmap.GetPixAddr(0, std::int32_t(y)));
    png_read_image(png, rows.data());
  });
  png_destroy_read_struct(&png, &info, nullptr);
  if (!read) return state.Message;
  // When keyed, expansion has given the key pixels alpha 0, so CompositeOver paints them exactly
  // the key colour.
  const TPixel background = PixelOfRGB(GetRValue(key), GetGValue(key), GetBValue(key));
  CompositeOver(Bitmap.GetPixAddr(0, 0), std::size_t(Bitmap.Width()) * std::size_t(Bitmap.Height()), background);
  Bitmap.Transparent = transparent;
  Bitmap.TransparentColor = transparent ? key : clNone;
  return {};
}

std::string EncodePng(const TDBitmap& Bitmap, std::string& Out) {
  if (Bitmap.Empty()) return "The picture is empty.";
  TPngState state;
  state.Out = &Out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return "Not enough memory.";
  }
  std::vector<png_byte> row(std::size_t(Bitmap.Width()) * 3);
  const bool written = Guarded(png, [&] {
    png_set_write_fn(png, &state, WriteBytes, Flush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(Bitmap.Width()), png_uint_32(Bitmap.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (Bitmap.Transparent && Bitmap.TransparentColor != clNone) {
      const TColor c = ColorToRGB(Bitmap.TransparentColor);
      // The fields are index, red, green, blue and gray. Only the 8-bit RGB fields apply to an RGB
      // image.
      png_color_16 key{0, GetRValue(c), GetGValue(c), GetBValue(c), 0};
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    for (std::int32_t y = 0; y < Bitmap.Height(); ++y) {
      const TPixel* p = Bitmap.GetPixAddr(0, y);
      for (std::int32_t x = 0; x < Bitmap.Width(); ++x) {
        const TRGB c = RGBOfPixel(p[x], Bitmap.SwapRB);
        row[std::size_t(3 * x)] = c.R;
        row[std::size_t(3 * x + 1)] = c.G;
        row[std::size_t(3 * x + 2)] = c.B;
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  });
  png_destroy_write_struct(&png, &info);
  return written ? std::string() : std::string(state.Message);
}
