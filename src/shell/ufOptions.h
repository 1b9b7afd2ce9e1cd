// The generic options dialog.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "shell/uOptions.h"

// Called with the option's index each time the user changes one.
using TOptionChanged = std::function<void(std::size_t Option)>;

// Inert until the options dialog is built: shows nothing and returns false.
bool ShowOptions(const std::string& Title, std::span<const TOption> Options, std::span<TParam> Params,
                 const TOptionChanged& OnChange);
