/*
 * Decodes and encodes JPEG through libjpeg, in memory. Library errors and this file's own checks
 * both leave by longjmp. OnError formats the library's message and Fail copies a fixed text into
 * TJpegError. Each then jumps back to the setjmp in Guarded, which returns false. The caller then
 * destroys the libjpeg object and returns the message. Decoding writes scanlines straight into the
 * bitmap rows, with CMYK going through a side buffer. Encoding repacks each row as RGB into a
 * buffer that libjpeg allocates.
 */
#include "gfx/uJpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {
// Manager must stay the first member. Info->err points at it, and OnError casts that pointer back
// to the whole struct to reach Jump and Message.
struct TJpegError {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX] = "";
};

void OnError(j_common_ptr Info) {
  auto* error = reinterpret_cast<TJpegError*>(Info->err);
  (*Info->err->format_message)(Info, error->Message);
  std::longjmp(error->Jump, 1);
}

// Warnings and trace messages are dropped, so decoding of damaged data goes on silently until a
// real error.
void OnMessage(j_common_ptr, int) {}

// Gives the checks inside a guarded body the same exit as a library error.
[[noreturn]] void Fail(TJpegError& Error, const char* Text) {
  std::snprintf(Error.Message, sizeof Error.Message, "%s", Text);
  std::longjmp(Error.Jump, 1);
}

// libjpeg leaves by longjmp: the caller keeps every object with a destructor outside this frame.
template <class TBody>
__attribute__((noinline)) bool Guarded(TJpegError& Error, TBody&& Body) {
  if (setjmp(Error.Jump)) return false;
  Body();
  return true;
}

void InitError(TJpegError& Error) {
  jpeg_std_error(&Error.Manager);
  Error.Manager.error_exit = OnError;
  Error.Manager.emit_message = OnMessage;
}

// Adobe writes CMYK inverted, which is what nearly every CMYK file holds.
void CmykToPixels(const std::uint8_t* Cmyk, TPixel* Out, std::int32_t Count) {
  for (std::int32_t i = 0; i < Count; ++i, Cmyk += 4) {
    const unsigned k = Cmyk[3];
    // Inverted CMYK scaled by K: C = 255 with K = 128 gives red 255 * 128 / 255 = 128.
    Out[i] = PixelOfRGB(std::uint8_t(Cmyk[0] * k / 255), std::uint8_t(Cmyk[1] * k / 255), std::uint8_t(Cmyk[2] * k / 255));
  }
}
}  // namespace

std::string DecodeJpeg(TBytes Bytes, TDBitmap& Bitmap) {
  jpeg_decompress_struct info;
  TJpegError error;
  InitError(error);
  info.err = &error.Manager;
  jpeg_create_decompress(&info);
  // Declared outside the guarded lambda, so a longjmp does not skip its destructor.
  std::vector<std::uint8_t> cmykRow;
  const bool read = Guarded(error, [&] {
    jpeg_mem_src(&info, Bytes.data(), static_cast<unsigned long>(Bytes.size()));
    jpeg_read_header(&info, TRUE);
    // An 8 x 8 block costs at least one bit, and subsampling stretches a block over at most 4 x 4.
    if (!PlausiblePictureSize(info.image_width, info.image_height, Bytes.size(), 8192))
      Fail(error, TruncatedText);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // BGRX gives four bytes per pixel, matching a TPixel, so non-CMYK scanlines land straight in
    // the bitmap row.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    Bitmap.SetSize(std::int32_t(info.output_width), std::int32_t(info.output_height), clNone);
    if (Bitmap.Width() != std::int32_t(info.output_width) || Bitmap.Height() != std::int32_t(info.output_height))
      Fail(error, "Not enough memory.");
    if (cmyk) cmykRow.resize(std::size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
      TPixel* row = Bitmap.GetPixAddr(0, std::int32_t(info.output_scanline));
      JSAMPROW target = cmyk ? cmykRow.data() : reinterpret_cast<JSAMPROW>(row);
      jpeg_read_scanlines(&info, &target, 1);
      if (cmyk) CmykToPixels(cmykRow.data(), row, Bitmap.Width());
    }
    jpeg_finish_decompress(&info);
  });
  // Runs on both success and failure, because Guarded returns in either case.
  jpeg_destroy_decompress(&info);
  if (!read) return error.Message;
  const std::size_t count = std::size_t(Bitmap.Width()) * std::size_t(Bitmap.Height());
  TPixel* p = Bitmap.GetPixAddr(0, 0);
  // Clears the top 8 bits of every pixel so no filler byte from the decoder stays there.
  for (std::size_t i = 0; i < count; ++i) p[i] &= 0x00FFFFFFu;
  Bitmap.Transparent = false;
  Bitmap.TransparentColor = clNone;
  return {};
}

std::string EncodeJpeg(const TDBitmap& Bitmap, int Quality, std::string& Out) {
  if (Bitmap.Empty()) return "The picture is empty.";
  jpeg_compress_struct info;
  TJpegError error;
  InitError(error);
  info.err = &error.Manager;
  jpeg_create_compress(&info);
  // jpeg_mem_dest allocates and grows this buffer. It is copied out only on success and freed on
  // both paths.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<JSAMPLE> row(std::size_t(Bitmap.Width()) * 3);
  const bool written = Guarded(error, [&] {
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(Bitmap.Width());
    info.image_height = JDIMENSION(Bitmap.Height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, Quality, TRUE);
    info.dct_method = JDCT_ISLOW;
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      const TPixel* p = Bitmap.GetPixAddr(0, std::int32_t(info.next_scanline));
      for (std::int32_t x = 0; x < Bitmap.Width(); ++x) {
        // SwapRB tells RGBOfPixel which byte order the bitmap holds, so the output is always R, G,
        // B.
        const TRGB c = RGBOfPixel(p[x], Bitmap.SwapRB);
        row[std::size_t(3 * x)] = c.R;
        row[std::size_t(3 * x + 1)] = c.G;
        row[std::size_t(3 * x + 2)] = c.B;
      }
      JSAMPROW target = row.data();
      jpeg_write_scanlines(&info, &target, 1);
    }
    jpeg_finish_compress(&info);
  });
  jpeg_destroy_compress(&info);
  if (written) Out.assign(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return written ? std::string() : std::string(error.Message);
}
