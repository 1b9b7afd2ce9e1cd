// Arbitrary bytes as a dictionary file and a text to translate: a valid UTF-8 text stays valid,
// and entries that feed each other cannot grow it past the bound.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "files/uCharset.h"
#include "files/uFiles.h"
#include "shell/uDictionary.h"

namespace {
// The program's folder, whose Languages folder holds the one dictionary.
const std::string& LanguageFile() {
  static const std::string file = [] {
    const std::string dir = "/tmp/fuzz_dictionary." + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir + "Languages");
    InitPaths(dir + "treelevels");
    setenv("LC_ALL", "cs_CZ.UTF-8", 1);
    return dir + "Languages/Czech.csv";
  }();
  return file;
}
}  // namespace

// The first byte gives the text's length; the text follows, the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return 0;
  const std::size_t textLength = std::min<std::size_t>(Data[0], Size - 1);
  const std::string_view text(reinterpret_cast<const char*>(Data + 1), textLength);
  const std::string_view file(reinterpret_cast<const char*>(Data + 1 + textLength), Size - 1 - textLength);
  std::ofstream(LanguageFile(), std::ios::binary | std::ios::trunc).write(file.data(), std::streamsize(file.size()));

  TDictionary dictionary;
  if (dictionary.LanguageIndex != 0) __builtin_trap();
  const std::string translated = dictionary.Translate(text);
  if (translated.size() > 64 * 1024 + 16 * text.size()) __builtin_trap();
  if (IsValidUtf8(text) && !IsValidUtf8(translated)) __builtin_trap();
  for (const TDictEntry& entry : dictionary.Entries)
    if (entry.Source.empty() || entry.Translation.empty() || !IsValidUtf8(entry.Source)) __builtin_trap();
  return 0;
}
