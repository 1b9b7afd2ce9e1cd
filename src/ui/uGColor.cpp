/*
 * A colour dialog that edits one colour through red, green, blue, hue, lightness and saturation
 * strips with number edits, a whole-colour edit, basic swatches and a menu of system colours. The
 * colour is held three ways: CurrentColor as chosen (possibly a system colour or clNone), RGB as
 * its resolved value, and HLS packed with hue in the low 16 bits and lightness and saturation in
 * the upper bytes. Every input goes through SetColor, SetRGB or SetHLS and then Refresh, which
 * repaints strips and swatches, rewrites the edits and hands the colour to the caller's apply
 * function as a preview. GetColor reuses one kept dialog, modal when there is no apply function.
 * On hiding, EndUse gives a previewing caller its opening colour back unless OK was pressed.
 */
#include "ui/uGColor.h"

#include <QComboBox>
#include <QFrame>
#include <QHideEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/uMath.h"
#include "core/uOutputFormat.h"
#include "core/uTranslate.h"
#include "files/uDIniFile.h"
#include "gfx/uGraph.h"
#include "parser/uInputFormat.h"
#include "ui/uButtonRow.h"
#include "ui/uDButton.h"
#include "ui/uDEdit.h"
#include "ui/uDImage.h"
#include "ui/uDLabel.h"
#include "ui/uDictionaryUi.h"
#include "ui/uMenus.h"

namespace {
constexpr std::string_view Section = "ColorDialog";
constexpr int FormWidth = 489, FormHeight = 314;
// Tops of the six strip rows. The larger gap after the third row separates red, green and blue
// from hue, lightness and saturation.
constexpr int RowTops[TfGColor::StripCount] = {8, 32, 56, 88, 112, 136};
// A byte strip is 256 pixels, one per value. The hue strip is 306 pixels, so each pixel spans 5 of
// the 1530 hue steps.
constexpr int StripLeft = 148, StripHeight = 16, ByteStripWidth = 256, HueStripWidth = 306;
constexpr int BitDepths[] = {1, 4, 15, 18, 24, 32};
// The default index selects 32 bits, which ReduceColor leaves unchanged.
constexpr int DefaultBitDepthIndex = 5;
// The hue value that stands for no hue. It is shown and typed as -1 and used across the hue strip
// when saturation is 0.
constexpr int NoHue = 0xFFFF;
constexpr int HueIndex = 3, LightnessIndex = 4, SaturationIndex = 5;

struct TSystemColorItem {
  const char* Caption;
  int Index;
};
// Captions of the system-colour menu with their system colour index; -1 gives clNone.
constexpr TSystemColorItem SystemColorItems[] = {
    {"ScrollBar", 0},     {"Background", 1},     {"ActiveCaption", 2}, {"InactiveCaption", 3},
    {"Menu", 4},          {"Window", 5},         {"WindowFrame", 6},   {"MenuText", 7},
    {"WindowText", 8},    {"CaptionText", 9},    {"ActiveBorder", 10}, {"InactiveBorder", 11},
    {"AppWorkSpace", 12}, {"Highlight", 13},     {"HighlightText", 14}, {"BtnFace", 15},
    {"BtnShadow", 16},    {"GrayText", 17},      {"BtnText", 18},      {"InactiveCaptionText", 19},
    {"BtnHighlight", 20}, {"3DDkShadow", 21},    {"3DLight", 22},      {"InfoText", 23},
    {"InfoBk", 24},       {"None", -1},
};

// The standard colours of a 16-colour display, as red-green-blue.
constexpr std::uint32_t SixteenColors[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                           0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                           0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The one dialog GetColor reuses. QPointer turns null if the dialog is destroyed, and GetColor
// then makes a new one.
QPointer<TfGColor> KeptDialog;

// Unpacks 0xRRGGBB, red in the high byte, into a TColor.
TColor FromRedGreenBlue(std::uint32_t V) {
  return RGBColor(std::uint8_t(V >> 16), std::uint8_t(V >> 8), std::uint8_t(V));
}

// Sum of the channel differences: (255, 0, 0) against (128, 0, 0) gives 127.
int ChannelDistance(TColor A, TColor B) {
  return std::abs(GetRValue(A) - GetRValue(B)) + std::abs(GetGValue(A) - GetGValue(B)) +
         std::abs(GetBValue(A) - GetBValue(B));
}

TColor NearestOfSixteen(TColor C) {
  TColor best = clBlack;
  int bestDistance = INT32_MAX;
  for (const std::uint32_t candidate : SixteenColors) {
    const TColor color = FromRedGreenBlue(candidate);
    const int distance = ChannelDistance(C, color);
    if (distance <= bestDistance) {  // a tie goes to the later colour
      best = color;
      bestDistance = distance;
    }
  }
  return best;
}

// Drops the low Shift bits of each channel and stretches the rest over 0 to 255. For 15 bits, 255
// becomes 31 and back 255, and 8 becomes 1 and then 8.
TColor KeepUpperBits(TColor C, int Shift, int Levels) {
  const auto keep = [&](std::uint8_t c) { return std::uint8_t((c >> Shift) * 255 / Levels); };
  return RGBColor(keep(GetRValue(C)), keep(GetGValue(C)), keep(GetBValue(C)));
}

std::uint8_t ByteOf(std::uint32_t V, int Index) { return std::uint8_t(V >> (8 * Index)); }
// Replaces one byte: WithByte(0x00112233, 1, 0xFF) is 0x0011FF33.
std::uint32_t WithByte(std::uint32_t V, int Index, std::uint8_t B) {
  return (V & ~(0xFFu << (8 * Index))) | std::uint32_t(B) << (8 * Index);
}
int Hue(std::uint32_t HLS) { return int(HLS & 0xFFFF); }
// Keeps lightness and saturation and puts H into the low 16 bits.
std::uint32_t WithHue(std::uint32_t HLS, int H) { return (HLS & 0xFFFF0000u) | std::uint32_t(H); }
// Lightness and saturation are the third and fourth bytes of the packed form.
int HLSByte(int Index) { return Index - LightnessIndex + 2; }

// The channel's byte at full strength mixed with the button face gives the tint of that row's
// label.
TColor LabelColor(int Channel) { return MixColors(clBtnFace, TColor(0xFF) << (8 * Channel)); }

// A 16 by 16 menu icon framed in a contrasting colour; clNone shows as the window colour with a
// window-text frame.
QPixmap FramedSwatch(TColor C) {
  QPixmap swatch(16, 16);
  swatch.fill(ToQColor(C == clNone ? clWindow : C));
  QPainter painter(&swatch);
  painter.setPen(ToQColor(C == clNone ? clWindowText : ContrastColor(C)));
  painter.drawRect(0, 0, 15, 15);
  return swatch;
}

// The frame around the basic swatch that matches the dialog's colour.
class TShape : public QWidget {
 public:
  explicit TShape(QWidget* Parent) : QWidget(Parent) {
    setObjectName("ShapeBorder");
    // Mouse presses pass through to the swatch it surrounds.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(20, 20);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(ToQColor(clHighlight), 2));
    painter.drawRect(QRectF(1, 1, 18, 18));
  }
};
}  // namespace

// 1 bit picks white or black by the lightness byte, and 24 bits drops the high byte. 32 bits and
// any other value keep the colour, high byte included.
TColor ReduceColor(TColor RGB, int Bits) {
  switch (Bits) {
    case 1: return (RGBToHLS(RGB) >> 16 & 0xFF) >= 128 ? clWhite : clBlack;
    case 4: return NearestOfSixteen(RGB);
    case 15: return KeepUpperBits(RGB, 3, 31);
    case 18: return KeepUpperBits(RGB, 2, 63);
    case 24: return RGB & 0xFFFFFF;
    default: return RGB;
  }
}

TColor BasicColor(int Index) {
  // Twelve spectrum hues at steps of 127 or 128, from 0 to 1402. Indices 12 to 23 are the same
  // hues with each channel halved, rounding up.
  if (Index < 12) return SpectrumColor(Index * 255 / 2);
  if (Index < 24) {
    const TColor c = SpectrumColor((Index - 12) * 255 / 2);
    const auto half = [](std::uint8_t v) { return std::uint8_t((v + 1) / 2); };
    return RGBColor(half(GetRValue(c)), half(GetGValue(c)), half(GetBValue(c)));
  }
  if (Index == 24) return clBlack;
  if (Index < 32) {
    // Indices 25 to 31 are greys from 64 upward in steps of 32, the last clipped from 256 to 255.
    const auto grey = std::uint8_t(std::min(255, (Index - 23) * 32));
    return RGBColor(grey, grey, grey);
  }
  constexpr TColor pale[] = {clMoneyGreen, clSkyBlue, clCream, clMedGray};
  return pale[Index - 32];
}

QPoint BasicColorPos(int Index) {
  // Two rows of twelve at a 20-pixel pitch. From index 24 on, a third row at top 56 whose x is 8
  // for index 24.
  if (Index < 24) return {8 + (Index % 12) * 20, 8 + (Index / 12) * 20};
  return {Index * 20 - 472, 56};
}

TfGColor::TfGColor(QWidget* Owner) : TDForm("fGColor", Owner) {
  SetCaption("Enter color");
  SetBorderStyle(bsDialog);
  CreateComponents();
  SetClientSize(FormWidth, FormHeight);
  // Reads the saved bit depth and number format now that the combo boxes exist. TranslateForm
  // comes last so that every control is translated.
  RWOptions(false);
  TranslateForm(*this);
}

TfGColor::~TfGColor() = default;

void TfGColor::CreateComponents() {
  CreateStripRow(0, "R", "&Red", RowTops[0]);
  CreateStripRow(1, "G", "&Green", RowTops[1]);
  CreateStripRow(2, "B", "&Blue", RowTops[2]);
  CreateStripRow(3, "H", "&Hue", RowTops[3]);
  CreateStripRow(4, "L", "&Lightness", RowTops[4]);
  CreateStripRow(5, "S", "&Saturation", RowTops[5]);
  QWidget* client = Client();
  LabelRGB = new TDLabel("LabelRGB", client);
  LabelRGB->SetCaption("RGB");
  LabelRGB->setGeometry(8, 168, 72, 20);
  EditRGBA = new TDEdit("EditRGBA", client);
  EditRGBA->setGeometry(84, 168, 96, 20);
  LabelRGB->SetFocusControl(EditRGBA);
  // textEdited fires only on typing, not on SetText, so WriteEdits does not start another reading.
  QObject::connect(EditRGBA, &QLineEdit::textEdited, this, [this] { TypedRGBA(); });
  LabelFormat = new TDLabel("LabelFormat", client);
  LabelFormat->SetCaption("&Format");
  LabelFormat->setGeometry(188, 168, 56, 20);
  ComboBoxNF = new QComboBox(client);
  ComboBoxNF->setObjectName("ComboBoxNF");
  ComboBoxNF->addItems({"Decadic", "Hexadecimal"});
  ComboBoxNF->setGeometry(248, 167, 104, 22);
  LabelFormat->SetFocusControl(ComboBoxNF);
  // The number format changes only how the edits show the values.
  QObject::connect(ComboBoxNF, &QComboBox::currentIndexChanged, this, [this] { WriteEdits(nullptr); });
  ComboBoxBitDepth = new QComboBox(client);
  ComboBoxBitDepth->setObjectName("ComboBoxBitDepth");
  for (const int bits : BitDepths) ComboBoxBitDepth->addItem(QString::number(bits) + " bit");
  ComboBoxBitDepth->setCurrentIndex(DefaultBitDepthIndex);
  ComboBoxBitDepth->setGeometry(412, 167, 68, 22);
  // The bit depth changes the reduced swatch, so it takes a full Refresh, apply call included.
  QObject::connect(ComboBoxBitDepth, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  CreateSwatches();
  CreatePopupMenu();
  CreateButtons();
}

void TfGColor::CreateStripRow(int Index, const char* Letter, const char* Caption, int Top) {
  QWidget* client = Client();
  const std::string letter(Letter);
  TDLabel* label = Labels[Index] = new TDLabel("Label" + letter, client);
  label->SetCaption(Caption);
  label->setGeometry(8, Top, 72, 20);
  // Only the red, green and blue labels are tinted, with contrasting text.
  if (Index < 3) {
    const TColor face = LabelColor(Index);
    label->SetColor(face);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(ContrastColor(face)));
    label->setPalette(palette);
  }
  TDEdit* edit = Edits[Index] = new TDEdit("Edit" + letter, client);
  edit->setGeometry(84, Top, 56, 20);
  label->SetFocusControl(edit);
  QObject::connect(edit, &QLineEdit::textEdited, this, [this, Index] { Typed(Index); });
  TDImage* image = Images[Index] = new TDImage("Image" + letter, client);
  image->setGeometry(StripLeft, Top + 2, Index == HueIndex ? HueStripWidth : ByteStripWidth, StripHeight);
  // The strip is drawn from the current colour whenever it is filled. Presses and drags on it
  // reach PickOnStrip through eventFilter.
  image->OnFill = [this, Index](TDImage& Sender) { FillStrip(Sender, Index); };
  image->installEventFilter(this);
  // Hue, lightness and saturation have no Invert button.
  if (Index >= 3) return;
  TDButton* invert = InvertButtons[Index] = new TDButton("Button" + letter, client);
  invert->Tag = Index;
  invert->AutoKey = false;
  invert->SetCaption("Invert");
  invert->setGeometry(412, Top, 68, 20);
  QObject::connect(invert, &QPushButton::clicked, this, [this, Index] { Invert(Index); });
}

void TfGColor::CreateSwatches() {
  PanelBasicColors = new QFrame(Client());
  PanelBasicColors->setObjectName("PanelBasicColors");
  PanelBasicColors->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PanelBasicColors->setGeometry(8, 200, 252, 80);
  for (int i = 0; i < BasicColorCount; ++i) {
    auto* swatch = new TDLabel("LabelColor" + std::to_string(i), PanelBasicColors);
    BasicSwatches[std::size_t(i)] = swatch;
    swatch->SetBevelOuter(bvNone);
    swatch->SetBorderStyle(bsSingle);
    swatch->SetColor(BasicColor(i));
    swatch->setGeometry(QRect(BasicColorPos(i), QSize(16, 16)));
    // Left presses on a swatch are caught in eventFilter.
    swatch->installEventFilter(this);
  }
  // Created after the swatches so it lies above them.
  ShapeBorder = new TShape(PanelBasicColors);
  PanelDefaultColor = CreateSwatchButton("PanelDefaultColor", "&Default", 268, 200);
  PanelPrevious = CreateSwatchButton("PanelPrevious", "&Previous", 378, 200);
  PanelCurrent = CreateSwatchButton("PanelCurrent", "C&urrent", 268, 242);
  PanelNowBitColor = CreateSwatchButton("PanelNowBitColor", "R&educed", 378, 242);
  // Each of these chooses the colour ShowSwatch stored in its Color property, clNone or a system
  // colour included. The Current swatch has no click action.
  for (TDButton* swatch : {PanelDefaultColor, PanelPrevious, PanelNowBitColor})
    QObject::connect(swatch, &QPushButton::clicked, this,
                     [this, swatch] { ChooseColor(TColor(swatch->property("Color").toInt())); });
}

// A labelled swatch; its caption names its colour.
TDButton* TfGColor::CreateSwatchButton(const char* Name, const char* Caption, int Left, int Top) {
  // Name + 5 skips the "Panel" prefix, giving for example "LabelDefaultColor".
  auto* label = new TDLabel(std::string("Label") + (Name + 5), Client());
  label->SetCaption(Caption);
  label->SetBevelOuter(bvNone);
  label->setGeometry(Left, Top, 102, 16);
  auto* swatch = new TDButton(Name, Client());
  swatch->setGeometry(Left, Top + 16, 102, 22);
  // The caption is a colour name, never given an accelerator.
  swatch->ensurePolished();
  // A right click opens the system-colour menu. Its choice becomes the current colour whichever
  // swatch opened it.
  swatch->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(swatch, &QWidget::customContextMenuRequested, this,
                   [this, swatch](QPoint Pos) { ShowPopupMenu(*swatch, Pos); });
  label->SetFocusControl(swatch);
  return swatch;
}

void TfGColor::CreatePopupMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  for (const TSystemColorItem& item : SystemColorItems) {
    QAction* action = PopupMenu1->addAction(item.Caption);
    // The system colour index goes into the low bits of clSystemColor. The choice therefore stays
    // a system colour until a value is changed.
    const TColor color = item.Index < 0 ? clNone : clSystemColor | item.Index;
    action->setData(color);
    QObject::connect(action, &QAction::triggered, this, [this, color] { ChooseColor(color); });
  }
  // The swatches show the system colours as they are when the menu opens.
  QObject::connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
    for (QAction* action : PopupMenu1->actions()) action->setIcon(FramedSwatch(TColor(action->data().toInt())));
  });
  PrepareMenu(*PopupMenu1);
  // The combo boxes open the same menu.
  for (QComboBox* box : {ComboBoxNF, ComboBoxBitDepth}) {
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(box, &QWidget::customContextMenuRequested, this,
                     [this, box](QPoint Pos) { ShowPopupMenu(*box, Pos); });
  }
}

void TfGColor::ShowPopupMenu(QWidget& Source, QPoint Pos) { PopupMenu1->popup(Source.mapToGlobal(Pos)); }

void TfGColor::CreateButtons() {
  ButtonOk = new TDButton("ButtonOk", Client(), "&OK");
  ButtonOk->setDefault(true);
  ButtonCancel = new TDButton("ButtonCancel", Client(), "&Cancel");
  ButtonCancel->Cancel = true;
  ButtonApply = new TDButton("ButtonApply", Client(), "&Apply");
  ButtonApply->hide();
  QObject::connect(ButtonOk, &QPushButton::clicked, this, [this] {
    // The caller's preview gets the final colour.
    CallApplyProc(CurrentColor);
    // Set before close, since close hides the dialog and EndUse would otherwise restore the
    // previous colour.
    Accepted = true;
    SetModalResult(mrOk);
    close();
  });
  QObject::connect(ButtonCancel, &QPushButton::clicked, this, [this] {
    // Leaving Accepted false makes EndUse restore the opening colour.
    SetModalResult(mrCancel);
    close();
  });
}

void TfGColor::Resized() {
  QWidget* const row[] = {ButtonOk, ButtonCancel, ButtonApply};
  PlaceButtonRow(row, ClientWidth(), ClientHeight(), LayoutScale());
}

void TfGColor::Open(const std::string& Caption, TColor Color, TColor Default, const TColorApplyProc& Apply) {
  ApplyProc = Apply;
  // Reset for each use so that an earlier OK does not keep this use's colour.
  Accepted = false;
  SetCaption(Translate(Caption));
  PreviousColor = Color;
  DefaultColor = Default;
  SetColor(Color);
  ShowSwatch(*PanelPrevious, PreviousColor);
  ShowSwatch(*PanelDefaultColor, DefaultColor);
  // Complaints left over from an earlier use are cleared.
  for (TDEdit* edit : Edits) edit->setToolTip({});
  EditRGBA->setToolTip({});
  // Also hands the opening colour to the new apply function.
  Refresh();
}

void TfGColor::SetColor(TColor C) {
  // CurrentColor keeps the colour as given. RGB is its resolved value without the high byte, and
  // HLS is computed from RGB.
  CurrentColor = C;
  RGB = ColorToRGB(C) & 0xFFFFFF;
  HLS = RGBToHLS(RGB);
}

bool TfGColor::SetRGB(TColor V) {
  // A plain value equal to RGB still counts as a change while CurrentColor is a system colour, and
  // it replaces that colour.
  if (V == RGB && V == CurrentColor) return false;
  RGB = CurrentColor = V;
  HLS = RGBToHLS(V);
  return true;
}

bool TfGColor::SetHLS(std::uint32_t V) {
  if (V == HLS) return false;
  // HLS keeps the value as set rather than one read back from RGB. A hue or saturation therefore
  // survives where several HLS values give the same RGB.
  HLS = V;
  RGB = CurrentColor = HLSToRGB(V);
  return true;
}

int TfGColor::BitDepth() const {
  const int index = ComboBoxBitDepth->currentIndex();
  // With no selection the dialog counts as 32 bits.
  return index >= 0 && index < int(std::size(BitDepths)) ? BitDepths[index] : 32;
}

bool TfGColor::Hexadecimal() const { return ComboBoxNF->currentIndex() == 1; }

void TfGColor::Refresh(const TDEdit* Typed) {
  ShowSwatch(*PanelCurrent, CurrentColor);
  ShowSwatch(*PanelNowBitColor, ReduceColor(RGB, BitDepth()));
  for (TDImage* image : Images) image->Invalidate();
  PlaceShapeBorder();
  // The edit being typed in is not rewritten, so its text and cursor stay as they are.
  WriteEdits(Typed);
  // Every change reaches the apply function at once; this is the preview.
  CallApplyProc(CurrentColor);
}

// Through a copy: the apply function may open the dialog again, or end its use, which replace
// ApplyProc while it runs.
void TfGColor::CallApplyProc(TColor Color) {
  if (!ApplyProc) return;
  const TColorApplyProc apply = ApplyProc;
  apply(Color);
}

void TfGColor::ShowSwatch(TDButton& Swatch, TColor C) {
  Swatch.setProperty("Color", C);
  // clNone shows in window colours, while the Color property keeps clNone itself.
  Swatch.SetColor(C == clNone ? clWindow : C);
  Swatch.SetFontColor(C == clNone ? clWindowText : ContrastColor(C));
  Swatch.SetCaption(ColorToString(C));
}

void TfGColor::PlaceShapeBorder() {
  for (int i = 0; i < BasicColorCount; ++i)
    if (BasicColor(i) == RGB) {
      // The 20-pixel frame surrounds the 16-pixel swatch by 2 pixels on each side.
      ShapeBorder->move(BasicColorPos(i) - QPoint(2, 2));
      ShapeBorder->raise();
      ShapeBorder->show();
      return;
    }
  ShapeBorder->hide();
}

std::string TfGColor::NumberText(std::int64_t Value) const {
  if (!Hexadecimal()) {
    const TDigitFormatScope decimal(10, true);
    return NumberToText(Value, 0, ofRegional);
  }
  const TDigitFormatScope hex(16, false);
  // The sign goes before the $, so the hue's -1 shows as "-$1".
  const std::string digits = NumberToText(Value < 0 ? -Value : Value, 0, ofRegional);
  return (Value < 0 ? "-$" : "$") + digits;
}

void TfGColor::WriteEdits(const TDEdit* Typed) {
  const int hue = Hue(HLS);
  const std::int64_t values[StripCount] = {
      GetRValue(RGB), GetGValue(RGB), GetBValue(RGB), hue == NoHue ? -1 : hue, ByteOf(HLS, 2), ByteOf(HLS, 3)};
  for (int i = 0; i < StripCount; ++i)
    if (Edits[i] != Typed) Edits[i]->SetText(NumberText(values[i]));
  // Shows CurrentColor with its high byte, so a system colour shows as itself.
  if (EditRGBA != Typed) EditRGBA->SetText(NumberText(std::uint32_t(CurrentColor)));
}

void TfGColor::FillStrip(TDImage& Image, int Index) {
  TDBitmap& bitmap = Image.Bitmap;
  const int w = bitmap.Width(), bottom = bitmap.Height() - 1;
  // At least two columns are needed for the w - 1 divisor below.
  if (w < 2 || bottom < 0) return;
  for (int x = 0; x < w; ++x) {
    // Column x shows value x*255/(w-1), rounded, so the first column is 0 and the last is 255. The
    // other channels stay at their current values.
    const auto v = std::uint8_t(DivRound(x * 255, w - 1));
    TColor c;
    if (Index < 3)
      c = TColor(WithByte(std::uint32_t(RGB), Index, v));
    else if (Index == HueIndex)
      c = HLSToRGB(WithHue(HLS, ByteOf(HLS, 3) == 0 ? NoHue : DivRound(x * 1529, w - 1)));
    else
      c = HLSToRGB(WithByte(HLS, HLSByte(Index), v));
    bitmap.Line(x, 0, x, bottom, c, ef16);
  }
  int marker;
  if (Index == HueIndex) {
    // No hue means no marker.
    if (Hue(HLS) == NoHue) return;
    // Example: hue 765 on the 306-pixel strip marks column 153.
    marker = DivRound(Hue(HLS) * w, 1530);
  } else {
    const int value = Index < 3 ? ByteOf(std::uint32_t(RGB), Index) : ByteOf(HLS, HLSByte(Index));
    // value*(w-1)/255, rounded: 0 marks the first column and 255 the last.
    marker = DivRound(value * (w - 1), 255);
  }
  bitmap.Line(marker, 0, marker, bottom, ContrastColor(CurrentColor), ef16);
}

void TfGColor::PickOnStrip(int Index, int X) {
  const int w = Images[Index]->width();
  if (w < 1) return;
  // Drags past either end clamp to the end column.
  const int x = std::clamp(X, 0, w - 1);
  // x*256/w, rounded and clipped to 255. On a 256-pixel strip, column x gives value x.
  const auto v = std::uint8_t(std::clamp(DivRound(x * 256, w), 0, 255));
  bool changed;
  if (Index < 3)
    changed = SetRGB(TColor(WithByte(std::uint32_t(RGB), Index, v)));
  else if (Index == HueIndex)
    changed = SetHLS(WithHue(HLS, DivRound(x * 1530, w)));
  else
    changed = SetHLS(WithByte(HLS, HLSByte(Index), v));
  if (changed) Refresh();
}

bool TfGColor::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type type = Event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove) return TDForm::eventFilter(Watched, Event);
  const auto* mouse = static_cast<QMouseEvent*>(Event);
  for (int i = 0; i < StripCount; ++i)
    if (Watched == Images[i] && (type == QEvent::MouseButtonPress || mouse->buttons() != Qt::NoButton))
      PickOnStrip(i, int(mouse->position().x()));
  // Basic swatches react only to a left press.
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
    for (int i = 0; i < BasicColorCount; ++i)
      if (Watched == BasicSwatches[std::size_t(i)]) ChooseColor(BasicColor(i));
  // The event is always passed on, never consumed here.
  return TDForm::eventFilter(Watched, Event);
}

void TfGColor::Typed(int Index) {
  TDEdit& edit = *Edits[Index];
  const std::string text = edit.Text();
  bool changed;
  if (Index < 3) {
    // The current byte goes to the reader along with the text; complaints gather in Messages.
    const std::uint8_t v = TextToByte(text, true, ByteOf(std::uint32_t(RGB), Index), &Messages);
    changed = SetRGB(TColor(WithByte(std::uint32_t(RGB), Index, v)));
  } else if (Index == HueIndex) {
    const int previous = Hue(HLS) == NoHue ? -1 : Hue(HLS);
    // Hue accepts -1 to 1529, where -1 means no hue.
    const std::int32_t v = TextToInt(text, true, -1, previous, 1529, 1, &Messages);
    changed = SetHLS(WithHue(HLS, v < 0 ? NoHue : v));
  } else {
    const std::uint8_t v = TextToByte(text, true, ByteOf(HLS, HLSByte(Index)), &Messages);
    changed = SetHLS(WithByte(HLS, HLSByte(Index), v));
  }
  // The hint is updated even when the value did not change.
  ShowMessages(edit);
  if (changed) Refresh(&edit);
}

void TfGColor::TypedRGBA() {
  // Accepts INT32_MIN to UINT32_MAX and keeps the low 32 bits, so -1 reads as 0xFFFFFFFF.
  const std::int64_t v =
      TextToInt64(EditRGBA->Text(), true, INT32_MIN, std::uint32_t(RGB), UINT32_MAX, 1, &Messages);
  const auto color = TColor(std::uint32_t(v));
  bool changed;
  // A value with a high byte (a system colour, clNone) is resolved like an opening colour.
  if (std::uint32_t(color) >> 24) {
    changed = color != CurrentColor;
    if (changed) SetColor(color);
  } else {
    changed = SetRGB(color);
  }
  ShowMessages(*EditRGBA);
  if (changed) Refresh(EditRGBA);
}

// The reading's complaints become the edit's hint.
void TfGColor::ShowMessages(TDEdit& Edit) {
  std::string hint;
  Messages.ToText(hint);
  Messages.Clear();
  // An empty hint removes the tool tip.
  Edit.setToolTip(QString::fromStdString(hint));
}

void TfGColor::Invert(int Channel) {
  const std::uint8_t c = ByteOf(std::uint32_t(RGB), Channel);
  // Example: 200 becomes 55.
  if (SetRGB(TColor(WithByte(std::uint32_t(RGB), Channel, std::uint8_t(255 - c))))) Refresh();
}

void TfGColor::ChooseColor(TColor C) {
  // Refreshes even when C is already the current colour, so the apply function receives it again.
  SetColor(C);
  Refresh();
}

void TfGColor::hideEvent(QHideEvent* Event) {
  TDForm::hideEvent(Event);
  // Spontaneous hides from the window system, such as minimizing, do not end the use; close and
  // hide do.
  if (!Event->spontaneous()) EndUse();
}

// Closing other than by OK gives a previewing caller back the colour it opened with.
void TfGColor::EndUse() {
  // Cleared before the call, so nothing after this use reaches the old apply function.
  const TColorApplyProc apply = std::exchange(ApplyProc, {});
  // Reverts only when the colour changed and OK was not pressed.
  if (apply && !Accepted && CurrentColor != PreviousColor) apply(PreviousColor);
  // Options are saved at the end of each use.
  RWOptions(true);
}

// An index the list does not have keeps the choice made at creation.
void TfGColor::RWOptions(bool Save) {
  // Without an ini file the combo boxes keep their current choices.
  if (!IniFile) return;
  for (auto [box, key] : {std::pair{ComboBoxBitDepth, "BitDepth"}, std::pair{ComboBoxNF, "NF"}}) {
    if (Save) {
      IniFile->WriteNum(Section, key, box->currentIndex());
      continue;
    }
    const std::int32_t index = IniFile->ReadNum(Section, key, box->currentIndex());
    if (index >= 0 && index < box->count()) box->setCurrentIndex(index);
  }
}

TfGColor* GColorDialog() { return KeptDialog; }

bool GetColor(const std::string& Caption, TColor& Color, TColor DefaultColor, const TColorApplyProc& ApplyProc) {
  // Created once with the main form as owner, then reused.
  if (!KeptDialog) KeptDialog = new TfGColor(MainForm);
  TfGColor& dialog = *KeptDialog;
  // A use still open without waiting ends as if cancelled.
  if (dialog.isVisible()) dialog.close();
  // A previewing dialog stays on top of the window that asked.
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint, bool(ApplyProc));
  dialog.Open(Caption, Color, DefaultColor, ApplyProc);
  // Over the window that asks, not where the window system puts a new one.
  dialog.Center();
  // Modeless: returns at once with Color untouched, and the apply function gets every choice.
  if (ApplyProc) {
    dialog.show();
    dialog.raise();
    return true;
  }
  // Any close other than OK returns false and leaves Color as it was.
  if (dialog.ShowModal() != mrOk) return false;
  Color = dialog.CurrentColor;
  return true;
}
