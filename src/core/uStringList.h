// A list of text lines that a view (such as a memo) can implement.
#pragma once

#include <string_view>

class TStrings {
 public:
  virtual ~TStrings() = default;
  // Between the two a view may defer repainting.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void Clear() = 0;
  virtual void Add(std::string_view Line) = 0;
};
