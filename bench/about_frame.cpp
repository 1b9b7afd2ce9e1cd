// One frame of the About window's animation at its minimum size, from the invalidation to the
// pixels on the window: the gradient over the last frame, the turning logo, sparks, the
// product name and the outlines. A program of its own, since a widget needs the application
// object first.
#include <QApplication>

#include "WidgetBenchMain.h"
#include "platform/Clock.h"
#include "shellui/uAbout.h"
#include "ui/uDImage.h"
#include "ui/uDTimer.h"

namespace {
void AboutFrame(benchmark::State& State) {
  TDForm owner("fBenchOwner");
  ShowAbout(owner, false);
  TfAbout& about = *fAbout;
  about.resize(about.minimumSize());
  QApplication::processEvents();
  // Past the fade-in, so that the logo is drawn at full strength.
  about.Timer1->Clock = 2 * ClockFrequency;
  for (auto _ : State) {
    about.Timer1->Clock += ClockFrequency / 25;
    about.TimerEvent();
    about.ImageAbout->repaint();
  }
  State.counters["width"] = about.ImageAbout->width();
  State.counters["height"] = about.ImageAbout->height();
  delete fAbout;
}
BENCHMARK(AboutFrame)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
