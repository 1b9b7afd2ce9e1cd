// The built-in truth values and bit operations.
#pragma once

void RegisterLogicFunctions();
