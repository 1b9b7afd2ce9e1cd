/*
 * Holds the single installed wave output; installing a new one destroys the previous one.
 */
#include "platform/WaveOutput.h"

namespace {
std::unique_ptr<TWaveOutput> Installed;
}

void SetWaveOutput(std::unique_ptr<TWaveOutput> Output) { Installed = std::move(Output); }
TWaveOutput* WaveOutput() { return Installed.get(); }
