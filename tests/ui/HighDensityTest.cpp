// The painted controls on a screen of device pixel ratio 2; ctest runs these as
// HighDensityAt200Percent, on the usual screen they are skipped.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <functional>
#include <memory>

#include "../TreeShapes.h"
#include "gfx/uTreeLayout.h"
#include "ui/uDButton.h"
#include "ui/uDImage.h"
#include "ui/uDLabel.h"
#include "ui/ufTreePicture.h"

namespace {
// Device pixel ratio every test here demands; SetUp skips on any other screen, and MixedBlocks
// steps by it, so a logical pixel is one Ratio x Ratio block.
constexpr int Ratio = 2;

// Returns the control's pixels at device resolution: the checks ensure the grab really is at ratio
// 2, so callers may index it in device pixels (a 90 x 40 control gives 180 x 80). RGB32 makes
// pixel() return 0xFFrrggbb, the form PixelOf builds.
QImage Painted(QWidget& Control) {
  const QPixmap grabbed = Control.grab();
  EXPECT_EQ(grabbed.devicePixelRatio(), Ratio);
  EXPECT_EQ(grabbed.size(), Control.size() * Ratio);
  return grabbed.toImage().convertToFormat(QImage::Format_RGB32);
}

// Builds the 0xFFrrggbb value that pixel() of an RGB32 image returns for Color, after ColorToRGB
// resolves it, so a TColor constant can be compared with a grabbed pixel.
TPixel PixelOf(TColor Color) {
  const TColor c = ColorToRGB(Color);
  return 0xFF000000u | TPixel(GetRValue(c)) << 16 | TPixel(GetGValue(c)) << 8 | GetBValue(c);
}

// A picture magnified from points has blocks of Ratio x Ratio pixels of one colour only.
int MixedBlocks(const QImage& Image) {
  // Counts the 2 x 2 blocks whose four pixels are not all equal. The loops stop while a whole
  // block still fits, so an odd last row or column is skipped. Antialiased text drawn at device
  // resolution gives many such blocks; a picture drawn in points and magnified gives none.
  int mixed = 0;
  for (int y = 0; y + 1 < Image.height(); y += Ratio)
    for (int x = 0; x + 1 < Image.width(); x += Ratio) {
      const QRgb p = Image.pixel(x, y);
      mixed += Image.pixel(x + 1, y) != p || Image.pixel(x, y + 1) != p || Image.pixel(x + 1, y + 1) != p;
    }
  return mixed;
}

class HighDensity : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qGuiApp->devicePixelRatio() != Ratio) GTEST_SKIP() << "needs a screen of device pixel ratio 2";
  }
};

TEST_F(HighDensity, TextAndCurvesArePaintedAtDeviceResolution) {
  QFont large("DejaVu Sans");
  large.setPixelSize(18);
  const struct {
    const char* Name;
    std::function<std::unique_ptr<QWidget>()> Make;
  } cases[] = {
      {"label",
       [&] {
         auto label = std::make_unique<TDLabel>("LabelCrisp", nullptr);
         label->setFont(large);
         label->SetCaption("Wavy");
         return label;
       }},
      {"label with turned text",
       [&] {
         auto label = std::make_unique<TDLabel>("LabelTurned", nullptr);
         label->setFont(large);
         label->SetCaption("Wavy");
         // The same caption turned, so turned text is checked at device resolution as well.
         label->SetFontAngle(100);
         return label;
       }},
      {"button",
       [&] {
         auto button = std::make_unique<TDButton>("ButtonCrisp", nullptr);
         button->setFont(large);
         button->SetCaption("Wavy");
         return button;
       }},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<QWidget> control = c.Make();
    // 90 x 40 points gives a 180 x 80 grab, room for many mixed blocks around the large caption.
    control->resize(90, 40);
    control->show();
    // More than ten mixed blocks leaves a margin over stray ones; the case name tells which
    // control failed.
    EXPECT_GT(MixedBlocks(Painted(*control)), 10) << c.Name;
  }
}

// The tree picture's painter places every pixel itself: it too is given the device's pixels.
TEST_F(HighDensity, TheTreeIsDrawnAtDeviceResolution) {
  // A small tree, laid out and shown at zoom 1 so its lines and text are drawn in device pixels.
  const TTreeShape shape = ShapeOf("(5,) (3,L) (8,R) ()");
  TTreeLayout layout;
  LayOutTree(shape, layout);
  TTreePictureView view("ViewCrisp", nullptr);
  view.resize(160, 160);
  view.SetTree(&shape, &layout);
  view.SetZoom(1);
  view.show();
  EXPECT_GT(MixedBlocks(Painted(view)), 10);
}

// The bitmap covers the control exactly: its frame lies on the control's edges, two pixels thick.
TEST_F(HighDensity, TheFrameLiesOnTheEdges) {
  TDLabel label("LabelFramed", nullptr);
  label.SetBorderStyle(bsSingle);
  label.resize(40, 30);
  label.show();
  const QImage image = Painted(label);
  // The 40 x 30 label grabs as 80 x 60: column 40 and row 30 are the middles, right and bottom the
  // last device pixels.
  const int right = image.width() - 1, bottom = image.height() - 1;
  // Offsets 0 and 1 are the two device pixels one logical line covers at ratio 2.
  for (const int offset : {0, 1}) {
    EXPECT_EQ(image.pixel(40, offset), PixelOf(clBtnShadow)) << offset;
    EXPECT_EQ(image.pixel(offset, 30), PixelOf(clBtnShadow)) << offset;
    EXPECT_EQ(image.pixel(40, bottom - offset), PixelOf(clBtnHighlight)) << offset;
    EXPECT_EQ(image.pixel(right - offset, 30), PixelOf(clBtnHighlight)) << offset;
  }
  // Device pixel 2 is the second logical line of the border, drawn in the inner colours.
  EXPECT_EQ(image.pixel(40, 2), PixelOf(cl3DDkShadow));
  EXPECT_EQ(image.pixel(40, bottom - 2), PixelOf(cl3DLight));
}

// Each picture pixel fills its points, Ratio x Ratio pixels each, in its place.
TEST_F(HighDensity, APictureCoversItsPoints) {
  TDBitmap picture;
  picture.SetSize(3, 2, clNone);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) *picture.GetPixAddr(x, y) = TPixel(0x102030 * (y * 3 + x + 1));
  for (const double zoom : {1.0, 3.0}) {
    TDImage viewer("ImageCrisp", nullptr);
    viewer.resize(40, 30);
    viewer.SetEnableZoom(true);
    viewer.SetPicture(&picture);
    viewer.SetZoom(zoom);
    viewer.show();
    const QImage image = Painted(viewer);
    // The picture takes 3 x 2 points times the zoom and is centred. At zoom 3 it is 9 x 6, left
    // (40 - 9) / 2 = 15, top (30 - 6) / 2 = 12, so device pixel (30, 24) onwards.
    const int unit = int(zoom), width = 3 * unit, height = 2 * unit;
    const int left = (40 - width) / 2, top = (30 - height) / 2;
    int wrong = 0;
    // Each picture pixel is unit * Ratio device pixels square, so x / (unit * Ratio) finds its
    // column: at zoom 3, device columns 0 to 5 belong to picture column 0.
    for (int y = 0; y < height * Ratio; ++y)
      for (int x = 0; x < width * Ratio; ++x)
        wrong += image.pixel(left * Ratio + x, top * Ratio + y) !=
                 (0xFF000000u | *picture.GetPixAddr(x / (unit * Ratio), y / (unit * Ratio)));
    EXPECT_EQ(wrong, 0) << zoom;
    // The device pixel just left of the picture and the one just below it still show the
    // background, so the picture spreads no further than its points.
    EXPECT_EQ(image.pixel(left * Ratio - 1, top * Ratio), PixelOf(clAppWorkSpace)) << zoom;
    EXPECT_EQ(image.pixel(left * Ratio, (top + height) * Ratio), PixelOf(clAppWorkSpace)) << zoom;
  }
}
}  // namespace
