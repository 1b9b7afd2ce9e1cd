#include "files/uCSVFile.h"

#include <numeric>

namespace {
bool IsSeparator(char C) { return C == '\t' || C == ',' || C == ';'; }

// Length of the run from Pos on that needs no decision: up to a quote, and outside quotes also
// up to a separator.
std::size_t PlainRun(std::string_view Line, std::size_t Pos, bool Quoted) {
  std::size_t end = Pos;
  while (end < Line.size() && Line[end] != '"' && (Quoted || !IsSeparator(Line[end]))) ++end;
  return end - Pos;
}
}  // namespace

TCSVFile::TCSVFile(std::int32_t ColumnCount) : ColumnCount(ColumnCount), File(std::make_unique<TFile>()) {
  std::iota(ColumnMap.begin(), ColumnMap.end(), 0);
}

TCSVFile::~TCSVFile() { Close(); }

bool TCSVFile::Open(const std::string& FileName) {
  Close();
  return File->Open(FileName, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN);
}

bool TCSVFile::Eof() const { return !File->Opened() || File->Eof(); }

bool TCSVFile::Close() { return !File->Opened() || File->Close(); }

TArrayOfString TCSVFile::ReadLine() {
  if (!File->Opened()) return {};
  std::string line;
  if (!ReadDataLine(line)) return TArrayOfString(std::size_t(std::max(ColumnCount, 0)));
  ++LineCount;
  return SplitLine(line);
}

// A marked file's line that is not valid UTF-8 comes back empty from the file layer, so it is
// skipped like an empty line.
bool TCSVFile::ReadDataLine(std::string& Line) {
  while (File->ReadLine(Line))
    if (!Line.empty() && (KeepCommentLines || Line.front() != '#')) return true;
  return false;
}

TArrayOfString TCSVFile::SplitLine(std::string_view Line) const {
  TArrayOfString record(std::size_t(std::max(ColumnCount, 0)));
  std::string field;
  std::size_t fieldNumber = 0;
  bool quoted = false;
  std::size_t pos = 0;
  while (pos < Line.size()) {
    const std::size_t run = PlainRun(Line, pos, quoted);
    field.append(Line, pos, run);
    pos += run;
    if (pos == Line.size()) break;
    const char c = Line[pos++];
    if (c != '"') {
      StoreField(record, fieldNumber++, field);
      field.clear();
    } else if (quoted && pos < Line.size() && Line[pos] == '"') {
      field += '"';
      ++pos;
    } else {
      quoted = !quoted;
    }
  }
  StoreField(record, fieldNumber, field);
  return record;
}

void TCSVFile::StoreField(TArrayOfString& Record, std::size_t FieldNumber, std::string& Field) const {
  if (FieldNumber >= MaxColumns) return;
  if (ColumnCount > 0 && FieldNumber >= std::size_t(ColumnCount)) return;
  const std::int32_t column = ColumnMap[FieldNumber];
  if (column < 0) return;
  if (ColumnCount > 0) {
    // A map entry pointing past the wanted columns has nowhere to go.
    if (column < ColumnCount) Record[std::size_t(column)] = std::move(Field);
    return;
  }
  if (Record.size() <= std::size_t(column)) Record.resize(std::size_t(column) + 1);
  Record[std::size_t(column)] = std::move(Field);
}
