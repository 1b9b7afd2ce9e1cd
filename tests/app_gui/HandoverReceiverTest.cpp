// The running instance's side of a hand-over, fed by hand: whole frames are read once and in
// order, only after the own command line; anything else is dropped with a warning.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/uLogger.h"
#include "files/uFiles.h"
#include "shell/uHandover.h"
#include "shellui/uMultiIns.h"

namespace {
class TRecordingLog : public TLogger {
 public:
  void Add(const std::string& Line, TMessageLevel Level) override { Entries.push_back({Line, Level}); }
  void Add(const std::string& Line, TMessageLevel Level, double) override { Add(Line, Level); }
  std::vector<std::pair<std::string, TMessageLevel>> Entries;
};

// Sends the pieces one after another and returns once the connection has ended: by the instance,
// or by the peer itself when it hangs up.
bool Send(const std::vector<std::string>& Pieces, bool HangUp = false) {
  QLocalSocket peer;
  peer.connectToServer(QString::fromStdString(InstanceDir() + InstanceName(ExeFileName) + ".socket"));
  if (!peer.waitForConnected(5000)) return false;
  for (const std::string& piece : Pieces) {
    peer.write(piece.data(), qint64(piece.size()));
    peer.flush();
    QTest::qWait(0);
  }
  if (HangUp) peer.disconnectFromServer();
  return QTest::qWaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }, 5000);
}

TEST(HandoverReceiver, WholeFramesAreReadOnceInOrderAndBadOnesDropped) {
  TRecordingLog log;
  MainLog = &log;
  ASSERT_TRUE(InitInstance("treelevels"));
  const std::string second = EncodeHandover("treelevels \"a b\" -Second");
  std::string oversized = EncodeHandover("");
  oversized[7] = '\x7F';
  ASSERT_TRUE(Send({EncodeHandover("treelevels -First")}));
  ASSERT_TRUE(Send({"TLH2", second.substr(4)}));
  ASSERT_TRUE(Send({oversized}));
  ASSERT_TRUE(Send({second.substr(0, 3), second.substr(3, 9), second.substr(12)}));
  ASSERT_TRUE(Send({EncodeHandover("treelevels") + "x"}));
  ASSERT_TRUE(Send({second.substr(0, 10)}, true));

  std::vector<std::string> read;
  QTest::qWait(0);
  // Nothing is read before the own command line was.
  EXPECT_TRUE(read.empty());
  AcceptHandovers([&](const std::string& Text) { read.push_back(Text); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return read.size() >= 2; }, 5000));
  QTest::qWait(0);
  EXPECT_EQ(read, (std::vector<std::string>{"treelevels -First", "treelevels \"a b\" -Second"}));
  std::vector<std::string> warnings;
  for (const auto& [line, level] : log.Entries)
    if (level == mlWarning) warnings.push_back(line);
  EXPECT_EQ(warnings, (std::vector<std::string>{"Hand-over dropped: malformed", "Hand-over dropped: over 1 MiB",
                                                "Hand-over dropped: malformed", "Hand-over dropped: incomplete"}));
  FreeInstance();
  MainLog = nullptr;
}

TEST(HandoverReceiver, APeerThatStallsIsDroppedWhileOthersAreRead) {
  TRecordingLog log;
  MainLog = &log;
  const int limit = std::exchange(HandoverStallMs, 200);
  ASSERT_TRUE(InitInstance("treelevels"));
  std::vector<std::string> read;
  AcceptHandovers([&](const std::string& Text) { read.push_back(Text); });
  // Connects, sends part of a frame and stays.
  QLocalSocket stalled;
  stalled.connectToServer(QString::fromStdString(InstanceDir() + InstanceName(ExeFileName) + ".socket"));
  ASSERT_TRUE(stalled.waitForConnected(5000));
  const std::string frame = EncodeHandover("treelevels -Stalled");
  stalled.write(frame.data(), 10);
  stalled.flush();
  ASSERT_TRUE(Send({EncodeHandover("treelevels -Meanwhile")}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return stalled.state() == QLocalSocket::UnconnectedState; }, 5000));
  QTest::qWait(0);
  EXPECT_EQ(read, std::vector<std::string>{"treelevels -Meanwhile"});
  std::vector<std::string> warnings;
  for (const auto& [line, level] : log.Entries)
    if (level == mlWarning) warnings.push_back(line);
  EXPECT_EQ(warnings, std::vector<std::string>{"Hand-over dropped: stalled"});
  HandoverStallMs = limit;
  FreeInstance();
  MainLog = nullptr;
}
}  // namespace
