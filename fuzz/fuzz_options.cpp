// Any settings text read into a group of every kind gives values in their ranges, and the group
// written and read again keeps them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/uMsg.h"
#include "files/uDIniFile.h"
#include "shell/uOptions.h"

namespace {
// The colour entry's bounds span every 32-bit value, so any colour read is in range.
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();

// Short keys, so that the fuzzer finds them.
const std::vector<TOption> Group = {
    {"C", vsCheck, 1, 0, 0, "", ""},
    {"S", vsSpin, 14, 0, 365, "", ""},
    {"F", vsFloat, 3, -10, 10, "", ""},
    {"B", vsCombo, 6, 5, 7, "Low\tMiddle\tHigh", ""},
    {"U", vsButton, 0, 0, 0, "", ""},
    {"T", vsString, 0, 0, 0, "text", ""},
    {"N", vsFilename, 0, 0, 0, "a.txt", ""},
    {"D", vsDirectory, 0, 0, 0, "/tmp/", ""},
    {"L", vsStrings, 0, 0, 0, "one\ntwo", ""},
    {"M", vsTime, 500, 100, 60000, "", ""},
    {"K", vsColor, 0x00F0E0D0, IntMin, IntMax, "", ""},
};

// Under a missing path the ini starts empty, so only Text is read; false makes RWParams fill
// params from the ini.
std::vector<TParam> Read(std::string_view Text) {
  TDIniFile ini("/nonexistent/fuzz.ini");
  ini.LoadFromFile();
  ini.AddText(Text);
  std::vector<TParam> params(Group.size());
  RWParams(Group, params, false, "Options", ini);
  return params;
}

// Only check, spin, combo, time and float entries have ranges to test. For example, a text setting
// S=400 must come back between 0 and 365, and B only as 5, 6 or 7.
void CheckRanges(const std::vector<TParam>& Params) {
  for (std::size_t i = 0; i < Group.size(); ++i) {
    const TOption& o = Group[i];
    const TParam& p = Params[i];
    if (o.Typ == vsCheck && p.Num != 0 && p.Num != 1) std::abort();
    if ((o.Typ == vsSpin || o.Typ == vsCombo || o.Typ == vsTime) && (p.Num < o.Minimum || p.Num > o.Maximum))
      std::abort();
    if (o.Typ == vsFloat && !(p.Float >= o.Minimum && p.Float <= o.Maximum)) std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view input(reinterpret_cast<const char*>(Data), Size);
  // The section header is put first so the fuzzer's key lines land in the Options section that
  // Read asks for.
  const std::vector<TParam> first = Read("[Options]\r\n" + std::string(input));
  CheckRanges(first);

  TDIniFile ini("/nonexistent/fuzz.ini");
  ini.LoadFromFile();
  std::vector<TParam> written = first;
  // Here true writes the values into the empty ini, whose text is then read back as fresh input.
  RWParams(Group, written, true, "Options", ini);
  const std::vector<TParam> again = Read(ini.Text());
  ini.LoadFromFile();
  for (std::size_t i = 0; i < Group.size(); ++i)
    if (again[i].Num != first[i].Num || again[i].Str != first[i].Str) std::abort();
  // The message history keeps every reported failure, so it is cleared to stop it growing across a
  // long run.
  Ignores.clear();
  return 0;
}
