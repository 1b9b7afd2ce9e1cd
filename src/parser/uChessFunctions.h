// The built-in rating functions: rating differences, expected scores, performances and changes.
#pragma once

void RegisterChessFunctions();

// The rating difference that a score fraction P (0..1) stands for.
long double EloDifference(long double P);
// The first score fraction 0, 0.01 .. 1 whose difference lies nearest to D.
long double ExpectedScore(long double D);
