/*
 * Keeps registered command-line parameters in three parallel tables and hands each token of a
 * command line to one handler. ReadCommandLine cuts the text into tokens for ReadParam. ReadParam
 * first offers an existing path to the file handler, then strips a dash prefix and matches names
 * in registration order, falling back to the number or file handler or to a warning. Parameters
 * must be registered before the line is read, as matching sees only the names the tables hold
 * then. HelpMessage and ParamsUsage list the same tables.
 */
#include "shell/uParams.h"

#include <algorithm>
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

// Runs the handler at Index; a std::exception it throws goes to Fatal with an empty text instead
// of propagating to the caller.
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
  // Example: with "Debug" registered before "DebugLevel", the token "DebugLevel=2" goes to "Debug"
  // with the value "Level=2".
  for (std::size_t i = 0; i < ParamNames.size(); ++i)
    if (StartsNoCase(Token, ParamNames[i])) return std::int32_t(i);
  return -1;
}

// An existing file or folder is a path whatever it looks like.
bool NamesPath(std::string_view Token) {
  // Runs before the dash is stripped, so an existing file named "-x" reaches the file handler, not
  // a parameter x.
  if (FileParamIndex < 0) return false;
  const std::string path = ExpandDir(std::string(Token));
  return FileExists(path) || DirectoryExists(path);
}

// "--name" or "-name"; a slash is no prefix, as it begins every absolute path.
std::size_t PrefixLength(std::string_view Token) {
  if (Token.starts_with("--")) return 2;
  return Token.starts_with('-') ? 1 : 0;
}

void ReadUnnamed(std::string_view Token, bool Prefixed) {
  // The caller has removed any dash and made sure Token is not empty. A bare token starting with a
  // digit goes to the number handler; any other bare token has already failed the path test, so
  // with a file handler it is reported as a missing file.
  if (!Prefixed && NumberParamIndex >= 0 && IsDigit(Token.front()))
    Call(std::size_t(NumberParamIndex), Token);
  else if (!Prefixed && FileParamIndex >= 0)
    Warning("Command line file %1 not found.", {ExpandDir(std::string(Token))});
  else
    Warning("Illegal %1 command line parameter.", {std::string(Token)});
}
}  // namespace

void RegisterParam(std::string_view Name, std::string_view Description, TParamProcedure Handler) {
  std::string name(Name);
  DelChars(name, ' ');
  // Taken before the pushes, so it is the position the new entry gets in all three tables; a later
  // reserved name overwrites the stored index.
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
  // Runs one past the end so the last token is handled like the others; quotes only switch
  // splitting off and stay in the token for ReadParam to remove.
  for (std::size_t i = 0; i <= Text.size(); ++i) {
    const bool end = i == Text.size();
    if (!end && Text[i] == '"') quoted = !quoted;
    if (!end && (Text[i] != ' ' || quoted)) continue;
    const std::string_view token = Text.substr(start, i - start);
    start = i + 1;
    // std::exchange clears first on the first pass whatever that token is, so with a leading blank
    // the skipped token is the empty one. Runs of blanks give empty tokens, which the length test
    // drops along with one-letter ones.
    if (!std::exchange(first, false) && token.size() >= 2) ReadParam(token);
  }
}

// Example: "--Level=3" loses both dashes, matches a registered "level" in any case, and its
// handler receives "3"; a lone "-" or "--" is ignored.
void ReadParam(std::string_view Token) {
  DelQuote(Token);
  if (Token.empty()) return;
  if (NamesPath(Token)) {
    Call(std::size_t(FileParamIndex), Token);
    return;
  }
  const std::size_t prefix = PrefixLength(Token);
  Token.remove_prefix(prefix);
  if (Token.empty()) return;
  const std::int32_t index = Matching(Token);
  if (index < 0) {
    ReadUnnamed(Token, prefix > 0);
    return;
  }
  std::string_view value = Token.substr(ParamNames[std::size_t(index)].size());
  if (value.starts_with('=')) value.remove_prefix(1);
  DelQuote(value);
  Call(std::size_t(index), value);
}

bool TokenNames(std::string_view Token, std::string_view Name) {
  DelQuote(Token);
  Token.remove_prefix(PrefixLength(Token));
  return !Token.empty() && StartsNoCase(Token, Name);
}

// Example: {"prog", "a b", ""} gives prog "a b" "": one blank separates arguments, and quotes go
// only around an empty argument or one with a blank and no quote.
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
// What follows ": " is the value as typed (Confirmation|Debug|...): translated, its words would no
// longer be what the reader knows.
std::size_t SyntaxStart(const std::string& Description) { return Description.find(": "); }

// Example: "Log level: Debug|Info" becomes Translate("Log level") followed by ": Debug|Info"
// unchanged.
std::string TranslatedDescription(const std::string& Description) {
  const std::size_t syntax = SyntaxStart(Description);
  if (syntax == std::string::npos) return Translate(Description);
  return Translate(Description.substr(0, syntax)) + Description.substr(syntax);
}
}  // namespace

THelpMessage HelpMessage() {
  // Each name, and the part of a description after ": ", becomes a numbered placeholder %n whose
  // text is stored in Params. Example: a first parameter "Log" described "Level: A|B" adds "-Log"
  // and "A|B" to Params and the line "%1\t\tLevel: %2".
  THelpMessage help{"Parameter\tDescription\n" + std::string(78, '-') + "\n", {}};
  for (std::size_t i = 0; i < ParamNames.size(); ++i) {
    const std::string& description = ParamDescriptions[i];
    help.Params.push_back("-" + ParamNames[i]);
    help.Text += "%" + std::to_string(help.Params.size()) + "\t\t";
    const std::size_t syntax = SyntaxStart(description);
    if (syntax == std::string::npos) {
      help.Text += description + "\n";
      continue;
    }
    help.Params.push_back(description.substr(syntax + 2));
    help.Text += description.substr(0, syntax + 2) + "%" + std::to_string(help.Params.size()) + "\n";
  }
  help.Text += ".";
  return help;
}

std::string ParamsUsage(const std::vector<std::pair<std::string, std::string>>& More) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (std::size_t i = 0; i < ParamNames.size(); ++i)
    if (ParamNames[i] != FileParamName && ParamNames[i] != NumberParamName)
      rows.emplace_back("-" + ParamNames[i], TranslatedDescription(ParamDescriptions[i]));
  for (const auto& [shown, description] : More) rows.emplace_back(shown, Translate(description));
  // The first column is as wide as the longest name: with "-Debug" the longest, "-Log" is followed
  // by 6 + 3 - 4 = 5 blanks.
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  std::string text;
  for (const auto& [shown, description] : rows)
    text += "  " + shown + std::string(width + 3 - shown.size(), ' ') + description + "\n";
  return text;
}

void HelpParams() {
  const THelpMessage help = HelpMessage();
  ShowMessage(mlInformation, help.Text, help.Params);
}
