// Reads delimited text files record by record: a tab, a comma or a semicolon separates fields,
// double quotes protect separators, comment and empty lines are skipped.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/uTypes.h"
#include "files/uFile.h"

class TCSVFile {
 public:
  static constexpr std::size_t MaxColumns = 255;
  using TColumnMap = std::array<std::int32_t, MaxColumns>;

  // ColumnCount 0 takes as many columns as each record has.
  explicit TCSVFile(std::int32_t ColumnCount);
  ~TCSVFile();
  TCSVFile(const TCSVFile&) = delete;
  TCSVFile& operator=(const TCSVFile&) = delete;

  // False when the file cannot be opened (the file layer reports why).
  bool Open(const std::string& FileName);
  // True also when no file is open.
  bool Eof() const;
  // The next record; empty strings at the end of the file, nothing at all when no file is open.
  TArrayOfString ReadLine();
  // True when no file was open.
  bool Close();

  // One line split into the record's columns, as ReadLine does after reading it.
  TArrayOfString SplitLine(std::string_view Line) const;

  const std::int32_t ColumnCount;
  std::int32_t LineCount = 0;
  // Field i goes to column ColumnMap[i]; a negative entry drops the field. Kept after Close,
  // so that a reopen reads as the first open did.
  TColumnMap ColumnMap;
  bool KeepCommentLines = false;

 private:
  bool ReadDataLine(std::string& Line);
  void StoreField(TArrayOfString& Record, std::size_t FieldNumber, std::string& Field) const;

  std::unique_ptr<TFile> File;
};
