// The one list of saved records: it is the file's format, and every record on it goes through
// the snapshot, the copy, the file and the restore.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/korvex.h"
#include "tests/support/game_engine.h"

namespace {

using kx::engine::SAVE_WK;

// The texture records come from the texture manager; here a fixed one, and the replay is seen.
class RecordingEngine : public kxtest::BareKorvex {
 public:
  // Both engines of a round trip are built here, so they start from the same object state and
  // differ only by the mark a case sets.
  RecordingEngine() {
    Obj.Obj_init();
    KX_PutAllObjWork();
    Obj.pPlayerWk = nullptr;
  }
  // Runs while the snapshot is taken and puts `pushedNum` into the record. The texRecInfo case
  // sets that to 5 beforehand, so 5 is what has to travel through the copy and the bytes.
  bool KX_PushTextureEx(kx::graphics::TEX_RECORD_INFO& record) override {
    record.num = pushedNum;
    return true;
  }
  // The replay's only trace is `poppedNum`: if the restore never gets here it stays 0 and the
  // texRecInfo case fails.
  bool KX_PopTextureEx(kx::graphics::TEX_RECORD_INFO* record) override {
    poppedNum = record->num;
    return true;
  }
  // Zero means "nothing seen", so a texture mark has to be non-zero to be told apart from a fresh
  // engine.
  std::uint16_t pushedNum = 0, poppedNum = 0;
};

std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  SAVE_WK::ForEachRecord([&](auto r) { names.emplace_back(r.name); });
  return names;
}

// The vectors are compared element by element, so a record that is renamed, inserted, dropped or
// merely moved fails here.
TEST(SavedRecords, TheListIsTheFilesOrder) {
  EXPECT_EQ(ListedNames(),
            (std::vector<std::string>{"Check_sum", "Gwk", "Reg", "Bgwk", "Mess", "Mess2", "St", "Cinema", "Rot_bg",
                                      "Saiban", "Tantei", "GuruGuruWork", "Inspect_wk", "Talk_data", "Svobjwk",
                                      "SwWk", "TpWk", "texRecInfo"}));
}

// A mark in one live record, and whether it is back.
struct RecordCase {
  // Has to match the record's name in the list, and also becomes the test's name suffix, so it
  // must be unique and hold only letters, digits and underscores.
  std::string name;
  std::function<void(RecordingEngine&)> mark;
  // Asked twice of the resumed engine: it must say false before the restore and true after it.
  std::function<bool(RecordingEngine&)> back;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

const std::vector<RecordCase>& Cases() {
  // Cases stand in the list's order, which the comparison with the listed names relies on. Marks
  // in arrays use high indexes, such as `free_work[63]`, so a copy that stopped after the first
  // elements would lose them; negative marks such as -5 would show a lost sign.
  static const std::vector<RecordCase> cases = {
      {"Gwk", [](RecordingEngine& k) { k.Gwk.free_work[63] = 9; },
       [](RecordingEngine& k) { return k.Gwk.free_work[63] == 9; }},
      {"Reg", [](RecordingEngine& k) { k.Reg.BLDALPHA2 = 0x0F04; },
       [](RecordingEngine& k) { return k.Reg.BLDALPHA2 == 0x0F04; }},
      {"Bgwk", [](RecordingEngine& k) { k.Bgwk[1].Bg256_pos_x = 128; },
       [](RecordingEngine& k) { return k.Bgwk[1].Bg256_pos_x == 128; }},
      {"Mess", [](RecordingEngine& k) { k.Mess.bg2_keep_h = 91; },
       [](RecordingEngine& k) { return k.Mess.bg2_keep_h == 91; }},
      {"Mess2", [](RecordingEngine& k) { k.Mess2.bg2_keep_h = 92; },
       [](RecordingEngine& k) { return k.Mess2.bg2_keep_h == 92; }},
      {"St", [](RecordingEngine& k) { k.St.item_file[31] = 12; },
       [](RecordingEngine& k) { return k.St.item_file[31] == 12; }},
      {"Cinema", [](RecordingEngine& k) { k.Cinema.film_no = 3; },
       [](RecordingEngine& k) { return k.Cinema.film_no == 3; }},
      {"Rot_bg", [](RecordingEngine& k) { k.Rot_bg.rotbg[1].rotate_add = -5; },
       [](RecordingEngine& k) { return k.Rot_bg.rotbg[1].rotate_add == -5; }},
      {"Saiban", [](RecordingEngine& k) { k.Saiban.pos_x_rest = 256; },
       [](RecordingEngine& k) { return k.Saiban.pos_x_rest == 256; }},
      {"Tantei", [](RecordingEngine& k) { k.Tantei.menu_pos_y = 224; },
       [](RecordingEngine& k) { return k.Tantei.menu_pos_y == 224; }},
      {"GuruGuruWork", [](RecordingEngine& k) { k.GuruGuruWork.rotbg[1].dy = -3; },
       [](RecordingEngine& k) { return k.GuruGuruWork.rotbg[1].dy == -3; }},
      {"Inspect_wk", [](RecordingEngine& k) { k.Inspect_wk[31]->message = 0xFFFF; },
       [](RecordingEngine& k) { return k.Inspect_wk[31]->message == 0xFFFF; }},
      {"Talk_data", [](RecordingEngine& k) { k.Talk_data[47]->mess[3] = 149; },
       [](RecordingEngine& k) { return k.Talk_data[47]->mess[3] == 149; }},
      {"Svobjwk",
       [](RecordingEngine& k) {
         // The object is filled in before it is registered under the same number as its kind, 4.
         // The check looks it up by id 12, since the resumed engine holds objects of its own and a
         // pointer from here would mean nothing there.
         kx::nitro::OBJ_WORK* w = k.KX_GetObjWork();
         w->kind = 4, w->obj_id = 12, w->be_flag = kx::nitro::OBJ_WORK::BE_ALIVE;
         k.KX_RegistObjWork(w, 4);
       },
       [](RecordingEngine& k) { return k.KX_FindObjWork(12) != nullptr; }},
      {"SwWk", [](RecordingEngine& k) { k.SwWk.note.rotate = 90; },
       [](RecordingEngine& k) { return k.SwWk.note.rotate == 90; }},
      {"TpWk",
       [](RecordingEngine& k) { k.TpWk.TpCheckInfo[3].func = "TpTouchButtonA", k.TpWk.TpCheckInfo[3].flag = 1; },
       [](RecordingEngine& k) { return k.TpWk.TpCheckInfo[3].func == "TpTouchButtonA"; }},
      {"texRecInfo", [](RecordingEngine& k) { k.pushedNum = 5; },
       [](RecordingEngine& k) { return k.poppedNum == 5; }},
  };
  return cases;
}

TEST(SavedRecords, EveryListedRecordHasACaseAndEveryCaseIsListed) {
  // Starts the expected list because the checksum is its first record and has no case; a record
  // added to the list without a case then fails this test.
  std::vector<std::string> caseNames{"Check_sum"};  // stamped when written, not taken from play
  for (const auto& c : Cases()) caseNames.push_back(c.name);
  EXPECT_EQ(caseNames, ListedNames());
}

class SavedRecordRoundTrip : public testing::TestWithParam<RecordCase> {};

// Live record, snapshot, a copied save work, its file form, a fresh engine's restore.
TEST_P(SavedRecordRoundTrip, ComesBackIntoAFreshEngine) {
  const RecordCase& c = GetParam();
  RecordingEngine played;
  c.mark(played);
  played.CreateSaveWorkMain();
  played.CreateSaveWorkSub();
  SAVE_WK copy;
  // Going through a second save work puts `CopyTo` on the path, so a record it skipped would be
  // missing from the bytes.
  played.Swk.CopyTo(copy);
  const Korvex::SaveBytes bytes = Korvex::SerializeSaveWork(copy);

  RecordingEngine resumed;
  // Without this check, a mark equal to the default value would pass even if its record were never
  // saved.
  ASSERT_FALSE(c.back(resumed)) << "the mark must differ from a fresh engine's";
  resumed.DeserializeSaveWork(bytes);
  // Takes no bytes itself: it works from what the deserializing call before it left in the engine,
  // so the two cannot be swapped.
  resumed.RestoreSaveWork();
  EXPECT_TRUE(c.back(resumed)) << c.name << " was lost on its way through the save";
}

INSTANTIATE_TEST_SUITE_P(Records, SavedRecordRoundTrip, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<RecordCase>& p) { return p.param.name; });

}  // namespace
