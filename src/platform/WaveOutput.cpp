#include "platform/WaveOutput.h"

namespace {
std::unique_ptr<TWaveOutput>& Installed() {
  static std::unique_ptr<TWaveOutput> output;
  return output;
}
}  // namespace

void SetWaveOutput(std::unique_ptr<TWaveOutput> Output) { Installed() = std::move(Output); }
TWaveOutput* WaveOutput() { return Installed().get(); }
