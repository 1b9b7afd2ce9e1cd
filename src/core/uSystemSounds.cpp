/*
 * Maps the program's system-event names to the desktop theme's sound identifiers and plays them
 * through the platform event-sound player, logging the request and any playback error at debug
 * level.
 */
#include "core/uSystemSounds.h"

#include "core/uLogger.h"
#include "platform/EventSound.h"

// Parallel to EventSoundIds: the name at index i plays the identifier at the same index, so both
// must keep the same order.
const std::array<const char*, 16> SystemSoundNames = {
    "SystemAsterisk", "Close",    "SystemHand", ".Default",       "SystemExclamation", "SystemExit",
    "Maximize",       "MenuCommand", "MenuPopup", "Minimize",     "Open",              "AppGPFault",
    "SystemQuestion", "RestoreDown", "RestoreUp", "SystemStart"};

namespace {
// By the order of SystemSoundNames.
constexpr std::array<const char*, 16> EventSoundIds = {
    "dialog-information", "window-close",  "dialog-error",       "bell",          "dialog-warning",
    "service-logout",     "window-maximized", "menu-click",      "menu-popup",    "window-minimized",
    "window-new",         "dialog-error",  "dialog-question",    "window-unmaximized", "window-unmaximized",
    "service-login"};
}  // namespace

std::string EventSoundId(const std::string& Event) {
  for (std::size_t i = 0; i < SystemSoundNames.size(); ++i)
    if (Event == SystemSoundNames[i]) return EventSoundIds[i];
  // Any name not in the list gives an empty id, which PlayWindowsSound treats as nothing to play.
  return "";
}

void PlayWindowsSound(const std::string& Event) {
  MainLogAdd("Play windows sound " + Event + ".", mlDebug);
  const std::string id = EventSoundId(Event);
  TEventSound* player = EventSound();
  if (id.empty() || !player) return;
  // A desktop without a sound server or theme stays silent.
  const std::string error = player->Play(id);
  if (!error.empty()) MainLogAdd("Event sound " + id + " not played: " + error, mlDebug);
}
