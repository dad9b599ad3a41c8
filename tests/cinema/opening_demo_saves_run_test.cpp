// A save at a page of the second, third and fourth opening demos, on the booted game: the
// demo's scene objects hold references to its sound table and records, which the save writes
// by number; loaded after play went on, the game stands at the saved page again with the
// sound table back in its player, and "next" takes the script on.
#include <span>

#include "engine/opening_demo_records.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_demo_data.h"
#include "tests/support/opening_demo_run.h"

namespace kxtest {
namespace {

namespace t = kx::tables;

struct DemoPage {
  const char* name;
  std::uint8_t scenario;
  const char* source;
  std::uint16_t demo;
  std::span<const t::OPDEMO_SNDFADETBL> table;
};

class OpeningDemoSave : public OpeningDemoRun, public testing::WithParamInterface<DemoPage> {
 protected:
  OpeningDemoSave() : OpeningDemoRun(GetParam().scenario, GetParam().source, GetParam().demo) {}
  Korvex::MESSAGE_WK& Active() { return engine().Get_Active_Mess(); }
  bool ActivePageWaits() { return (Active().status & Korvex::MES_ST_RT_WAIT) != 0; }
  kx::nitro::OBJ_WORK* SoundPlayer() { return engine().KX_FindObjWork(t::OBJID_OP2_SND); }
};

TEST_P(OpeningDemoSave, ASaveAtAPageIsWrittenAndLoadedResumesThere) {
  Korvex& k = engine();
  Play("demo");
  ASSERT_EQ(RunCut(0, {}, true), 1);
  ASSERT_TRUE(fh_.StepUntil([&] { return ActivePageWaits(); }, 1500)) << "a page of the demo";
  ASSERT_NE(SoundPlayer(), nullptr) << "the sound table's player runs at the page";

  k.CreateSaveWorkMain();
  k.CreateSaveWorkSub();
  Korvex::SaveBytes bytes;
  ASSERT_NO_THROW(bytes = Korvex::SerializeSaveWork(k.Swk));
  const std::uint8_t window = k.Gwk.Mess_active_win;
  const auto index = Active().index.num;

  // Play goes on past the page before the save is loaded.
  TapNext();
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Gwk.Mess_active_win != window || Active().index.num != index; }, 300));
  fh_.Step(30);

  ASSERT_NO_THROW(k.DeserializeSaveWork(bytes));
  k.RestoreSaveWork();
  fh_.Step(2);
  EXPECT_EQ(k.Gwk.Mess_active_win, window);
  EXPECT_EQ(Active().index.num, index) << "the script stands at the saved page";
  EXPECT_TRUE(ActivePageWaits());
  ASSERT_NE(SoundPlayer(), nullptr);
  const auto rows = kx::engine::DemoSoundTable(SoundPlayer()->pTgt, SoundPlayer()->free32().Get(0));
  EXPECT_EQ(rows.data(), GetParam().table.data()) << "the player's table is back";
  EXPECT_EQ(rows.size(), GetParam().table.size());
  TapNext();
  EXPECT_TRUE(fh_.StepUntil([&] { return Active().index.num != index || k.Gwk.Mess_active_win != window; }, 300))
      << "next takes the script on";
}

INSTANTIATE_TEST_SUITE_P(Demos, OpeningDemoSave,
                         testing::Values(DemoPage{"Second", 2, "opening_2.mes", 2, t::OpDemo2SndTbl},
                                         DemoPage{"Third", 7, "opening_7.mes", 3, t::OpDemo3SndTbl},
                                         DemoPage{"Fourth", 12, "opening_4.mes", 4, t::OpDemo4SndTbl}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kxtest
