// Shows a generated picture in two image viewers, one at zoom 3 with the pixel grid and both
// scroll bars, one fitted to its size, and saves a picture of the window to the file named by
// the first argument.
#include <QTimer>
#include <cstdio>

#include "ui/uDApplication.h"
#include "ui/uDForm.h"
#include "ui/uDImage.h"

namespace {
constexpr int ViewerWidth = 320, ViewerHeight = 240, Gap = 10;

// A spectrum with a frame, a diagonal, a block of each primary colour and a patch of
// one-pixel checks, which the fitted viewer averages to grey.
void DrawSample(TDBitmap& Picture) {
  Picture.SetSize(400, 300, clBlack);
  Picture.GenerateRGB(0, 0, 399, 299, 0, {clRed, clLime, clBlue, clWhite}, ef16, 0);
  Picture.Border(0, 0, 399, 299, clWhite, ef16);
  Picture.Line(0, 0, 399, 299, clBlack, ef16);
  Picture.Bar(8, 48, 15, 55, clRed, ef16);
  Picture.Bar(16, 48, 23, 55, clLime, ef16);
  Picture.Bar(24, 48, 31, 55, clBlue, ef16);
  for (int y = 60; y < 100; ++y)
    for (int x = 8; x < 48; ++x) Picture.Pix(x, y, (x + y) % 2 ? clWhite : clBlack, ef16);
}

TDImage* NewViewer(const char* Name, QWidget* Parent, const TDBitmap& Picture, int Left) {
  auto* viewer = new TDImage(Name, Parent);
  viewer->setGeometry(Left, Gap, ViewerWidth, ViewerHeight);
  viewer->SetEnableZoom(true);
  viewer->SetPicture(&Picture);
  return viewer;
}
}  // namespace

int main(int argc, char** argv) {
  TDApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  TDBitmap picture;
  DrawSample(picture);
  TDForm form("fImageViewer");
  form.SetCaption("Image viewer");
  form.SetClientSize(2 * ViewerWidth + 3 * Gap, ViewerHeight + 2 * Gap);

  TDImage* zoomed = NewViewer("ImageZoomed", form.Client(), picture, Gap);
  zoomed->SetZoom(3);
  zoomed->SetGrate(true);
  zoomed->SetGrateColor(clBlack);
  zoomed->ScrollTo(0, 120);

  TDImage* fitted = NewViewer("ImageFitted", form.Client(), picture, 2 * Gap + ViewerWidth);
  fitted->SetDisplayMode(dmFitImage);

  form.show();
  // Let the window finish painting all its controls before it is photographed.
  QTimer::singleShot(300, qApp, &QCoreApplication::quit);
  application.exec();
  return form.grab().save(argv[1]) ? 0 : 1;
}
