// The desktop's event sounds through libcanberra and the freedesktop sound theme.
#pragma once

#include <memory>

#include "platform/EventSound.h"

std::unique_ptr<TEventSound> NewCanberraEventSound();
