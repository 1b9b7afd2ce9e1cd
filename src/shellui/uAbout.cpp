/*
 * Builds the About window: an animated picture above a two-page grid of project information or run
 * statistics, with buttons beneath. Timer1 drives everything; each event invalidates the picture,
 * and its fill handler redraws the kept Frame bitmap with a gradient, the logo rotating and fading
 * through a 128-step phase cycle, falling sparks left by the mouse, the product name for the first
 * ticks, and borders. The grid stores no text; it asks CellText, which reads PageMode and
 * InfoRows. ShowAbout keeps one window in fAbout, reusing it between non-modal calls and deleting
 * it after a modal one.
 */
#include "shellui/uAbout.h"

#include <QMouseEvent>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/uMath.h"
#include "core/uMsg.h"
#include "core/uOutputFormat.h"
#include "core/uTranslate.h"
#include "files/uDIniFile.h"
#include "files/uFile.h"
#include "files/uFiles.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "shellui/uCommonMenu.h"
#include "ui/uDButton.h"
#include "ui/uDImage.h"
#include "ui/uDIniFileUi.h"
#include "ui/uDTimer.h"
#include "ui/uDView.h"
#include "ui/uDictionaryUi.h"
#include "ui/uSysInfo.h"

TfAbout* fAbout = nullptr;

namespace {
constexpr int Margin = 8, ButtonHeight = 25, ButtonWidth = 75, WideButtonWidth = 105, PageButtonWidth = 90;
constexpr int MinWidth = 344, MinHeight = 451;
constexpr std::uint32_t FramesPerSecond = 25;
constexpr std::array<const char*, 5> LogoExtensions = {"png", "gif", "jpg", "jpeg", "ico"};
// Deep blue, pale gold, dark green and sky: the gradients that use colours draw from these.
constexpr TColor AnimationColors[4] = {0x00803010, 0x0080E0F0, 0x00205020, 0x00F0D0A0};
// Particles start with this much life and a random share of the extra; each frame takes LifeStep.
constexpr std::int32_t ParticleLife = 160, ParticleExtraLife = 111, LifeStep = 10, ParticleFall = 2;

// Clock × Factor div ClockFrequency without forming the product, which would overflow after
// about two years of nanoseconds at the largest factor.
std::int64_t ClockTimes(std::int64_t Clock, std::int64_t Factor) {
  // Splitting Clock into whole periods and a remainder keeps each product small, since the
  // remainder is below ClockFrequency. For example, Clock = 2.5 × ClockFrequency and Factor 16
  // gives 2 × 16 + 0.5 × 16 = 40.
  return Clock / ClockFrequency * Factor + Clock % ClockFrequency * Factor / ClockFrequency;
}

std::string FindLogoFile() {
  // "Logo" is tried before the internal name, and extensions in LogoExtensions order, so Logo.gif
  // wins over the internal name's png. An empty result makes LoadLogo generate a logo.
  for (const std::string& base : {std::string("Logo"), GetProjectInfo(piInternalName)})
    for (const char* extension : LogoExtensions) {
      const std::string name = GraphDir + base + "." + extension;
      if (FileExistsEx(name)) return name;
    }
  return {};
}

// The value is a function, not text, so each drawing of the cell reads the counters as they are
// then.
struct TStatisticRow {
  const char* Name;
  std::string (*Value)();
};
// Durations in years, weeks and days; the current run rounded to whole seconds. Byte totals are
// stored as signed numbers and shown as such, so a hand-edited negative one shows as it was written.
const std::array<TStatisticRow, StatisticsRowCount> StatisticRows = {{
    {"Run Count", [] { return NumberToText(RunCount, 0, ofRegional); }},
    {"Now Run Time", [] { return MsToText(NowRunTime() + 500, 4, 0, false, ofRegional); }},
    {"Total Run Time", [] { return MsToText(RunTime, 4, 3, false, ofRegional); }},
    {"I/O Read Count", [] { return NumberToText(ReadCount, 0, ofRegional); }},
    {"I/O Read Bytes", [] { return BytesToText(std::int64_t(ReadBytes), ofRegional); }},
    {"I/O Write Count", [] { return NumberToText(WriteCount, 0, ofRegional); }},
    {"I/O Write Bytes", [] { return BytesToText(std::int64_t(WriteBytes), ofRegional); }},
}};

// For the page buttons, Tag holds the PageMode value the button selects.
TDButton* NewButton(const char* Name, QWidget* Parent, const char* Caption, int Width, std::int32_t Tag = 0) {
  auto* button = new TDButton(Name, Parent, Caption);
  button->resize(Width, ButtonHeight);
  button->Tag = Tag;
  return button;
}
}  // namespace

// For example, a 100×40 logo in a 300×300 area is doubled to 200×80; a 400×350 one is halved to
// 200×175. The max with 1 keeps a one-pixel side from halving to zero.
QSize AboutLogoSize(QSize Logo, QSize Area) {
  if (2 * Logo.width() < Area.width() || 2 * Logo.height() < Area.height()) return Logo * 2;
  if (Logo.width() > Area.width() || Logo.height() > Area.height())
    return {std::max(1, Logo.width() / 2), std::max(1, Logo.height() / 2)};
  return Logo;
}

// Particles needs its item size before AddParticle uses Add.
TfAbout::TfAbout(QWidget* Owner) : TDForm("fAbout", Owner) {
  Particles.SetItemSize(sizeof(TParticle));
  SetCaption("About");
  setMinimumSize(MinWidth, MinHeight);
  CreateComponents();
  SetClientSize(MinWidth, MinHeight);
  // Rows follow the enumeration order; empty values get no row.
  for (std::size_t name = 0; name < ProjectInfoCount; ++name)
    if (!GetProjectInfo(TProjectInfoName(name)).empty()) InfoRows.push_back(TProjectInfoName(name));
  // InfoRows must be filled first: FitColumns measures its names and values, and FillGrid takes
  // its row count from it.
  FitColumns();
  TranslateForm(*this);
  FillGrid();
  // The destructor unregisters the same binding, so the settings file never calls a deleted
  // window.
  if (IniFile) IniFile->RegisterRW(RWMethod<&TfAbout::RWOptions>(*this));
}

TfAbout::~TfAbout() {
  if (IniFile) IniFile->UnregisterRW(RWMethod<&TfAbout::RWOptions>(*this));
  // Clearing the global lets the next ShowAbout build a new window.
  if (fAbout == this) fAbout = nullptr;
}

void TfAbout::CreateComponents() {
  ImageAbout = new TDImage("ImageAbout", Client());
  ImageAbout->setFocusPolicy(Qt::StrongFocus);
  ImageAbout->setMouseTracking(true);
  // Mouse tracking delivers moves without a pressed button, which feed the sparks; the filter
  // sends the picture's mouse events to eventFilter.
  ImageAbout->installEventFilter(this);
  ImageAbout->OnFill = [this](TDImage& Sender) { FillPicture(Sender.Bitmap); };
  CreateGrid();
  CreateButtons();
  CreateTimer();
}

void TfAbout::CreateGrid() {
  DViewAbout = new TDView("DViewAbout", Client());
  // Starting widths from MinWidth: 328 pixels gives 109 for names and 218 − 24 = 194 for values.
  // FitColumns replaces both later.
  DViewAbout->resize(MinWidth - 2 * Margin, DViewAbout->height());
  const std::int32_t width = DViewAbout->width();
  DViewAbout->AddColumn("Item Name", width / 3, false, false, taLeftJustify);
  DViewAbout->AddColumn("Value", 2 * width / 3 - 24, false, false, taLeftJustify);
  DViewAbout->OnGetData = [this](TDView&, std::string& Data, std::int32_t Column, std::int32_t Row, const TDRect&) {
    Data = CellText(Column, Row);
  };
}

void TfAbout::CreateButtons() {
  ButtonOk = NewButton("ButtonOk", Client(), "&OK", ButtonWidth);
  ButtonOk->setDefault(true);
  ButtonOk->Cancel = true;
  connect(ButtonOk, &QPushButton::clicked, this, [this] {
    SetModalResult(mrOk);
    close();
  });
  ButtonSysInfo = NewButton("ButtonSysInfo", Client(), "System &Info...", WideButtonWidth);
  connect(ButtonSysInfo, &QPushButton::clicked, this, [this] {
    GatherSystemInfo();
    ShowSystemInfo(this);
  });
  ButtonMemoryStatus = NewButton("ButtonMemoryStatus", Client(), "&Memory Status...", WideButtonWidth);
  ButtonMemoryStatus->hide();
  ButtonVersionInfo = NewButton("ButtonVersionInfo", Client(), "&Version Info", PageButtonWidth, 0);
  ButtonStatistics = NewButton("ButtonStatistics", Client(), "&Statistics", PageButtonWidth, 1);
  for (TDButton* page : {ButtonVersionInfo, ButtonStatistics})
    connect(page, &QPushButton::clicked, this, [this, page] { SetPage(page->Tag); });
}

void TfAbout::CreateTimer() {
  Timer1 = new TDTimer("Timer1", this);
  Timer1->SetActiveOnly(true);
  // Off until showEvent; hideEvent turns it off again, so a hidden window does no drawing.
  Timer1->SetEnabled(false);
  Timer1->SetInterval(FramesPerSecond);
  Timer1->SetEventStep(esFrequency);
  Timer1->OnTimer = [this](TDTimer*) { TimerEvent(); };
  Timer1->Loaded();
}

void TfAbout::LoadLogo() {
  // Clearing first keeps an old logo from surviving a missing or unreadable file; the Empty test
  // below catches both cases.
  Logo.Clear();
  LogoFile = FindLogoFile();
  if (!LogoFile.empty()) Logo.LoadFromFile(LogoFile);
  if (Logo.Empty()) return GenerateLogo();
  const QSize size(Logo.Width(), Logo.Height());
  const QSize fitted = AboutLogoSize(size, ImageAbout->size());
  // The fit uses the picture's size at call time, and ShowAbout calls this before every showing.
  if (fitted != size) Logo.Resize(fitted.width(), fitted.height());
}

void TfAbout::GenerateLogo() {
  LogoFile.clear();
  Logo.SetSize(GeneratedLogoSize, GeneratedLogoSize, clBtnFace);
  const TColor colours[4] = {clBtnFace, clBlack, clBtnFace, clWhite};
  // The run count picks the style: run 7 gives index 7 % 5 = 2, style 4.
  Logo.GenerateRGB(GeneratedLogoStyles[RunCount % std::size(GeneratedLogoStyles)], colours, ef16);
  Logo.Transparent = false;
  Logo.TransparentColor = clNone;
}

void TfAbout::SetPage(std::int32_t Page) {
  // CellText treats every value but 0 as the statistics page.
  PageMode = Page;
  FillGrid();
}

void TfAbout::FillGrid() {
  ButtonVersionInfo->SetDown(PageMode == ButtonVersionInfo->Tag);
  ButtonStatistics->SetDown(PageMode == ButtonStatistics->Tag);
  // Resized follows because the grid's height comes from PreferredHeight.
  DViewAbout->SetRowCount(PageMode == 0 ? std::int32_t(InfoRows.size()) : StatisticsRowCount);
  Resized();
}

std::string TfAbout::CellText(std::int32_t Column, std::int32_t Row) const {
  if (PageMode == 0) {
    // Out-of-range rows give empty text instead of reading past InfoRows.
    if (Row < 0 || std::size_t(Row) >= InfoRows.size()) return {};
    const TProjectInfoName name = InfoRows[Row];
    if (Column == 0) return Translate(ProjectInfoDisplayNames[name]);
    // The description is a text of ours; names, numbers and addresses are not translated.
    return name == piFileDescription ? Translate(GetProjectInfo(name)) : GetProjectInfo(name);
  }
  if (Row < 0 || Row >= StatisticsRowCount) return {};
  const TStatisticRow& row = StatisticRows[Row];
  return Column == 0 ? Translate(row.Name) : row.Value();
}

void TfAbout::Resized() {
  // The layout runs bottom-up: buttons, then the grid at its preferred height, then the page
  // buttons, and the picture takes what is left. At 344×451 with 25-pixel buttons, buttonsTop is
  // 451 − 8 − 25 = 418.
  const int width = ClientWidth(), height = ClientHeight();
  // The buttons' own sizes: the form scales them with its font.
  const int buttonsTop = height - Margin - ButtonOk->height();
  ButtonOk->move(width - Margin - ButtonOk->width(), buttonsTop);
  ButtonSysInfo->move(Margin, buttonsTop);
  ButtonMemoryStatus->move(ButtonSysInfo->geometry().right() + 1 + Margin, buttonsTop);
  const int gridHeight = DViewAbout->PreferredHeight();
  DViewAbout->setGeometry(Margin, buttonsTop - Margin - gridHeight, width - 2 * Margin, gridHeight);
  const int pagesTop = DViewAbout->y() - ButtonVersionInfo->height();
  ButtonVersionInfo->move(Margin, pagesTop);
  // The page buttons touch, with no margin between them.
  ButtonStatistics->move(ButtonVersionInfo->geometry().right() + 1, pagesTop);
  // The height is clamped to 1 when the grid leaves no room.
  ImageAbout->setGeometry(Margin, Margin, width - 2 * Margin, std::max(1, pagesTop - 2 * Margin));
}

// The columns as they stand once the form is scaled to its font. The names take a third of the
// grid, or what the longest name of either page needs (a longer language); the values the rest,
// and the form is designed wider where a value of the version page needs more (the screen bounds
// it later). The settings may give other widths.
void TfAbout::FitColumns() {
  const QSizeF scale = DesignScale(font());
  // As Resized lays the grid out in the scaled client area.
  const int grid = qRound(ClientWidth() * scale.width()) - 2 * Margin;
  const QFontMetrics metrics(DViewAbout->font());
  const auto needed = [&](const std::string& Text) { return metrics.horizontalAdvance(QString::fromStdString(Text)) + 8; };
  int names = grid / 3;
  for (const TProjectInfoName name : InfoRows) names = std::max(names, needed(Translate(ProjectInfoDisplayNames[name])));
  for (std::int32_t row = 0; row < StatisticsRowCount; ++row) names = std::max(names, needed(Translate(StatisticRows[row].Name)));
  // Room for the vertical scroll bar.
  constexpr int scrollBar = 24;
  int values = grid - names - scrollBar;
  // Only the version page's values are measured; the statistics values change while the window is
  // shown.
  for (std::int32_t row = 0; row < std::int32_t(InfoRows.size()); ++row) values = std::max(values, needed(CellText(1, row)));
  // The window only grows. For example, 25 missing pixels at scale 1.25 add 20 to the unscaled
  // client width, rounded up.
  if (const int missing = names + values + scrollBar - grid; missing > 0)
    SetClientSize(ClientWidth() + int(std::ceil(missing / scale.width())), ClientHeight());
  DViewAbout->SetColumnWidth(0, names);
  DViewAbout->SetColumnWidth(1, values);
}

void TfAbout::showEvent(QShowEvent* Event) {
  TDForm::showEvent(Event);
  Timer1->SetEnabled(true);
  // Drawing at once means the first frame does not wait for a timer interval.
  TimerEvent();
}

void TfAbout::hideEvent(QHideEvent* Event) {
  Timer1->SetEnabled(false);
  TDForm::hideEvent(Event);
}

void TfAbout::TimerEvent() {
  // LastSecond starts at -1, so the first event always refreshes; after that the refresh happens
  // once per clock second.
  const std::int64_t second = Timer1->Clock / ClockFrequency;
  if (second != LastSecond) {
    LastSecond = second;
    if (fSysInfo && fSysInfo->isVisible()) {
      GatherSystemInfo();
      RefreshSystemInfo();
    }
    // The current run's time goes on.
    if (PageMode == 1) DViewAbout->Invalidate();
  }
  // While the flag is set, each frame adds one spark at the last pointer position.
  if (MouseOverPicture) AddParticle();
  ImageAbout->Invalidate();
}

void TfAbout::AddParticle() {
  // Add returns untyped storage sized in the constructor; the fields are filled in place.
  auto* particle = static_cast<TParticle*>(Particles.Add());
  particle->X = MousePos.x();
  particle->Y = MousePos.y();
  // A spark with life 160 loses 10 a frame and is dropped when it reaches 0, so it is drawn for 15
  // frames.
  particle->Life = ParticleLife + std::int32_t(Random(ParticleExtraLife));
  particle->Color = std::int32_t(FireColor(256 + std::int32_t(Random(256))));
}

void TfAbout::FillPicture(TDBitmap& Picture) {
  // Frame keeps the previous image the animation draws over, so it is rebuilt, black, only when
  // its size or scale changes.
  if (Frame.Width() != Picture.Width() || Frame.Height() != Picture.Height() || Frame.Scale() != Picture.Scale()) {
    Frame.Clear();
    Frame.SetSize(Picture.Width(), Picture.Height(), clBlack, Picture.Scale());
  }
  if (Frame.Empty()) return;
  DrawFrame();
  Picture.Bmp(0, 0, Frame, ef16);
}

void TfAbout::DrawFrame() {
  const std::int64_t clock = Timer1->Clock;
  // Motion follows the clock, not the frame count. The gradient advances 16 per second; the phase
  // advances 32 per second, so the 128-step cycle lasts 4 seconds; the logo angle advances 128 per
  // second and wraps at 1024.
  Frame.GenerateRGB(AboutStyle, AnimationColors, ef03, std::uint32_t(ClockTimes(clock, 16)));
  UpdatePhase(ClockTimes(clock, 32) % 128);
  if (LogoIntensity > 0 && !Logo.Empty())
    Frame.RotatedBmpCenter(Logo, std::int32_t(ClockTimes(clock, 128) % 1024), TEffect(LogoIntensity));
  MoveParticles();
  // With 25 frames per second this is the first 200 ticks.
  if (Timer1->TickCount < 8 * FramesPerSecond) WriteProductName();
  DrawOutlines();
}

// The logo fades in over the first quarter of the 128-step cycle, stays, fades out, and the
// style changes once while it is away.
void TfAbout::UpdatePhase(std::int64_t Phase) {
  if (Phase <= 32) {
    LogoIntensity = std::uint8_t(Phase / 2);
    StyleSwitched = false;
  } else if (Phase <= 92) {
    LogoIntensity = 16;
  } else if (Phase > 124) {
    LogoIntensity = 0;
    // Several frames can fall in 125 to 127, and the flag allows one switch per cycle. It is reset
    // when the phase wraps back to 32 or less.
    if (!StyleSwitched) NextStyle(1);
    StyleSwitched = true;
  } else {
    LogoIntensity = std::uint8_t(62 - Phase / 2);
  }
}

void TfAbout::NextStyle(int Step) {
  // Adding the count first keeps a step back from 0 non-negative: (0 + 15 − 1) % 15 = 14.
  AboutStyle = std::uint8_t((AboutStyle + AboutStyleCount + Step) % AboutStyleCount);
}

void TfAbout::MoveParticles() {
  std::int32_t kept = 0;
  // Compaction in place: survivors are copied to index kept, which never passes i, so unread items
  // are never overwritten. SetCount then trims the tail.
  for (std::int32_t i = 0; i < Particles.Count(); ++i) {
    TParticle particle = *static_cast<const TParticle*>(Particles.Get(i));
    particle.Life -= LifeStep;
    particle.Y += ParticleFall;
    particle.X += RandomSymmetric(2);
    // A spark ends below the picture or when its life runs out; otherwise its effect is life / 16,
    // so life 150 gives 9.
    if (particle.Y >= Frame.Height() || particle.Life < 1) continue;
    Frame.BarBorder(particle.X - 1, particle.Y - 1, particle.X + 2, particle.Y + 2, TColor(particle.Color),
                    TEffect(particle.Life / 16));
    Particles.Replace(kept++, &particle);
  }
  Particles.SetCount(kept);
}

void TfAbout::WriteProductName() {
  // The font is built once per process.
  static const QFont font = [] {
    QFont bold("Times New Roman");
    bold.setBold(true);
    bold.setPixelSize(24);
    return bold;
  }();
  TBitmapCanvas canvas(Frame, {font, Qt::black});
  constexpr std::int32_t inset = 16;
  EmbossText(*canvas, {inset, inset, Frame.Width() - inset, Frame.Height() - inset}, GetProjectInfo(piProductName),
             tlCenter, taCenter, clSilver, clWhite, clBlack);
}

void TfAbout::DrawOutlines() {
  const std::int32_t right = Frame.Width() - 1, bottom = Frame.Height() - 1;
  // Three nested one-pixel borders, with effects growing outward from ef04 to ef12.
  Frame.Border3D(2, 2, right - 2, bottom - 2, clWhite, clBlack, 1, ef04);
  Frame.Border3D(1, 1, right - 1, bottom - 1, clWhite, clBlack, 1, ef08);
  Frame.Border3D(0, 0, right, bottom, clWhite, clBlack, 1, ef12);
  // Keyboard focus is shown by a three-pixel highlight border.
  if (ImageAbout->hasFocus()) Frame.Border3D(clHighlight, clHighlight, 3, ef08);
}

bool TfAbout::eventFilter(QObject* Watched, QEvent* Event) {
  // Returning false for the picture's events lets the image handle them too.
  if (Watched != ImageAbout) return TDForm::eventFilter(Watched, Event);
  switch (Event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      PicturePressed(mouse->button(), mouse->globalPosition().toPoint());
      break;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      MouseOverPicture = true;
      MousePos = mouse->position().toPoint();
      // The window moves so the grabbed point stays under the pointer.
      if (FollowingPointer) move(mouse->globalPosition().toPoint() - GrabOffset);
      break;
    }
    case QEvent::MouseButtonRelease: FollowingPointer = false; break;
    default: break;
  }
  return false;
}

// The picture is the window's caption: any button moves the window; left and right also step
// through the styles.
void TfAbout::PicturePressed(Qt::MouseButton Button, QPoint Global) {
  if (Button == Qt::LeftButton) NextStyle(1);
  if (Button == Qt::RightButton) NextStyle(-1);
  QWindow* window = windowHandle();
  // The window system moves the window when it can. Without a handle, or when it refuses, the
  // window follows the pointer in eventFilter until release. For example, a press at (500,300) on
  // a window at (400,200) gives offset (100,100), and the pointer at (520,310) moves the window to
  // (420,210).
  FollowingPointer = !(window && window->startSystemMove());
  GrabOffset = Global - pos();
}

void TfAbout::RWOptions(bool Save) {
  if (!IniFile) return;
  RWFormPos(*IniFile, *this, Save);
  DViewAbout->RWOptions(*IniFile, Save);
  // Loaded grid settings may change its layout, so the page is filled and laid out again.
  if (!Save) FillGrid();
}

void ShowAbout(TDForm& Owner, bool Modal) {
  if (!fAbout) fAbout = new TfAbout(&Owner);
  // Loading on every call finds a replaced logo and fits it to the picture's current size.
  fAbout->LoadLogo();
  // A changed flag hides a shown window; the showing below brings it back.
  if (fAbout->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == Modal)
    fAbout->setWindowFlag(Qt::WindowStaysOnTopHint, !Modal);
  if (!Modal) return BringForward(*fAbout);
  fAbout->ShowModal();
  // The destructor clears fAbout, so the next call builds a new window.
  delete fAbout;
}

void OpenWebHomepage() {
  const std::string& web = GetProjectInfo(piWeb);
  // With no web address there is a warning and nothing is opened.
  if (web.empty()) return Warning(NoWebAddressText);
  ShellExecuteOpen(web);
}

// The path comes from ProgramDir and is not checked before opening.
void OpenLocalHomepage() { ShellExecuteOpen(ProgramDir + "ReadMe/index.html"); }
