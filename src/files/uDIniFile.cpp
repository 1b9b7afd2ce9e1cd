/*
 * Keeps the settings as a vector of sections, each a vector of name/value pairs, and reads them
 * from the file on first access through EnsureLoaded. SaveToFile writes them back as CRLF text.
 * Sections are found through a name-to-index map. A section of 16 keys or more also gets a key
 * map, which is built on demand and dropped whenever key indexes shift. The typed readers end in
 * FindValue and the typed writers in WriteString, and each RW pair picks one by its Save flag, so
 * a module can use one procedure in both directions. FFileLoaded says the sections reflect the
 * disk, and FFileSaved says nothing needs writing.
 */
#include "files/uDIniFile.h"

#include <charconv>
#include <cmath>

#include "core/uEscape.h"
#include "core/uLogger.h"
#include "core/uMsg.h"
#include "core/uOutputFormat.h"
#include "core/uStrings.h"
#include "files/uCharset.h"
#include "files/uFiles.h"
#include "parser/uInputFormat.h"
#include "parser/uParserMsg.h"

TDIniFile* IniFile = nullptr;

namespace {
// Below this many keys a look along the list is quicker than a hash table.
constexpr std::size_t LinearLookupLimit = 16;

// Written as "1" or "0", which ReadBool reads back through ReadNum, where any nonzero number is
// true.
const char* BoolText(bool Value) { return Value ? "1" : "0"; }

// Used only to name registrations in the debug log.
std::string Number(std::uint32_t N) { return NumberToText(N, 0, ofPlain); }

// The plain form, unless it would not hold the value: then the shortest exponent form.
std::string SettingsFloatText(long double Value) {
  // Only values below 2^63 in size try the plain form; 1e20, infinities and NaN go straight to the
  // exponent form.
  const bool plainHolds = std::isfinite(Value) && std::fabs(Value) < 0x1p63L;
  if (plainHolds) {
    std::string plain = FloatToText(Value, ofPlain);
    // A nonzero value whose plain text came out as "0" lost every digit, so it falls through to
    // the exponent form; zero itself keeps "0".
    if (Value == 0 || plain != "0") return plain;
  }
  char text[64];
  // std::to_chars without a format gives the shortest text that reads back as the same value.
  const auto end = std::to_chars(text, text + sizeof text, Value).ptr;
  return std::string(text, end);
}
}  // namespace

// Nothing is read here; the first lookup or write loads the file through EnsureLoaded.
TDIniFile::TDIniFile(const std::string& FileName) : TDFile(FileName) {}

TDIniFile::~TDIniFile() {
  // SaveToFile still refuses to write when the file could not be read, so values that exist only
  // on disk survive.
  if (!FFileSaved) Save();
}

void TDIniFile::EnsureLoaded() {
  // Each lookup and each write runs this first, so the first access reads the file, and a failed
  // read is tried again on the next access.
  if (!FFileLoaded) LoadFromFile();
}

void TDIniFile::RW(bool Save) {
  if (Save) {
    // The procedures first copy their variables into the sections, so the saved text includes
    // them.
    CallRWProcs(true);
    this->Save();
    return;
  }
  FreeData();
  // FreeData marks the empty sections as loaded, so this flag is reset: the reads that follow then
  // call LoadFromFile and see the file as it is now.
  FFileLoaded = false;
  CallRWProcs(false);
}

// A procedure may register or unregister others: each runs only while it is still registered.
void TDIniFile::CallRWProcs(bool Save) {
  // A copy is looped over, so a procedure that registers or unregisters others cannot invalidate
  // the loop. A procedure that is removed and registered again gets a new number and is skipped in
  // this pass.
  const std::vector<TRegistered> procs = RWProcs;
  for (const TRegistered& entry : procs)
    if (Registered(entry.Number)) entry.Proc(Save);
}

bool TDIniFile::Registered(std::uint32_t Number) const {
  for (const TRegistered& entry : RWProcs)
    if (entry.Number == Number) return true;
  return false;
}

bool TDIniFile::LoadFromFile(const std::string& Name) {
  // AddText appends to the sections already held, so RW clears them with FreeData before a reload.
  if (!Name.empty()) FFileName = Name;
  if (!FileExists(FFileName)) {
    // A missing file counts as read and as matching memory: there is nothing on disk to lose, and
    // nothing needs writing yet.
    FFileLoaded = FFileSaved = true;
    return true;
  }
  // Set before any edit can follow, so WriteString, which loads first and then clears the flag,
  // ends with the flag cleared.
  FFileSaved = true;
  std::string text;
  bool malformed = false;
  FFileLoaded = ReadStringFromFile(FFileName, text, malformed);
  // Kept set across later loads until KeepMalformedFile has copied the file aside before the next
  // save.
  FMalformedOnDisk = FMalformedOnDisk || malformed;
  AddText(text);
  return FFileLoaded;
}

bool TDIniFile::SaveToFile(const std::string& Name) {
  EnsureLoaded();
  // The assignment records the refusal, so the destructor tries again; the unread file is never
  // overwritten.
  if (!FFileLoaded) return FFileSaved = false;
  if (!Name.empty()) FFileName = Name;
  // Runs before the write so that the bytes read as empty still exist under another name.
  if (FMalformedOnDisk) KeepMalformedFile();
  // Bytes that are not UTF-8 would make the whole marked file read as empty next time.
  FFileSaved = WriteStringToFile(FFileName, ReplaceInvalidUtf8(Text()), false, FILE_FLAG_SEQUENTIAL_SCAN, fcUTF8);
  return FFileSaved;
}

void TDIniFile::KeepMalformedFile() {
  // For example "settings.ini" is kept as "settings.ini.bad". The flag is cleared even when the
  // copy fails, so each malformed load gets one attempt.
  const std::string kept = FFileName + ".bad";
  if (FileExists(FFileName) && CopyFileRetry(FFileName, kept, false))
    Warning("The settings file %1 is not valid UTF-8 and was read as empty; its old content is kept in %2.",
            {FFileName, kept});
  FMalformedOnDisk = false;
}

void TDIniFile::FreeData() {
  // The three containers are indexed in parallel and must always be cleared together.
  FSections.clear();
  FSectionLookup.clear();
  FKeyLookups.clear();
  FFileLoaded = true;
  // An empty but loaded state counts as changed, so a save writes the empty set.
  FFileSaved = false;
}

std::string TDIniFile::Text() const {
  // The text starts with an empty line, and each section after the first follows a blank line.
  // Sections A (x=1) and B give "\r\n[A]\r\nx=1\r\n\r\n[B]\r\n"; AddText skips the empty lines, so
  // the text reads back unchanged.
  std::string text = "\r\n";
  for (std::size_t s = 0; s < FSections.size(); ++s) {
    if (s > 0) text += "\r\n";
    text.append("[").append(FSections[s].Name).append("]\r\n");
    for (const TStringPair& key : FSections[s].Keys) text.append(key.Name).append("=").append(key.Value).append("\r\n");
  }
  return text;
}

void TDIniFile::AddText(std::string_view Text) {
  std::size_t pos = 0;
  while (pos < Text.size()) {
    // A line ends at CRLF, at a lone CR or at a lone LF.
    const std::size_t end = std::min(Text.find_first_of("\r\n", pos), Text.size());
    const std::string_view line = Text.substr(pos, end - pos);
    // At the end of the text the substring is empty, so pos moves one past the size and the loop
    // stops.
    pos = end + (Text.substr(end, 2) == "\r\n" ? 2 : 1);
    if (line.empty()) continue;
    if (line[0] == '[') {
      // "[Name]" gives "Name". A line without a closing bracket keeps the rest, so "[Name" also
      // gives "Name".
      AddSection(line.substr(1, line.size() - 1 - (line.size() > 1 && line.back() == ']')));
    } else if (!FSections.empty()) {
      const std::size_t equals = line.find('=');
      const auto section = std::int32_t(FSections.size() - 1);
      // A line without "=" becomes a key with an empty value. A repeated key is appended, and
      // lookups find its first entry.
      AddKey(section, line.substr(0, equals));
      if (equals != std::string_view::npos) FSections.back().Keys.back().Value = line.substr(equals + 1);
    }
  }
}

void TDIniFile::RegisterRW(TRWOptions Proc) {
  if (!Proc) return;
  // Numbers start at 1, so the 0 that UnregisterRW logs means the procedure was not found.
  const std::uint32_t number = ++FRegistrations;
  MainLogAdd("RegisterRW " + Number(number), mlDebug);
  RWProcs.push_back({Proc, number});
  // Reads at once, so the module's variables hold the stored values as soon as it registers.
  Proc(false);
}

void TDIniFile::UnregisterRW(TRWOptions Proc) {
  // Equality needs the same function and the same object, so two objects that use one method are
  // told apart.
  const auto equal = [&](const TRegistered& Entry) { return Entry.Proc == Proc; };
  const auto found = std::find_if(RWProcs.begin(), RWProcs.end(), equal);
  MainLogAdd("UnregisterRW " + Number(found == RWProcs.end() ? 0 : found->Number), mlDebug);
  // Writes even when the procedure was never registered.
  if (Proc) Proc(true);
  // Looked up again: the procedure may have changed the list.
  if (const auto entry = std::find_if(RWProcs.begin(), RWProcs.end(), equal); entry != RWProcs.end())
    RWProcs.erase(entry);
}

std::int32_t TDIniFile::SectionIndex(std::string_view Section) {
  EnsureLoaded();
  // The map holds the first section of each name, because AddSection uses emplace.
  const auto found = FSectionLookup.find(std::string(Section));
  return found == FSectionLookup.end() ? -1 : found->second;
}

std::unordered_map<std::string, std::int32_t>& TDIniFile::KeyLookup(std::int32_t SectionIndex) {
  auto& lookup = FKeyLookups[std::size_t(SectionIndex)];
  const TKeys& keys = FSections[std::size_t(SectionIndex)].Keys;
  // An empty map means it has not been built, so a section with no keys rebuilds it on every call.
  // KeyIndex calls this only for sections of 16 keys or more.
  if (lookup.empty())
    for (std::size_t k = 0; k < keys.size(); ++k) lookup.emplace(keys[k].Name, std::int32_t(k));
  return lookup;
}

std::int32_t TDIniFile::KeyIndex(std::int32_t SectionIndex, std::string_view Key) {
  EnsureLoaded();
  // Invalid indexes, including the -1 from SectionIndex, give -1, so a missing section and a
  // missing key look alike to callers.
  if (SectionIndex < 0 || SectionIndex >= SectionCount()) return -1;
  const TKeys& keys = FSections[std::size_t(SectionIndex)].Keys;
  // Both paths return the first key of a name: the loop stops there, and the map keeps the first
  // index.
  if (keys.size() < LinearLookupLimit) {
    for (std::size_t k = 0; k < keys.size(); ++k)
      if (keys[k].Name == Key) return std::int32_t(k);
    return -1;
  }
  const auto& lookup = KeyLookup(SectionIndex);
  const auto found = lookup.find(std::string(Key));
  return found == lookup.end() ? -1 : found->second;
}

bool TDIniFile::ValueExists(std::string_view Section, std::string_view Key) {
  return KeyIndex(SectionIndex(Section), Key) >= 0;
}

void TDIniFile::AddSection(std::string_view Section) {
  // The index is the count before the push. For a repeated name, emplace keeps the earlier index.
  // This does not load the file, because AddText calls it while loading.
  FSectionLookup.emplace(std::string(Section), SectionCount());
  FSections.push_back({std::string(Section), {}});
  FKeyLookups.emplace_back();
}

void TDIniFile::AddKey(std::int32_t SectionIndex, std::string_view Key) {
  TKeys& keys = FSections[std::size_t(SectionIndex)].Keys;
  auto& lookup = FKeyLookups[std::size_t(SectionIndex)];
  // A map that has not been built is left alone and is built in full when first needed.
  if (!lookup.empty()) lookup.emplace(std::string(Key), std::int32_t(keys.size()));
  keys.push_back({std::string(Key), {}});
}

void TDIniFile::EmptySection(std::string_view Section) {
  const std::int32_t index = SectionIndex(Section);
  // A missing or already empty section changes nothing and leaves the saved state as it is.
  if (index < 0 || FSections[std::size_t(index)].Keys.empty()) return;
  // The header stays, so Text still writes the section with no keys.
  FSections[std::size_t(index)].Keys.clear();
  FKeyLookups[std::size_t(index)].clear();
  FFileSaved = false;
}

void TDIniFile::DeleteValue(std::string_view Section, std::string_view Key) {
  const std::int32_t section = SectionIndex(Section);
  const std::int32_t key = KeyIndex(section, Key);
  if (key < 0) return;
  TKeys& keys = FSections[std::size_t(section)].Keys;
  keys.erase(keys.begin() + key);
  // The erase shifts the index of every later key, so the map is dropped and rebuilt on demand.
  // Only the first key with the name is removed.
  FKeyLookups[std::size_t(section)].clear();
  FFileSaved = false;
}

const std::string* TDIniFile::FindValue(std::string_view Section, std::string_view Key) {
  const std::int32_t section = SectionIndex(Section);
  const std::int32_t key = KeyIndex(section, Key);
  // The pointer is into the section's key vector; any added key or section may reallocate it and
  // leave the pointer dangling.
  return key < 0 ? nullptr : &FSections[std::size_t(section)].Keys[std::size_t(key)].Value;
}

std::string& TDIniFile::ValueOf(std::string_view Section, std::string_view Key) {
  std::int32_t section = SectionIndex(Section);
  if (section < 0) {
    AddSection(Section);
    // A new section or key is always last, so its index is the new count minus one.
    section = SectionCount() - 1;
  }
  std::int32_t key = KeyIndex(section, Key);
  if (key < 0) {
    AddKey(section, Key);
    key = FSections[std::size_t(section)].KeyCount() - 1;
  }
  return FSections[std::size_t(section)].Keys[std::size_t(key)].Value;
}

std::string TDIniFile::ReadString(std::string_view Section, std::string_view Key, std::string_view Default) {
  const std::string* value = FindValue(Section, Key);
  // A key that is present with an empty value returns the empty string, not the default.
  return std::string(value ? std::string_view(*value) : Default);
}

void TDIniFile::WriteString(std::string_view Section, std::string_view Key, std::string_view Value) {
  // Loading clears nothing but sets FFileSaved, so it must come before the flag is cleared. The
  // flag is cleared even when the value does not change.
  EnsureLoaded();
  FFileSaved = false;
  const std::size_t lineBreak = Value.find_first_of("\r\n");
  if (lineBreak != std::string_view::npos) {
    Warning("The value of %1 in section %2 holds a line break; only the text before it is kept.",
            {std::string(Key), std::string(Section)});
    // "a\r\nb" is stored as "a".
    Value = Value.substr(0, lineBreak);
  }
  ValueOf(Section, Key) = Value;
}

std::int32_t TDIniFile::ReadNum(std::string_view Section, std::string_view Key, std::int32_t Default) {
  const std::string* value = FindValue(Section, Key);
  if (!value || value->empty()) return Default;
  std::string digits = *value;
  // Thousands separators are removed, so "1,234" reads as 1234.
  DelChars(digits, ',');
  return StrToNum(digits);
}

std::int64_t TDIniFile::ReadNum64(std::string_view Section, std::string_view Key, std::int64_t Default) {
  const std::string* value = FindValue(Section, Key);
  if (!value || value->empty()) return Default;
  std::string digits = *value;
  DelChars(digits, ',');
  return StrToNum64(digits);
}

void TDIniFile::WriteNum(std::string_view Section, std::string_view Key, std::int32_t Value) {
  // Goes through the 64-bit writer, so both widths are written the same way.
  WriteNum64(Section, Key, Value);
}

void TDIniFile::WriteNum64(std::string_view Section, std::string_view Key, std::int64_t Value) {
  WriteString(Section, Key, NumberToText(Value, 0, ofPlain));
}

bool TDIniFile::ReadBool(std::string_view Section, std::string_view Key, bool Default) {
  // A missing or empty value gives 1 or 0 from the default, and any nonzero number reads as true.
  return ReadNum(Section, Key, Default ? 1 : 0) != 0;
}

void TDIniFile::WriteBool(std::string_view Section, std::string_view Key, bool Value) {
  WriteString(Section, Key, BoolText(Value));
}

long double TDIniFile::ReadFloat(std::string_view Section, std::string_view Key, long double Default) {
  const std::string* value = FindValue(Section, Key);
  if (!value) return Default;
  TParserMessages messages;
  const long double result = TextToFloat(*value, false, -1.1e4932L, Default, 1.1e4932L, &messages);
  // Any message at warning level or above rejects the whole value.
  for (std::int32_t m = 0; m < messages.Count(); ++m)
    if (messages[m].Level >= mlWarning) {
      Warning("The value of %1 in section %2 is not a number: %3", {std::string(Key), std::string(Section), *value});
      return Default;
    }
  return result;
}

void TDIniFile::WriteFloat(std::string_view Section, std::string_view Key, long double Value) {
  WriteString(Section, Key, SettingsFloatText(Value));
}

double TDIniFile::ReadDateTime(std::string_view Section, std::string_view Key, double Default) {
  const std::string* value = FindValue(Section, Key);
  // A missing key gives 0, while an empty value gives Default; WriteDateTime writes 0 as the empty
  // value.
  if (!value) return 0;
  if (value->empty()) return Default;
  return TextToDateTime(*value, 0);
}

void TDIniFile::WriteDateTime(std::string_view Section, std::string_view Key, double Value) {
  // Zero is written as the empty text, so when RWDateTime reads it back it keeps the variable's
  // current value.
  WriteString(Section, Key, Value == 0 ? std::string() : DateTimeToText(Value, 3, ofPlain));
}

void TDIniFile::RWBool(std::string_view Section, std::string_view Key, bool& Value, bool Save) {
  if (Save)
    WriteBool(Section, Key, Value);
  else
    Value = ReadBool(Section, Key, Value);
}

void TDIniFile::RWBG(std::string_view Section, std::string_view Key, std::uint8_t& Value, bool Save) {
  if (Save)
    WriteBool(Section, Key, Value != 0);
  else
    Value = ReadBool(Section, Key, Value != 0) ? 0xFF : 0;
}

void TDIniFile::RWNum(std::string_view Section, std::string_view Key, std::int32_t& Value, bool Save) {
  if (Save)
    WriteNum(Section, Key, Value);
  else
    Value = ReadNum(Section, Key, Value);
}

void TDIniFile::RWNum64(std::string_view Section, std::string_view Key, std::int64_t& Value, bool Save) {
  if (Save)
    WriteNum64(Section, Key, Value);
  else
    Value = ReadNum64(Section, Key, Value);
}

void TDIniFile::RWNum64(std::string_view Section, std::string_view Key, std::uint32_t& Value, bool Save) {
  if (Save)
    WriteNum64(Section, Key, Value);
  else
    Value = std::uint32_t(ReadNum64(Section, Key, Value));
}

void TDIniFile::RWFloat(std::string_view Section, std::string_view Key, double& Value, bool Save) {
  if (Save)
    WriteFloat(Section, Key, Value);
  else
    Value = double(ReadFloat(Section, Key, Value));
}

void TDIniFile::RWFloat(std::string_view Section, std::string_view Key, long double& Value, bool Save) {
  if (Save)
    WriteFloat(Section, Key, Value);
  else
    Value = ReadFloat(Section, Key, Value);
}

void TDIniFile::RWDateTime(std::string_view Section, std::string_view Key, double& Value, bool Save) {
  if (Save)
    WriteDateTime(Section, Key, Value);
  else
    Value = ReadDateTime(Section, Key, Value);
}

void TDIniFile::RWString(std::string_view Section, std::string_view Key, std::string& Value, bool Save) {
  if (Save)
    WriteString(Section, Key, Value);
  else
    Value = ReadString(Section, Key, Value);
}

void TDIniFile::RWEscapedString(std::string_view Section, std::string_view Key, std::string& Value, bool Save) {
  if (Save)
    WriteString(Section, Key, AddEscape(Value, true));
  else
    Value = RemoveEscape(ReadString(Section, Key, ""));
}

void TDIniFile::RWEnum(std::string_view Section, std::string_view TypeName, std::span<const char* const> Identifiers,
                       std::uint8_t& Value, bool Save) {
  // "TAlign" gives the key "Align", while a name that does not start with "T" is used as it is.
  const std::string_view key = TypeName.starts_with('T') ? TypeName.substr(1) : TypeName;
  // An ordinal beyond the table is written as its number: 7 with three identifiers is written as
  // "7".
  const std::string current = Value < Identifiers.size() ? Identifiers[Value] : NumberToText(Value, 0, ofPlain);
  if (Save) {
    WriteString(Section, key, current);
    return;
  }
  // The current identifier is the default, so a missing key leaves Value as it was.
  std::string text = ReadString(Section, key, current);
  for (std::size_t i = 0; i < Identifiers.size(); ++i)
    if (text == Identifiers[i]) {
      Value = std::uint8_t(i);
      return;
    }
  // Only text that starts with a digit is taken as an ordinal; any other unknown text keeps Value.
  if (text.empty() || text[0] < '0' || text[0] > '9') return;
  DelChars(text, ',');
  // An ordinal the enumeration does not have would leave the variable without a meaning.
  if (const std::int64_t ordinal = StrToNum64(text); ordinal < std::int64_t(Identifiers.size()))
    Value = std::uint8_t(ordinal);
}

std::int32_t TDIniFile::RWNumValue(std::string_view Section, std::string_view Key, bool Save,
                                   std::int32_t ReadDefault, std::int32_t WriteValue) {
  // Returns the value that was read, or the value that was written, so one call suits both
  // directions.
  if (!Save) return ReadNum(Section, Key, ReadDefault);
  WriteNum(Section, Key, WriteValue);
  return WriteValue;
}

bool TDIniFile::RWBoolValue(std::string_view Section, std::string_view Key, bool Save, bool ReadDefault,
                            bool WriteValue) {
  if (!Save) return ReadBool(Section, Key, ReadDefault);
  WriteBool(Section, Key, WriteValue);
  return WriteValue;
}

void TDIniFile::RWText(std::string_view Section, std::string_view Key, std::string& Result, bool Save,
                       std::string_view ReadDefault, std::string_view WriteValue) {
  if (!Save) {
    Result = ReadString(Section, Key, ReadDefault);
    return;
  }
  Result = WriteValue;
  WriteString(Section, Key, WriteValue);
}
