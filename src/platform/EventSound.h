// The desktop's sounds for events such as a warning, named as the desktop's sound theme names
// them ("dialog-warning"). The window program installs the real player; without one nothing plays.
#pragma once

#include <memory>
#include <string>

class TEventSound {
 public:
  virtual ~TEventSound() = default;
  // Returns an error text, empty when the sound started.
  virtual std::string Play(const std::string& EventId) = 0;
  virtual void Stop() = 0;
};

// Null takes the player away again.
void SetEventSound(std::unique_ptr<TEventSound> Player);
// Null when none is installed.
TEventSound* EventSound();
