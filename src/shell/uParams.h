// Named command-line parameters that any module registers, the reader that hands each token of a
// command line to its handler, and the help text that lists them.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/uTypes.h"

// Receives the value: the token after the name and one "=", without surrounding quotes.
using TParamProcedure = std::function<void(std::string_view Value)>;

// Parallel, in registration order. Names hold no blanks.
extern TArrayOfString ParamNames;
extern TArrayOfString ParamDescriptions;
extern std::vector<TParamProcedure> ParamProcedures;
// The handlers of unnamed tokens: existing files or directories, and numbers; -1 when none.
extern std::int32_t FileParamIndex;
extern std::int32_t NumberParamIndex;

// "--file" and "--number" take the unnamed tokens; a later registration of either moves them.
void RegisterParam(std::string_view Name, std::string_view Description, TParamProcedure Handler);
// Forgets every parameter.
void FreeParams();

// Splits at blanks outside double quotes, skips the first token (the program) and the tokens of
// one character, and reads the others.
void ReadCommandLine(std::string_view Text);
// A token that names an existing file or folder goes to "--file" when that is registered. Else a
// name matches when the token, without quotes and a leading "-" or "--", starts with it in any
// case; the first registered wins. Tokens that match nothing only warn; a handler's exception is
// logged.
void ReadParam(std::string_view Token);

// Whether ReadParam would read Token as the parameter Name, registered or not yet.
bool TokenNames(std::string_view Token, std::string_view Name);

// One text that ReadCommandLine splits back into Arguments (the first is the program): an argument
// with a blank is quoted, an empty one is "". An argument holding both a blank and a double quote
// cannot be carried: it passes unchanged and splits.
std::string CommandLineText(std::span<const std::string> Arguments);

// The help as a message in English: the names (as typed, with "-") and the values as typed are its
// parameters, so that the message dialog translates only the descriptions.
struct THelpMessage {
  std::string Text;
  TArrayOfString Params;
};
THelpMessage HelpMessage();
// The parameters for a terminal: each name as it is typed, after "-", and its description, in two
// columns; the reserved names are left out. More adds options shown as given with their
// descriptions, translated.
std::string ParamsUsage(const std::vector<std::pair<std::string, std::string>>& More = {});
// Shows HelpMessage as an information message.
void HelpParams();
