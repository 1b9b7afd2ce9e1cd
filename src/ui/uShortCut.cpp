/*
 * Maps the first key of a Qt key sequence to a virtual-key code through VirtualKey, then adds the
 * Shift, Ctrl and Alt bits.
 */
#include "ui/uShortCut.h"

namespace {
struct TKeyPair {
  Qt::Key Key;
  std::uint8_t Code;
};

constexpr TKeyPair NamedKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},      {Qt::Key_Return, 0x0D},   {Qt::Key_Enter, 0x0D},
    {Qt::Key_Pause, 0x13},     {Qt::Key_Escape, 0x1B},   {Qt::Key_Space, 0x20},    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},      {Qt::Key_Home, 0x24},     {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},        {Qt::Key_Right, 0x27},    {Qt::Key_Down, 0x28},     {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},    {Qt::Key_Plus, 0xBB},     {Qt::Key_Comma, 0xBC},    {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},
};

std::uint8_t VirtualKey(Qt::Key Key) {
  // Qt's values for A to Z and 0 to 9 equal their upper-case ASCII codes and are kept as they are.
  if ((Key >= Qt::Key_A && Key <= Qt::Key_Z) || (Key >= Qt::Key_0 && Key <= Qt::Key_9))
    return static_cast<std::uint8_t>(Key);
  // Function keys are consecutive in both numberings: F3 gives 0x70 + 2 = 0x72.
  if (Key >= Qt::Key_F1 && Key <= Qt::Key_F24) return static_cast<std::uint8_t>(0x70 + (Key - Qt::Key_F1));
  for (const TKeyPair& pair : NamedKeys)
    if (pair.Key == Key) return pair.Code;
  return 0;
}
}  // namespace

TShortCut ShortCutFromQt(const QKeySequence& Sequence) {
  if (Sequence.isEmpty()) return 0;
  const QKeyCombination combination = Sequence[0];
  const std::uint8_t code = VirtualKey(combination.key());
  // A key without a code gives 0 even with modifiers, so a lone Ctrl or an unlisted key is no
  // shortcut; the Meta modifier is never carried over.
  if (!code) return 0;
  TShortCut value = code;
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  if (modifiers & Qt::ShiftModifier) value |= scShift;
  if (modifiers & Qt::ControlModifier) value |= scCtrl;
  if (modifiers & Qt::AltModifier) value |= scAlt;
  return value;
}

