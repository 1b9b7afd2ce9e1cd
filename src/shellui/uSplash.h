// The splash screen: the logo (or a generated picture) shown during start-up, faded out once the
// main window is ready.
#pragma once

#include <cstdint>
#include <string>

#include "ui/uDForm.h"

class TDTimer;

// The fade begins this long after the splash opened, lasts FadeMs, and takes the opacity from
// MaxAlpha to 0.
inline constexpr std::int64_t SplashStayMs = 2000;
inline constexpr std::int64_t SplashFadeMs = 1500;
inline constexpr int SplashMaxAlpha = 240;
// A mouse move this far from where the mouse was first seen starts the fade.
inline constexpr int SplashMouseDistance = 16;
inline constexpr int GeneratedSplashWidth = 512;
inline constexpr int GeneratedSplashHeight = 384;

class TfSplash : public TDForm {
 public:
  TfSplash();
  ~TfSplash() override;

  // Normally it stays until SplashStayMs after it opened, then fades; Immediately fades now.
  void HideSplash(bool Immediately);
  // The opacity now, 0 to SplashMaxAlpha.
  int Alpha() const { return FAlpha; }
  bool Fading() const;
  // The logo came from this file; empty for the generated picture.
  const std::string& LogoFile() const { return FLogoFile; }

 protected:
  void Paint(QPainter& Canvas) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TDBitmap Picture;
  std::string FLogoFile;
  std::int64_t OpenedMs;
  // When the fade begins; negative while nothing asked for it.
  std::int64_t FadeStartMs = -1;
  int FAlpha = SplashMaxAlpha;
  bool MouseSeen = false;
  QPoint FirstMouse;
  TDTimer* FadeTimer;

  void LoadPicture();
  void GeneratePicture();
  void FadeFrom(std::int64_t StartMs);
  void FadeStep();
};

// Null while no splash is shown.
extern TfSplash* fSplash;

// Opens the splash with the hourglass cursor and returns once it is painted on the screen.
void ShowSplashScreen();
// Restores the cursor (once) and lets the splash fade.
void HideSplashScreen(bool Immediately);
