// The 42 sample tree files: full trees, randomly thinned trees and single random paths.
#pragma once

#include <string>

inline constexpr unsigned SampleModes = 3;
inline constexpr unsigned SampleDepths = 14;

// "Tree" + Mode + "-" + Depth + ".txt"
std::string SampleFileName(unsigned Mode, unsigned Depth);

// The text of one sample file: one complete tree in pre-order, drawn from the process-wide
// generator, so the files of a first generation are the same on every run.
std::string GenerateSample(unsigned Mode, unsigned Depth);
