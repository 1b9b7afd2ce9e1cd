// The repeating timers of the settings file and others, ticking from Qt's event loop.
#pragma once

// Called once the application object exists.
void InstallQtRepeatingTimers();
