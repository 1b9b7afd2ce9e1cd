/*
 * Stores parser messages in the order added and formats each as one line of text with 1-based
 * positions.
 */
#include "parser/uParserMsg.h"

#include "core/uMsg.h"
#include "core/uOutputFormat.h"
#include "core/uStringList.h"

void TParserMessages::Add(std::int32_t Number, std::int32_t Line, std::int32_t StartColumn,
                          std::int32_t EndColumn, std::string Text, TMessageLevel Level) {
  FMessages.push_back(TParserMessage{Number, Line, StartColumn, EndColumn, std::move(Text), Level});
}

std::string TParserMessages::MessageToText(const TParserMessage& Message) {
  auto number = [](std::int32_t n) { return NumberToText(std::int64_t(n) + 1, 0, ofRegional); };
  return "[" + MessageLevelStr[Message.Level] + "] (" + number(Message.Line) + ", " +
         number(Message.StartColumn) + ".." + number(Message.EndColumn) + "): " + Message.Text;
}

void TParserMessages::ToText(std::string& S) const {
  for (std::size_t i = 0; i < FMessages.size(); ++i) {
    // The separator goes only between messages, and S is appended to, not cleared.
    if (i > 0) S += "\r\n";
    S += MessageToText(FMessages[i]);
  }
}

void TParserMessages::ToStrings(TStrings& Strings) const {
  // BeginUpdate and EndUpdate bracket the clear and the adds as one change.
  Strings.BeginUpdate();
  Strings.Clear();
  for (const TParserMessage& message : FMessages) Strings.Add(MessageToText(message));
  Strings.EndUpdate();
}
