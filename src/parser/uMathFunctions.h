// The built-in variable, conditional, arithmetic, physics and goniometric functions.
#pragma once

void RegisterMathFunctions();
