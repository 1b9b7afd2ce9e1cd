// The settings file: ordered sections of ordered key/value strings, kept in memory, saved as
// UTF-8 text. Modules register one procedure that moves their values in either direction.
//
//   void RWMyOptions(bool Save) {                        // one procedure moves both ways
//     IniFile->RWNum("My Options", "Depth", Depth, Save);
//     IniFile->RWString("My Options", "Last File", LastFile, Save);
//   }
//   IniFile->RegisterRW(RWFunction<&RWMyOptions>());    // reads now; UnregisterRW writes
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/uTypes.h"
#include "files/uDFile.h"

// A module's read/write procedure: a function and the object it runs on (null for a plain
// function). Two values are equal only when both the function and the object are.
struct TRWOptions {
  void* Object = nullptr;
  void (*Proc)(void* Object, bool Save) = nullptr;

  explicit operator bool() const { return Proc != nullptr; }
  void operator()(bool Save) const { Proc(Object, Save); }
  bool operator==(const TRWOptions&) const = default;
};

// RWMethod<&TMyForm::RWOptions>(form)
template <auto Method, class T>
TRWOptions RWMethod(T& Object) {
  return {&Object, [](void* O, bool Save) { (static_cast<T*>(O)->*Method)(Save); }};
}
// RWFunction<&CommonRWOptions>()
template <void (*Function)(bool)>
TRWOptions RWFunction() {
  return {nullptr, [](void*, bool Save) { Function(Save); }};
}

using TKeys = std::vector<TStringPair>;

struct TIniSection {
  std::string Name;
  TKeys Keys;
  std::int32_t KeyCount() const { return std::int32_t(Keys.size()); }
};

class TDIniFile : public TDFile {
 public:
  explicit TDIniFile(const std::string& FileName);
  // Saves when unsaved.
  ~TDIniFile() override;

  // The sections reflect the file.
  bool FileLoaded() const { return FFileLoaded; }
  // Nothing changed since the last load or save.
  bool FileSaved() const { return FFileSaved; }
  const std::vector<TIniSection>& Sections() const { return FSections; }
  std::int32_t SectionCount() const { return std::int32_t(FSections.size()); }

  // Save false: drops every section, then each registered procedure reads again.
  // Save true: each registered procedure writes, then the file is saved.
  void RW(bool Save) override;
  // An empty Name keeps FileName.
  bool LoadFromFile(const std::string& Name = "");
  // Writes nothing when the file could not be read: values only on disk would be lost.
  bool SaveToFile(const std::string& Name = "");
  bool Save() { return SaveToFile(); }
  void FreeData();

  // The written form, and its reading; the file holds this text after the UTF-8 mark.
  std::string Text() const;
  void AddText(std::string_view Text);

  // Reads at once; no duplicate test.
  void RegisterRW(TRWOptions Proc);
  // Writes first, then forgets the first equal entry.
  void UnregisterRW(TRWOptions Proc);

  std::int32_t SectionIndex(std::string_view Section);
  std::int32_t KeyIndex(std::int32_t SectionIndex, std::string_view Key);
  bool ValueExists(std::string_view Section, std::string_view Key);
  void AddSection(std::string_view Section);
  void AddKey(std::int32_t SectionIndex, std::string_view Key);
  void EmptySection(std::string_view Section);
  void DeleteValue(std::string_view Section, std::string_view Key);

  std::string ReadString(std::string_view Section, std::string_view Key, std::string_view Default);
  // A line break would end the value on reading: the value is cut there, with a warning.
  void WriteString(std::string_view Section, std::string_view Key, std::string_view Value);
  std::int32_t ReadNum(std::string_view Section, std::string_view Key, std::int32_t Default);
  std::int64_t ReadNum64(std::string_view Section, std::string_view Key, std::int64_t Default);
  void WriteNum(std::string_view Section, std::string_view Key, std::int32_t Value);
  void WriteNum64(std::string_view Section, std::string_view Key, std::int64_t Value);
  bool ReadBool(std::string_view Section, std::string_view Key, bool Default);
  void WriteBool(std::string_view Section, std::string_view Key, bool Value);
  // A value that is no number gives the default and a warning.
  long double ReadFloat(std::string_view Section, std::string_view Key, long double Default);
  // The plain form; what it cannot hold (2^63 and beyond, tiny values) in exponent form.
  void WriteFloat(std::string_view Section, std::string_view Key, long double Value);
  // A missing key gives 0, an empty value the default.
  double ReadDateTime(std::string_view Section, std::string_view Key, double Default);
  void WriteDateTime(std::string_view Section, std::string_view Key, double Value);

  // Read into the variable (its value is the default) or write it.
  void RWBool(std::string_view Section, std::string_view Key, bool& Value, bool Save);
  // True is all bits set.
  void RWBG(std::string_view Section, std::string_view Key, std::uint8_t& Value, bool Save);
  void RWNum(std::string_view Section, std::string_view Key, std::int32_t& Value, bool Save);
  void RWNum64(std::string_view Section, std::string_view Key, std::int64_t& Value, bool Save);
  // A counter: written unsigned, its low 32 bits read back.
  void RWNum64(std::string_view Section, std::string_view Key, std::uint32_t& Value, bool Save);
  void RWFloat(std::string_view Section, std::string_view Key, double& Value, bool Save);
  void RWFloat(std::string_view Section, std::string_view Key, long double& Value, bool Save);
  void RWDateTime(std::string_view Section, std::string_view Key, double& Value, bool Save);
  void RWString(std::string_view Section, std::string_view Key, std::string& Value, bool Save);
  // Escaped, so that line breaks survive; a missing key reads as the empty string.
  void RWEscapedString(std::string_view Section, std::string_view Key, std::string& Value, bool Save);
  // The key is TypeName without its leading "T", the value the ordinal's identifier. A number
  // is taken as the ordinal; an unknown identifier or an ordinal outside the table keeps Value.
  void RWEnum(std::string_view Section, std::string_view TypeName, std::span<const char* const> Identifiers,
              std::uint8_t& Value, bool Save);
  template <class E>
    requires std::is_enum_v<E> && (sizeof(E) == 1)
  void RWEnum(std::string_view Section, std::string_view TypeName, std::span<const char* const> Identifiers,
              E& Value, bool Save) {
    auto ordinal = std::uint8_t(Value);
    RWEnum(Section, TypeName, Identifiers, ordinal, Save);
    Value = E(ordinal);
  }

  // Separate defaults for reading and writing.
  std::int32_t RWNumValue(std::string_view Section, std::string_view Key, bool Save, std::int32_t ReadDefault,
                          std::int32_t WriteValue);
  bool RWBoolValue(std::string_view Section, std::string_view Key, bool Save, bool ReadDefault, bool WriteValue);
  void RWText(std::string_view Section, std::string_view Key, std::string& Result, bool Save,
              std::string_view ReadDefault, std::string_view WriteValue);

 private:
  struct TRegistered {
    TRWOptions Proc;
    // Counts registrations: names the entry in the log.
    std::uint32_t Number;
  };

  void EnsureLoaded();
  void CallRWProcs(bool Save);
  bool Registered(std::uint32_t Number) const;
  // The value of the first such key, or null.
  const std::string* FindValue(std::string_view Section, std::string_view Key);
  std::string& ValueOf(std::string_view Section, std::string_view Key);
  // First index of each name; built when first needed, dropped when keys go.
  std::unordered_map<std::string, std::int32_t>& KeyLookup(std::int32_t SectionIndex);
  void KeepMalformedFile();

  bool FFileLoaded = false;
  bool FFileSaved = true;
  // The file carried the UTF-8 mark but no UTF-8: kept aside before it is written over.
  bool FMalformedOnDisk = false;
  std::vector<TIniSection> FSections;
  std::unordered_map<std::string, std::int32_t> FSectionLookup;
  std::vector<std::unordered_map<std::string, std::int32_t>> FKeyLookups;
  std::vector<TRegistered> RWProcs;
  std::uint32_t FRegistrations = 0;
};

// Exists while the program runs.
extern TDIniFile* IniFile;
