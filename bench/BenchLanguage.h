// A generated Czech dictionary beside the program, for the translation benchmarks.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/uFiles.h"

// Count entries of one to three words; the system language is made Czech so that a new
// dictionary chooses it.
inline void WriteBenchLanguage(int Count) {
  if (ProgramDir.empty())
    InitPaths((std::filesystem::temp_directory_path() / "tl-bench-language" / "treelevels").string());
  std::filesystem::create_directories(ProgramDir + "Languages");
  std::ofstream out(ProgramDir + "Languages/Czech.csv", std::ios::binary);
  out << "\xEF\xBB\xBF# English\tCzech\n";
  for (int i = 0; i < Count; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 3) {
      case 0: out << "word" << n << "\tslovo" << n << "\n"; break;
      case 1: out << "open file " << n << "\totev\xC5\x99\xC3\xADt soubor " << n << "\n"; break;
      default: out << "\"read, then " << n << " times\"\t\"\xC4\x8D\xC3\xADst, pak " << n << "kr\xC3\xA1t\"\n";
    }
  }
  setenv("LC_ALL", "cs_CZ.UTF-8", 1);
}
