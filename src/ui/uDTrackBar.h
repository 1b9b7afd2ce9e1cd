// The track bar: a horizontal slider that also marks one selected position (the value a
// dialog opened with) under its groove.
#pragma once

#include <QSlider>
#include <cstdint>
#include <optional>
#include <string>

class TDTrackBar : public QSlider {
 public:
  TDTrackBar(const std::string& Name, QWidget* Parent);

  std::optional<int> Selection() const { return FSelection; }
  // None removes the mark.
  void SetSelection(std::optional<int> Value);

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  std::optional<int> FSelection;
};
