// Answers questions with the given caption indices in turn (unanswered when they run out) and
// keeps the first parameter of each, which names the file asked about. During runs inside each
// question, where the dialog's modal loop would let timers and activations in.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/uMsg.h"

class TScriptedPresenter : public TMessagePresenter {
 public:
  // The captions' order in the reload question.
  enum : int { Yes, YesToAll, No, NoToAll };

  // Never "showing": a nested question would be shown and counted, not hidden.
  bool Showing() const override { return false; }
  void Show(std::size_t Index) override {
    Asked.push_back(Ignores[Index].Params.empty() ? "" : Ignores[Index].Params[0]);
    Texts.push_back(ReplaceParam(Ignores[Index].Msg, Ignores[Index].Params));
    if (During) During();
    if (!Answers.empty()) {
      Ignores[Index].Result = Answers.front();
      Answers.pop_front();
    }
  }

  std::deque<int> Answers;
  std::function<void()> During;
  std::vector<std::string> Asked, Texts;
};
