// Answers every shown message with its last button (Ignore rather than Retry, Cancel rather than
// OK) and keeps the texts.
#pragma once

#include <string>
#include <vector>

#include "core/uMsg.h"

class TAnsweringPresenter : public TMessagePresenter {
 public:
  bool Showing() const override { return false; }
  void Show(std::size_t Index) override {
    for (std::size_t i = Index; i < Ignores.size(); ++i)
      if (Ignores[i].Result < 0) {
        Ignores[i].Result = Ignores[i].Buttons.empty() ? 0 : int(Ignores[i].Buttons.size()) - 1;
        Shown.push_back(ReplaceParam(Ignores[i].Msg, Ignores[i].Params));
      }
  }
  static inline std::vector<std::string> Shown;
};
