// Plain separators for the time of a test ("," groups of three, "." decimals), whatever the
// machine's own settings are; those come back afterwards.
#pragma once

#include "core/uOutputFormat.h"

class TPlainRegionalSettings {
 public:
  TPlainRegionalSettings() : Saved(RegionalSettings) {
    RegionalSettings.GroupSeparator = ",";
    RegionalSettings.IntegerGroupSize = 3;
    RegionalSettings.DecimalSeparator = ".";
  }
  ~TPlainRegionalSettings() { RegionalSettings = Saved; }
  TPlainRegionalSettings(const TPlainRegionalSettings&) = delete;
  TPlainRegionalSettings& operator=(const TPlainRegionalSettings&) = delete;

 private:
  const TRegionalSettings Saved;
};
