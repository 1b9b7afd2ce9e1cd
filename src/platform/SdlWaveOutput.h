// Wave output through SDL's audio subsystem, opened at the first sound.
#pragma once

#include <memory>

#include "platform/WaveOutput.h"

std::unique_ptr<TWaveOutput> NewSdlWaveOutput();
