// Arbitrary bytes as one CSV line and as a whole CSV file: records keep their shape, fields only
// lose quotes and separators, and a marked file gives only UTF-8 fields.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "files/uCSVFile.h"
#include "files/uCharset.h"

namespace {
// Only field bytes are summed, not separators, so fields that merely lose quotes and separators
// can never exceed the line's length.
std::size_t TotalSize(const TArrayOfString& Record) {
  std::size_t size = 0;
  for (const std::string& field : Record) size += field.size();
  return size;
}

void CheckSplitter(std::string_view Line) {
  // With two columns every line splits into exactly two fields; with 0 the count is free, but at
  // least one and at most MaxColumns.
  const TArrayOfString two = TCSVFile(2).SplitLine(Line);
  if (two.size() != 2 || TotalSize(two) > Line.size()) __builtin_trap();
  const TArrayOfString any = TCSVFile(0).SplitLine(Line);
  if (any.empty() || any.size() > TCSVFile::MaxColumns || TotalSize(any) > Line.size()) __builtin_trap();
  // The first field must not depend on how many columns were asked for.
  if (any[0] != two[0]) __builtin_trap();
}

void CheckFile(std::string_view Bytes) {
  // The process id keeps parallel fuzzer processes off each other's file; static builds the name
  // once.
  static const std::string path = "/tmp/fuzz_csv." + std::to_string(getpid()) + ".csv";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(Bytes.data(), std::streamsize(Bytes.size()));
  const bool marked = Bytes.starts_with(Utf8Mark);
  TCSVFile csv(2);
  if (!csv.Open(path)) __builtin_trap();
  std::size_t reads = 0;
  while (!csv.Eof()) {
    const TArrayOfString record = csv.ReadLine();
    // Each ReadLine must consume input, so more reads than bytes means the reader is stuck.
    if (record.size() != 2 || ++reads > Bytes.size()) __builtin_trap();
    if (marked && !(IsValidUtf8(record[0]) && IsValidUtf8(record[1]))) __builtin_trap();
  }
  // The line counter may not run ahead of the records actually returned.
  if (std::size_t(csv.LineCount) > reads) __builtin_trap();
  csv.Close();
  unlink(path.c_str());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  CheckSplitter(bytes);
  CheckFile(bytes);
  return 0;
}
