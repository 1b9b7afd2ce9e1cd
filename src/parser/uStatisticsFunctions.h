// The built-in statistics over any number of arguments, and the random generator.
#pragma once

void RegisterStatisticsFunctions();
