// Any settings text read into the image viewer must leave it sane (a positive finite zoom,
// offsets inside the content, a display mode it knows), must paint, and must read back to the
// same state once written.
#include <QApplication>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/uDIniFile.h"
#include "shell/uMsg.h"
#include "ui/uDImage.h"

namespace {
TDImage* Viewer = nullptr;
TDBitmap* Picture = nullptr;

struct TState {
  double Zoom;
  std::int64_t OfsX, OfsY;
  TDisplayMode Mode;
  bool Center, Grate;
  TColor GrateColor;
  bool operator==(const TState&) const = default;
};

TState StateOf(const TDImage& Image) {
  return {Image.Zoom(),   Image.OfsX(),  Image.OfsY(),      Image.DisplayMode(),
          Image.Center(), Image.Grate(), Image.GrateColor()};
}

void Reset() {
  Viewer->SetDisplayMode(dmCustom);
  Viewer->SetZoom(1);
  Viewer->ScrollTo(0, 0);
  Viewer->SetCenter(true);
  Viewer->SetGrate(false);
  Viewer->SetGrateColor(clGray);
}

// A file that is never saved: it loads from a missing path and drops its data before it goes.
struct TMemoryIni : TDIniFile {
  TMemoryIni() : TDIniFile("/nonexistent/fuzz_view_settings.ini") { LoadFromFile(); }
  ~TMemoryIni() override { FreeData(); }
};

void CheckSane() {
  const double zoom = Viewer->Zoom();
  if (!std::isfinite(zoom) || zoom <= 0) std::abort();
  if (Viewer->OfsX() < 0 || Viewer->OfsX() > Viewer->MaxOfsX()) std::abort();
  if (Viewer->OfsY() < 0 || Viewer->OfsY() > Viewer->MaxOfsY()) std::abort();
  if (Viewer->DisplayMode() > dmFitHeight) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(*argc, *argv);
  Picture = new TDBitmap;
  Picture->SetSize(300, 200, clRed);
  Viewer = new TDImage("Viewer", nullptr);
  Viewer->resize(64, 48);
  Viewer->SetEnableZoom(true);
  Viewer->SetPicture(Picture);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  Reset();
  TMemoryIni read;
  read.AddText(std::string_view(reinterpret_cast<const char*>(Data), Size));
  Viewer->RWOptions(read, false);
  Ignores.clear();
  CheckSane();
  Viewer->grab();
  CheckSane();

  const TState painted = StateOf(*Viewer);
  TMemoryIni written;
  Viewer->RWOptions(written, true);
  Reset();
  Viewer->RWOptions(written, false);
  if (!(StateOf(*Viewer) == painted)) std::abort();
  return 0;
}
