// Replay files: what is written reads back the same, and a damaged or foreign file is refused
// with its line named.
#include <gtest/gtest.h>

#include <string>

#include "platform/input_record.h"

namespace {

TEST(ReplayFile, WrittenRecordingReadsBackTheSame) {
  plat::InputRecording r;
  r.seed = 77;
  // Covers two events in one frame, a negative position, fractions that binary floats hold exactly
  // and both keys. The exact fractions let positions be compared for equality.
  r.events = {{12, {plat::InputEvent::Type::TouchDown, {80.25f, 720}}},
              {12, {plat::InputEvent::Type::TouchMove, {-41.5f, 700}}},
              {13, {plat::InputEvent::Type::TouchUp, {-41.5f, 700}}},
              {40, {plat::InputEvent::Type::KeyDown, {}, plat::Key::Back}},
              {41, {plat::InputEvent::Type::KeyUp, {}, plat::Key::Other}}};
  r.endFrame = 90;
  plat::InputRecording back;
  std::string error;
  // Goes through text in memory, with no file involved; the parser's message is printed if it
  // refuses.
  ASSERT_TRUE(plat::ParseRecording(plat::FormatRecording(r), back, &error)) << error;
  EXPECT_EQ(back.seed, 77u);
  EXPECT_EQ(back.endFrame, 90u);
  // Must stop the test on a mismatch, since the loop indexes both lists by the same number.
  ASSERT_EQ(back.events.size(), r.events.size());
  for (size_t i = 0; i < r.events.size(); ++i) {
    EXPECT_EQ(back.events[i].frame, r.events[i].frame);
    EXPECT_EQ(back.events[i].event.type, r.events[i].event.type);
    // Compared for key events too, whose position was left at its default, just as touch events
    // must return the default key.
    EXPECT_EQ(back.events[i].event.pos, r.events[i].event.pos);
    EXPECT_EQ(back.events[i].event.key, r.events[i].event.key);
  }
}

// The name becomes part of the test's name, where gtest allows no spaces or punctuation. The error
// is the complete message, not a fragment.
struct Damaged {
  const char* name;
  const char* text;
  const char* error;
};

class ReplayFileRefused : public ::testing::TestWithParam<Damaged> {};

TEST_P(ReplayFileRefused, NamesTheLine) {
  plat::InputRecording out;
  // Differs from the seed 1 in the cases, so a parser that stored the seed before finding the
  // damage would be caught.
  out.seed = 5;
  std::string error;
  EXPECT_FALSE(plat::ParseRecording(GetParam().text, out, &error));
  EXPECT_EQ(error, GetParam().error);
  EXPECT_EQ(out.seed, 5u) << "a refused file leaves the recording as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayFileRefused,
    ::testing::Values(
        Damaged{"Empty", "", "line 1: empty file, not a replay"},
        Damaged{"Foreign", "PNG\nseed 1\nend 2\n", "line 1: not a replay file (expected \"kx-replay 1\")"},
        Damaged{"NoSeed", "kx-replay 1\n3 down 1 2\nend 4\n", "line 2: expected \"seed N\""},
        Damaged{"CutShort", "kx-replay 1\nseed 1\n3 down 1 2\n", "line 3: no end line (the recording was cut short)"},
        Damaged{"UnknownEvent", "kx-replay 1\nseed 1\n3 wave 1 2\nend 4\n", "line 3: unknown event"},
        Damaged{"TouchWithoutY", "kx-replay 1\nseed 1\n3 down 1\nend 4\n", "line 3: expected \"FRAME down X Y\""},
        Damaged{"PositionNotANumber", "kx-replay 1\nseed 1\n3 up nan 2\nend 4\n", "line 3: expected \"FRAME up X Y\""},
        Damaged{"PositionOutOfReach", "kx-replay 1\nseed 1\n3 move 1e30 2\nend 4\n",
                "line 3: expected \"FRAME move X Y\""},
        Damaged{"BadKey", "kx-replay 1\nseed 1\n3 keydown menu\nend 4\n", "line 3: expected \"FRAME keydown back|other\""},
        Damaged{"FramesOutOfOrder", "kx-replay 1\nseed 1\n5 down 1 2\n4 up 1 2\nend 9\n", "line 4: frames out of order"},
        Damaged{"NegativeFrame", "kx-replay 1\nseed 1\n-5 down 1 2\nend 9\n", "line 3: expected a frame number"},
        Damaged{"EndBeforeLastEvent", "kx-replay 1\nseed 1\n5 down 1 2\nend 5\n",
                "line 4: the end comes before the last event"},
        Damaged{"TextAfterEnd", "kx-replay 1\nseed 1\nend 5\n6 down 1 2\n", "line 4: text after the end line"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
