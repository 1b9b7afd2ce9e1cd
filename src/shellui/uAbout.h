// The About window: the program's version values or its run statistics in a grid beneath an
// animated picture; and the project's home pages.
#pragma once

#include <QPoint>
#include <QSize>
#include <cstdint>
#include <string>
#include <vector>

#include "core/uData.h"
#include "shell/uProjectInfo.h"
#include "ui/uDForm.h"

class TDButton;
class TDImage;
class TDTimer;
class TDView;

// A spark that the mouse leaves on the picture; Color is a colour value.
struct TParticle {
  std::int32_t X, Y, Life, Color;
};

// The size a logo is resampled to for a picture area: doubled when less than half the area wide
// or high, else halved when wider or higher than the area, else kept.
QSize AboutLogoSize(QSize Logo, QSize Area);
// Styles of the generated logo, chosen by the run count.
inline constexpr std::uint8_t GeneratedLogoStyles[] = {0, 2, 4, 12, 15};
inline constexpr std::int32_t GeneratedLogoSize = 64;
inline constexpr std::uint8_t AboutStyleCount = 15;
// The rows of the statistics page.
inline constexpr std::int32_t StatisticsRowCount = 7;

class TfAbout : public TDForm {
 public:
  explicit TfAbout(QWidget* Owner);
  ~TfAbout() override;

  TDImage* ImageAbout;
  TDView* DViewAbout;
  TDButton* ButtonOk;
  TDButton* ButtonSysInfo;
  // Hidden: there is no memory status window behind it.
  TDButton* ButtonMemoryStatus;
  TDButton* ButtonVersionInfo;
  TDButton* ButtonStatistics;
  TDTimer* Timer1;

  // 0 the version values, 1 the run statistics.
  std::int32_t PageMode = 0;
  // The project information that is not empty, in order.
  std::vector<TProjectInfoName> InfoRows;
  // The gradient style of the animation, 0 … 14.
  std::uint8_t AboutStyle = 0;
  // The logo's blending effect, 0 (not drawn) … 16.
  std::uint8_t LogoIntensity = 0;
  bool StyleSwitched = false;
  TDBitmap Logo;
  // The logo was read from this file; empty for the generated one.
  std::string LogoFile;
  // 16-byte TParticle items.
  TData Particles;

  // Looks for the logo beside the program and fits it to the picture; generates one without.
  void LoadLogo();
  void SetPage(std::int32_t Page);
  // The texts of one cell of the current page.
  std::string CellText(std::int32_t Column, std::int32_t Row) const;
  // One event of Timer1.
  void TimerEvent();
  // The settings procedure: the window's place and the grid's settings.
  void RWOptions(bool Save);

 protected:
  void Resized() override;
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void FitColumns();
  // The animation draws over its previous frame, which it keeps here.
  TDBitmap Frame;
  // The second of Timer1's clock at the last system information refresh.
  std::int64_t LastSecond = -1;
  bool MouseOverPicture = false;
  QPoint MousePos;
  // The window follows the pointer where the window system cannot move it.
  bool FollowingPointer = false;
  QPoint GrabOffset;

  void CreateComponents();
  void CreateButtons();
  void CreateGrid();
  void CreateTimer();
  void GenerateLogo();
  void FillGrid();
  void FillPicture(TDBitmap& Picture);
  void DrawFrame();
  void UpdatePhase(std::int64_t Phase);
  void AddParticle();
  void MoveParticles();
  void WriteProductName();
  void DrawOutlines();
  void PicturePressed(Qt::MouseButton Button, QPoint Global);
  void NextStyle(int Step);
};

// Null while no About window exists.
extern TfAbout* fAbout;

// Modal: shown in the normal window style and freed when closed. Not modal: stays on top and
// is kept for the next call.
void ShowAbout(TDForm& Owner, bool Modal);
void OpenWebHomepage();
// ReadMe/index.html beside the program.
void OpenLocalHomepage();
