// Pictures larger than a cap are left out before decoding: a few bytes of header can claim
// millions of pixels, and decoding them would keep the run to a few hundred inputs a second.
#include <csetjmp>
#include <cstdio>

// After <cstdio>: it uses size_t and FILE without including them.
#include <jpeglib.h>

#include "PictureFuzz.h"

namespace {
constexpr unsigned long long MaxFuzzPixels = 1 << 18;

struct TQuietError {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
};

[[noreturn]] void Leave(j_common_ptr Info) { std::longjmp(reinterpret_cast<TQuietError*>(Info->err)->Jump, 1); }
void Silent(j_common_ptr, int) {}

// The size the header claims; 0 when libjpeg cannot read a header (the decoder then reports it).
__attribute__((noinline)) unsigned long long ClaimedPixels(const std::uint8_t* Data, std::size_t Size) {
  jpeg_decompress_struct info;
  TQuietError error;
  jpeg_std_error(&error.Manager);
  error.Manager.error_exit = Leave;
  error.Manager.emit_message = Silent;
  info.err = &error.Manager;
  jpeg_create_decompress(&info);
  volatile unsigned long long pixels = 0;
  if (!setjmp(error.Jump)) {
    jpeg_mem_src(&info, Data, static_cast<unsigned long>(Size));
    jpeg_read_header(&info, TRUE);
    pixels = static_cast<unsigned long long>(info.image_width) * info.image_height;
  }
  jpeg_destroy_decompress(&info);
  return pixels;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (ClaimedPixels(Data, Size) > MaxFuzzPixels) return -1;
  return FuzzPicture(Data, Size, "jpg");
}
