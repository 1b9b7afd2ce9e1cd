/*
 * Sends every Translate call through one global function pointer, or copies the text unchanged
 * while it is null.
 */
#include "core/uTranslate.h"

namespace {
TTranslator ActiveTranslator = nullptr;
}  // namespace

void SetTranslator(TTranslator Translator) { ActiveTranslator = Translator; }

std::string Translate(std::string_view Text) { return ActiveTranslator ? ActiveTranslator(Text) : std::string(Text); }
