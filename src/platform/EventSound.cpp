/*
 * Holds the single installed event-sound player; EventSound lends it without giving up ownership.
 */
#include "platform/EventSound.h"

namespace {
std::unique_ptr<TEventSound> Installed;
}

void SetEventSound(std::unique_ptr<TEventSound> Player) { Installed = std::move(Player); }
TEventSound* EventSound() { return Installed.get(); }
