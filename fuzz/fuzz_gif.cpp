/*
 * Arbitrary bytes through the shared picture check, read as GIF.
 */
#include "PictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  return FuzzPicture(Data, Size, "gif");
}
