#include "shell/uParams.h"

#include <exception>
#include <utility>

#include "core/uLogger.h"
#include "core/uMsg.h"
#include "core/uStrings.h"
#include "core/uTranslate.h"
#include "files/uFiles.h"

TArrayOfString ParamNames;
TArrayOfString ParamDescriptions;
std::vector<TParamProcedure> ParamProcedures;
std::int32_t FileParamIndex = -1;
std::int32_t NumberParamIndex = -1;

namespace {
constexpr std::string_view FileParamName = "--file";
constexpr std::string_view NumberParamName = "--number";

char UpperAscii(char C) { return C >= 'a' && C <= 'z' ? char(C - 'a' + 'A') : C; }

bool StartsNoCase(std::string_view S, std::string_view Prefix) {
  if (S.size() < Prefix.size()) return false;
  for (std::size_t i = 0; i < Prefix.size(); ++i)
    if (UpperAscii(S[i]) != UpperAscii(Prefix[i])) return false;
  return true;
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

void Call(std::size_t Index, std::string_view Value) {
  try {
    // A copy: a handler that registers parameters moves the table under itself.
    const TParamProcedure handler = ParamProcedures[Index];
    handler(Value);
  } catch (const std::exception& e) {
    Fatal(e, "");
  }
}

// Index of the first name the token starts with, or -1.
std::int32_t Matching(std::string_view Token) {
  for (std::size_t i = 0; i < ParamNames.size(); ++i)
    if (StartsNoCase(Token, ParamNames[i])) return std::int32_t(i);
  return -1;
}

// A number that names no file still reaches the number handler when both are registered.
void ReadUnnamed(std::string_view Token, bool Prefixed) {
  if (Prefixed) {
    Warning("Illegal %1 command line parameter.", {std::string(Token)});
    return;
  }
  const std::string path = FileParamIndex >= 0 ? ExpandDir(std::string(Token)) : std::string();
  if (FileParamIndex >= 0 && (FileExists(path) || DirectoryExists(path)))
    Call(std::size_t(FileParamIndex), Token);
  else if (NumberParamIndex >= 0 && IsDigit(Token.front()))
    Call(std::size_t(NumberParamIndex), Token);
  else if (FileParamIndex >= 0)
    Warning("Command line file %1 not found.", {path});
  else
    Warning("Illegal %1 command line parameter.", {std::string(Token)});
}
}  // namespace

void RegisterParam(std::string_view Name, std::string_view Description, TParamProcedure Handler) {
  std::string name(Name);
  DelChars(name, ' ');
  const auto index = std::int32_t(ParamNames.size());
  if (name == FileParamName) FileParamIndex = index;
  if (name == NumberParamName) NumberParamIndex = index;
  ParamNames.push_back(std::move(name));
  ParamDescriptions.emplace_back(Description);
  ParamProcedures.push_back(std::move(Handler));
}

void FreeParams() {
  ParamNames.clear();
  ParamDescriptions.clear();
  ParamProcedures.clear();
  FileParamIndex = NumberParamIndex = -1;
}

void ReadCommandLine(std::string_view Text) {
  if (LogLevelEnabled(mlInformation)) MainLogAdd("Reading command line: " + std::string(Text), mlInformation);
  bool quoted = false;
  bool first = true;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= Text.size(); ++i) {
    const bool end = i == Text.size();
    if (!end && Text[i] == '"') quoted = !quoted;
    if (!end && (Text[i] != ' ' || quoted)) continue;
    const std::string_view token = Text.substr(start, i - start);
    start = i + 1;
    if (!std::exchange(first, false) && token.size() >= 2) ReadParam(token);
  }
}

void ReadParam(std::string_view Token) {
  DelQuote(Token);
  if (Token.empty()) return;
  const std::string_view whole = Token;
  const bool prefixed = Token.front() == '-' || Token.front() == '/';
  if (prefixed) Token.remove_prefix(1);
  if (Token.empty()) return;
  const std::int32_t index = Matching(Token);
  if (index < 0) {
    // An absolute path begins with "/" too.
    const bool path = whole.front() == '/' && FileParamIndex >= 0;
    ReadUnnamed(path ? whole : Token, prefixed && !path);
    return;
  }
  std::string_view value = Token.substr(ParamNames[std::size_t(index)].size());
  if (value.starts_with('=')) value.remove_prefix(1);
  DelQuote(value);
  Call(std::size_t(index), value);
}

bool TokenNames(std::string_view Token, std::string_view Name) {
  DelQuote(Token);
  if (!Token.empty() && (Token.front() == '-' || Token.front() == '/')) Token.remove_prefix(1);
  return !Token.empty() && StartsNoCase(Token, Name);
}

std::string CommandLineText(std::span<const std::string> Arguments) {
  std::string text;
  for (const std::string& argument : Arguments) {
    if (&argument != &Arguments.front()) text += ' ';
    const bool quote = argument.empty() || (argument.find(' ') != std::string::npos &&
                                            argument.find('"') == std::string::npos);
    if (quote) text += '"';
    text += argument;
    if (quote) text += '"';
  }
  return text;
}

namespace {
// What follows ": " is the value as typed (Log[Debug|...]): the dictionary would translate its
// words, which the reader then no longer knows.
std::string TranslatedDescription(const std::string& Description) {
  const std::size_t syntax = Description.find(": ");
  if (syntax == std::string::npos) return Translate(Description);
  return Translate(Description.substr(0, syntax)) + Description.substr(syntax);
}
}  // namespace

std::string HelpText() {
  // Piece by piece: the message dialog would look the whole text up in vain.
  std::string text = Translate("Parameter") + "\t" + Translate("Description") + "\n" + std::string(78, '-') + "\n";
  for (std::size_t i = 0; i < ParamNames.size(); ++i)
    text += ParamNames[i] + "\t\t" + TranslatedDescription(ParamDescriptions[i]) + "\n";
  return text + ".";
}

void HelpParams() { Information(HelpText()); }
