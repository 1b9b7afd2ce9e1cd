#include "shell/ufOptions.h"

bool ShowOptions(const std::string& /*Title*/, std::span<const TOption> /*Options*/, std::span<TParam> /*Params*/,
                 const TOptionChanged& /*OnChange*/) {
  return false;
}
