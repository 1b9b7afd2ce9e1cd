// The colour dialog: one colour value chosen by channels, hue-lightness-saturation, typed numbers,
// basic swatches or the system colours.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "gfx/uColor.h"
#include "parser/uParserMsg.h"
#include "ui/uDForm.h"

class QComboBox;
class QFrame;
class QMenu;
class TDButton;
class TDEdit;
class TDImage;
class TDLabel;

// Receives every colour the user picks while a non-modal dialog is open.
using TColorApplyProc = std::function<void(TColor Color)>;

// Without ApplyProc: modal; true and Color := the chosen colour only when closed with OK.
// With ApplyProc: stays on top, shown without waiting, true at once; Color is left as it is.
bool GetColor(const std::string& Caption, TColor& Color, TColor DefaultColor,
              const TColorApplyProc& ApplyProc = {});

// The colour as a display of Bits bits per pixel would show it: 1, 4, 15, 18, 24 or 32.
TColor ReduceColor(TColor RGB, int Bits);

// Basic swatch i: twelve hues, the same at half brightness, greys, four pale colours.
TColor BasicColor(int Index);
inline constexpr int BasicColorCount = 36;
// Top-left of basic swatch i inside its frame.
QPoint BasicColorPos(int Index);

class TfGColor : public TDForm {
 public:
  explicit TfGColor(QWidget* Owner);
  ~TfGColor() override;

  // Channel and component order of the edits, strips and their tags: R, G, B, H, L, S.
  static constexpr int StripCount = 6;
  std::array<TDLabel*, StripCount> Labels{};
  std::array<TDEdit*, StripCount> Edits{};
  std::array<TDImage*, StripCount> Images{};
  std::array<TDButton*, 3> InvertButtons{};
  TDLabel* LabelRGB;
  TDEdit* EditRGBA;
  TDLabel* LabelFormat;
  QComboBox* ComboBoxNF;
  QComboBox* ComboBoxBitDepth;
  QFrame* PanelBasicColors;
  std::array<TDLabel*, BasicColorCount> BasicSwatches{};
  QWidget* ShapeBorder;
  TDButton* PanelDefaultColor;
  TDButton* PanelPrevious;
  TDButton* PanelCurrent;
  TDButton* PanelNowBitColor;
  QMenu* PopupMenu1;
  TDButton* ButtonOk;
  TDButton* ButtonCancel;
  TDButton* ButtonApply;

  TColor PreviousColor = clBlack;
  TColor DefaultColor = clBlack;
  TColor CurrentColor = clBlack;
  // CurrentColor in red, green and blue, system colours resolved, the high byte 0.
  TColor RGB = clBlack;
  std::uint32_t HLS = 0xFFFF;
  TColorApplyProc ApplyProc;

  void CallApplyProc(TColor Color);
  // Starts one use of the dialog with every state field reset.
  void Open(const std::string& Caption, TColor Color, TColor Default, const TColorApplyProc& Apply);
  void SetColor(TColor C);
  // False when nothing changes.
  bool SetRGB(TColor V);
  bool SetHLS(std::uint32_t V);
  // Shows the state everywhere except in Typed, the edit being typed in, then tells ApplyProc.
  void Refresh(const TDEdit* Typed = nullptr);
  // The bits per pixel chosen for the reduced swatch.
  int BitDepth() const;
  bool Hexadecimal() const;

 protected:
  void Resized() override;
  void hideEvent(QHideEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TParserMessages Messages;
  // Set by OK: the closing that follows keeps the chosen colour.
  bool Accepted = false;
  // While a strip is dragged.
  TDImage* PickingStrip = nullptr;

  void CreateComponents();
  void CreateStripRow(int Index, const char* Letter, const char* Caption, int Top);
  void CreateSwatches();
  TDButton* CreateSwatchButton(const char* Name, const char* Caption, int Left, int Top);
  void CreatePopupMenu();
  void CreateButtons();
  void ShowPopupMenu(QWidget& Source, QPoint Pos);

  void FillStrip(TDImage& Image, int Index);
  void PickOnStrip(int Index, int X);
  void Typed(int Index);
  void TypedRGBA();
  void ShowMessages(TDEdit& Edit);
  void Invert(int Channel);
  void ChooseColor(TColor C);
  std::string NumberText(std::int64_t Value) const;
  void ShowSwatch(TDButton& Swatch, TColor C);
  void PlaceShapeBorder();
  void WriteEdits(const TDEdit* Typed);
  void EndUse();
  void RWOptions(bool Save);
};

// The kept dialog, null before the first use and after its owner is gone.
TfGColor* GColorDialog();
