// The hand-over frame as the receiver sees it arrive: whole, cut anywhere, too long or wrong.
#include <gtest/gtest.h>

#include <string>

#include "shell/uHandover.h"

namespace {
using enum THandoverState;
using namespace std::string_literals;

TEST(Handover, EveryCutOfAFrameWaitsForMoreAndTheWholeGivesTheText) {
  // The text holds a path, a quoted argument with a space, an option and two non-ASCII bytes, so
  // the round trip carries quotes, spaces and multi-byte UTF-8 unchanged.
  const std::string text = "/usr/bin/treelevels \"a b\" -Log=Debug \xC5\xA1";
  const std::string frame = EncodeHandover(text);
  // Each proper prefix, from the empty one up to one byte short, must give hsIncomplete and not
  // hsMalformed, because a receiver reading in pieces sees exactly these.
  for (std::size_t cut = 0; cut < frame.size(); ++cut)
    EXPECT_EQ(DecodeHandover(std::string_view(frame).substr(0, cut)).State, hsIncomplete) << cut;
  const THandover whole = DecodeHandover(frame);
  EXPECT_EQ(whole.State, hsComplete);
  EXPECT_EQ(whole.Text, text);
}

TEST(Handover, BadFramesAreRefused) {
  const std::string good = EncodeHandover("x y");
  const std::string longest = EncodeHandover(std::string(MaxHandoverText, 'a'));
  // Built from the empty text's frame so that only the four length bytes after the magic change;
  // the decoder must refuse on the announced length alone, with no text following it.
  std::string tooLong = EncodeHandover("");
  tooLong[4] = '\x01';  // length 2^20 + 1, announced before any text
  tooLong[6] = '\x10';
  const struct {
    const char* Name;
    std::string Bytes;
    THandoverState State;
  } cases[] = {
      {"wrong first byte", "X"s, hsMalformed},
      {"wrong magic", "TLH2"s + good.substr(4), hsMalformed},
      {"bytes after the frame", good + "z", hsMalformed},
      {"not UTF-8", EncodeHandover("\xFF\xFE"), hsMalformed},
      {"empty text", EncodeHandover(""), hsComplete},
      {"exactly the limit", longest, hsComplete},
      {"over the limit, before its text came", tooLong, hsTooLarge},
      {"length 4 GiB - 1", "TLH1\xFF\xFF\xFF\xFF"s, hsTooLarge},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeHandover(c.Bytes).State, c.State) << c.Name;
}
}  // namespace
