// The save work: its stored field lists, the snapshot, and the restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/korvex.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/support/frame_host.h"
#include "tests/support/game_engine.h"
#include "tests/support/serial_fields.h"

namespace {

using kx::engine::SAVE_WK;
using kx::nitro::OBJ_WORK;
using kxtest::CompareFields;
using kxtest::FieldNames;
using kxtest::Flatten;
using Names = std::vector<std::string>;

// The film calls of a restore, traced; the initialisation overwrites the film's work.
class TracingFilms : public kx::engine::FilmLinks {
 public:
  // Both references point into the engine that is handed this object, so the trace and the film
  // work read here are the engine's own, not copies.
  TracingFilms(std::vector<std::string>& calls, kx::engine::CINEMA_WK& cinema) : calls_(calls), cinema_(cinema) {}
  void Cinema_init(std::uint16_t t, std::uint16_t f, std::uint16_t s) override {
    calls_.push_back("init " + std::to_string(t) + " " + std::to_string(f) + " " + std::to_string(s));
    // With the work emptied here, anything a test still finds in it after a restore, such as step1
    // at 4, must have been put there after this call.
    cinema_.Clear();
  }
  void Cinema_set_frame_top(std::int32_t f) override { calls_.push_back("top " + std::to_string(f)); }
  void Cinema_set_frame_end(std::int32_t f) override { calls_.push_back("end " + std::to_string(f)); }
  void Cinema_set_status(std::uint16_t s) override { calls_.push_back("status " + std::to_string(s)); }

 private:
  std::vector<std::string>& calls_;
  kx::engine::CINEMA_WK& cinema_;
};

// The engine with the steps of unbuilt subsystems traced.
class TracingKorvex : public kxtest::BareKorvex {
 public:
  // The members are constructed before this body runs, so calls can already be handed out by
  // reference.
  TracingKorvex() {
    SetFilmLinks(std::make_unique<TracingFilms>(calls, Cinema));
  }
  std::vector<std::string> calls;
  // The number is written out as plain text because the tests compare whole strings:
  // Bg_face_load(3) leaves "face 3".
  void Bg_face_load(int face_no) override { calls.push_back("face " + std::to_string(face_no)); }
  void sw_bg_return(kx::engine::SUB_WINDOW_WK&, int level) override {
    calls.push_back("bg_return " + std::to_string(level));
  }
};

// --- Stored field lists ---

struct NamesCase {
  std::string name;
  std::string serialName;
  // A plain function pointer lets one table hold records of unrelated types, since each NamesOf<R>
  // has the same signature.
  Names (*collect)();
  Names expected;
};

template <class R>
Names NamesOf() {
  // Visiting fields needs an object, so a default-made record stands in. R must therefore be
  // default constructible, and the list describes a record nobody has filled.
  R r;
  return FieldNames(r);
}

// The lists are compared as whole vectors, so a field that is added, dropped, renamed or moved
// makes its case fail. Each first string becomes part of a test's name and must be unique and made
// of letters, digits or underscores.
const NamesCase kNames[] = {
    {"BgWork", "BG_WK", NamesOf<kx::nitro::BG_WK>,
     {"Bg_trans_flag", "win_type", "Bg256_no", "Bg256_load_no", "Bg256_no_old", "Bg256_subwin_flag", "color_depth",
      "width", "height", "attr", "Bg256_rno_0", "Bg256_SP_Flag", "Bg256_scroll_flag", "Bg256_stop_line",
      "Bg256_scroll_x", "Bg256_scroll_y", "Bg256_pos_x", "Bg256_pos_y", "Bg256_add", "Bg256_dir",
      "Bg256_scroll_speed_x", "Bg256_scroll_speed_y", "Bg256_next_line", "Bg256_buff_pos", "Bg256_buff_addr",
      "Bg256_offset", "u_work"}},
    {"ObjectWork", "OBJ_WORK", NamesOf<OBJ_WORK>,
     {"ot_level", "kind", "id", "be_flag", "pCellAnim", "pPrt", "pTgt", "rno0", "rno1", "cnt0", "cnt1", "timer",
      "obj_id", "seq_no", "player_id", "hv_flip", "effect_type", "effect_level", "pEffectFunc", "pos_x", "pos_y",
      "Bg_no", "Room", "free_"}},
    {"CinemaWork", "CINEMA_WK", NamesOf<kx::engine::CINEMA_WK>,
     {"set_type", "film_no", "bg_no", "sw", "step0", "step1", "plt", "win_type", "frame_add", "frame_top",
      "frame_end", "frame_now", "frame_set", "status", "freame_cnt"}},
    {"Routine", "ROUTINE", NamesOf<kx::engine::ROUTINE>,
     {"Rno_0", "Rno_1", "Rno_2", "Rno_3", "tex_no", "tp_cnt", "tp_no", "pos_x", "pos_y", "mov_x", "mov_y", "rtn3d",
      "flag", "timer0", "Rno_4", "dmy"}},
    {"SubWindowWork", "SUB_WINDOW_WK", NamesOf<kx::engine::SUB_WINDOW_WK>,
     {"Rtn", "Scan", "Srtn", "Bar", "note", "Inspect", "sw_cur", "req", "stack", "bar_req", "cursor_change", "busy",
      "obj_flag", "sw_bg_no", "tantei_tukituke", "tutorial", "status_force", "bank", "point_3d", "sw_expl_rtn_no",
      "sw_expl_pos", "bg_return", "press_btn", "sprite_set_state", "real_fast_mes", "note_add", "dmy"}},
    {"CellAnimControl", "KX_CellAnimCtrl", NamesOf<kx::nitro::KX_CellAnimCtrl>, {"seqId", "seqCmd", "parts", "info"}},
    {"CellRegistration", "VNS_CellRegInfo", NamesOf<kx::nitro::VNS_CellRegInfo>,
     {"proxyId", "cellIdx", "posX", "posY", "flipHV", "rsMode", "objMode", "mosaic", "bgPrio", "objPrio", "scaleX",
      "scaleY", "mtx"}},
    {"SwirlWork", "GURUGURU_WORK", NamesOf<kx::nitro::GURUGURU_WORK>,
     {"status", "pal", "timer", "cnt", "status_bak", "padding", "effect_bak", "DISPCNT", "param", "rotbg"}},
    {"TouchPanel", "TP_WK", NamesOf<kx::engine::TP_WK>,
     {"state", "x", "y", "touch_time", "click_x", "click_y", "off_x", "off_y", "TpCheckInfo", "sample_time", "count",
      "first_touch", "sampling", "prev_x", "prev_y", "vec_x", "vec_y", "fake_flag"}},
    {"SaveWork", "Korvex::SAVE_WK", NamesOf<SAVE_WK>,
     {"Check_sum", "Gwk", "Reg", "Bgwk", "Mess", "Mess2", "St", "Cinema", "Rot_bg", "Saiban", "Tantei",
      "GuruGuruWork", "Inspect_wk", "Talk_data", "Svobjwk", "SwWk", "TpWk", "texRecInfo"}},
    {"SavedObject", "SAVEOBJ", NamesOf<kx::engine::SAVEOBJ>, {"seqId", "curFrame", "info", "obj"}},
};

class StoredFieldNames : public testing::TestWithParam<NamesCase> {};

TEST_P(StoredFieldNames, ComeInTheFilesOrder) { EXPECT_EQ(GetParam().collect(), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Records, StoredFieldNames, testing::ValuesIn(kNames),
                         [](const auto& info) { return info.param.name; });

// Stored names don't follow the C++ namespaces: SLOCK_CTRL and REG_WK both live in kx::nitro, yet
// only the first is stored with the Korvex prefix. Moving a type to another namespace must leave
// its string alone.
TEST(StoredFieldNames, TypeNamesOfNestedAndTopLevelRecords) {
  EXPECT_EQ(SAVE_WK::kSerialName, "Korvex::SAVE_WK");
  EXPECT_EQ(kx::engine::GLOBAL_WK::kSerialName, "Korvex::GLOBAL_WK");
  EXPECT_EQ(kx::nitro::SLOCK_CTRL::kSerialName, "Korvex::SLOCK_CTRL");
  EXPECT_EQ(kx::engine::SlockData::kSerialName, "Korvex::SlockData");
  EXPECT_EQ(kx::engine::MotionPlayer::kSerialName, "Korvex::MotionPlayer");
  EXPECT_EQ(kx::nitro::REG_WK::kSerialName, "REG_WK");
  EXPECT_EQ(kx::nitro::VNS_CellRegInfo::PreMtx22::kSerialName, "VNS_CellRegInfo::PreMtx22");
  EXPECT_EQ(kx::engine::ROUTINE::kSerialName, "ROUTINE");
}

TEST(StoredFieldNames, GlobalWorkCarriesItsBaseFirstAndLeavesTheDebugFlags) {
  kx::engine::GLOBAL_WK g;
  const Names n = FieldNames(g);
  // Guards the begin() + 10 below, which would run past the end of a shorter list.
  ASSERT_GE(n.size(), 10u);
  EXPECT_EQ(Names(n.begin(), n.begin() + 10),
            (Names{"Rno_0", "Rno_1", "Rno_2", "Rno_3", "Rno_0_bk", "Rno_1_bk", "Rno_2_bk", "Rno_3_bk", "System_timer",
                   "System_timer_delta"}));
  EXPECT_EQ(n.back(), "motp");
  for (const char* debug : {"Debug_flag", "Disp_collision_flag", "debug_flg3"})
    EXPECT_EQ(std::count(n.begin(), n.end(), debug), 0) << debug;
  // The eight Rno names, then 96 more from System_timer to motp, 104 in all. The total catches a
  // field slipped into the middle, which the checks of both ends would miss.
  EXPECT_EQ(n.size(), 8u + 96u);
}

TEST(StoredFieldNames, RegistersAreTheSubEngineThenTheMainEngine) {
  kx::nitro::REG_WK r;
  const Names n = FieldNames(r);
  // Two blocks of 36: the first runs from index 0 to 35 and ends with DISPCNT, the second repeats
  // it from 36 to 71 with a 2 after the names. The size is asserted first because index 71 is read
  // below.
  ASSERT_EQ(n.size(), 72u);
  EXPECT_EQ(n[0], "BG0CNT");
  EXPECT_EQ(n[35], "DISPCNT");
  EXPECT_EQ(n[36], "BG0CNT2");
  EXPECT_EQ(n[71], "DISPCNT2");
}

// --- The snapshot ---

class SaveEngine : public testing::Test {
 protected:
  std::unique_ptr<TracingKorvex> k = std::make_unique<TracingKorvex>();

  // Leaves no object on the lists and no player pointer, so the counts and positions in the tests
  // depend only on what they add themselves.
  void SetUp() override {
    k->Obj.Obj_init();
    k->KX_PutAllObjWork();
    k->Obj.pPlayerWk = nullptr;
  }

  // A live object of the given kind, registered at the level of its kind.
  OBJ_WORK* Add(std::uint8_t kind, std::uint16_t objId, std::uint32_t extraBe = 0) {
    // The engine may have no work left to give. The null is passed on, and the test that adds 32
    // objects asserts against it.
    OBJ_WORK* w = k->KX_GetObjWork();
    if (!w) return nullptr;
    w->kind = kind;
    w->obj_id = objId;
    w->be_flag = OBJ_WORK::BE_ALIVE | OBJ_WORK::BE_TRANS | extraBe;
    // Makes the position follow from the id, so that objects differ in more than their id: id 3
    // stands at 13.
    w->pos_x = static_cast<std::int16_t>(10 + objId);
    // The kind doubles as the list level, which is why a test can look for a kind-3 object in
    // WorkOT.list[3].
    k->KX_RegistObjWork(w, kind);
    return w;
  }

  // Something in every record the snapshot takes.
  void MakeBusy() {
    // The values are picked to stand out from a cleared record, since a field left at its cleared
    // value could be lost without any comparison noticing. Tests repeat many of these numbers, so
    // a change here has to be carried over to them.
    auto& g = k->Gwk;
    Korvex::SET_RNO_0123(g, Korvex::RNO0_TANTEI, 8, 3, 0);
    g.Room = 7, g.Scenario = 5, g.bgm_now = 12, g.gauge_hp = 80, g.System_timer_delta = 1234.5f;
    g.Sce_flag[3] = 0xF0F0, g.FW_Mess_flag[339] = 1, g.free_work[63] = 9;
    g.slock[2].status = 1, g.slock[2].item_no[3] = 44, g.slockCtrl->status = 4, g.slockCtrl->bg_no = 300;
    g.Map_data[4].room_bg = 226, g.Map_data[4].move[1] = 5, g.verirSv.sel_stat[1][2] = 3;
    g.motp.playSeq[5] = 177, g.motp.tail = 6;
    k->Reg.DISPCNT = 0x1F10, k->Reg.BG2HOFS = 33, k->Reg.BLDALPHA2 = 0x0F04;
    k->Bgwk[0].Bg256_no = 226, k->Bgwk[0].Bg256_offset[6] = 77, k->Bgwk[1].Bg256_pos_x = 128;
    k->Mess.status = 0x80, k->Mess2.status = 3;
    k->Mess.Mess_trans_flag = 1;  // the page is shown
    k->St.item_file[31] = 12, k->St.now_file = kx::engine::STATUS_WK::NOW_FILE_NAME, k->St.bg_x_pos = 200;
    k->Rot_bg.rotbg[1].rotate_add = -5;
    k->Saiban.pos_x_rest = 256;
    k->Tantei.sel_place_be[2] = 1, k->Tantei.menu_pos_y = 224;
    k->GuruGuruWork.rotbg[1].dy = -3, k->GuruGuruWork.status = 4;  // the swirl holds the story screen
    // Inspect_wk and Talk_data are marked in their first and last records, 0 and 31 here, 0 and 47
    // below, so a copy that starts late or stops early is noticed.
    k->Inspect_wk[31]->message = 0xFFFF, k->Inspect_wk[0]->x3 = 60;
    k->Talk_data[47]->mess[3] = 149, k->Talk_data[0]->room = 4;
    auto& sw = k->SwWk;
    sw.stack = 2;
    sw.Rtn[1].Rno_0 = 6, sw.Rtn[2].Rno_0 = 10, sw.Rtn[2].Rno_1 = 7, sw.Rtn[2].rtn3d[5].h = 40;
    sw.Srtn[95].ratey = -2, sw.Bar.bar_info[1].base_h = 256, sw.note.rotate = 90, sw.Inspect.ins_drag_y = -8;
    sw.sw_cur.now_w = 64, sw.obj_flag[49] = 8, sw.note_add = 1;
    k->TpWk.TpCheckInfo[3].func = "TpTouchButtonA", k->TpWk.TpCheckInfo[3].flag = 1, k->TpWk.fake_flag = 0x400;
    // Kind 1 is the speaker, the object pPlayerWk points to after a restore. Its id 12 lies
    // outside 60 to 63, so no close-up face gets mixed into the restore.
    Add(1, 0)->player_id = 12;
    OBJ_WORK* sepia = Add(2, 3);  // in sepia, as the colour effect leaves it
    sepia->SetEffectFunc("CLUT_To_Sepia");
    sepia->effect_level = 16, sepia->effect_type = 3;
    Add(4, 12)->free_[15] = 0xAB;
    // Having the table in the save matters: the restore sets one when it is absent, and the count
    // of four objects after a restore would then no longer show what was saved.
    Add(5, kx::tables::OBJID_TABLE);
    // What the restore rebuilds is already so in play: the gauge shown, the scenario's move
    // destinations open.
    g.gauge_rno_0 = 1, g.active_flg = 1;
    k->CheckScenario(g.Scenario);
  }

  void Snapshot() {
    k->CreateSaveWorkMain();
    k->CreateSaveWorkSub();
  }

  int SavedCount() const {
    // Counts up to the first record of kind 0. The bound comes first in the condition, so a
    // completely filled array, which has no end mark, isn't read past its end.
    int n = 0;
    while (n < SAVE_WK::SVOBJ_NUM && k->Swk.Svobjwk[static_cast<std::size_t>(n)]->obj.kind != 0) ++n;
    return n;
  }
};

TEST_F(SaveEngine, ObjectsFlaggedNoSaveAreLeftOutAndTheListEndsAtKindZero) {
  // 32 objects spread over levels 1..7, registered out of level order; two of them NOSAVE.
  std::vector<std::pair<int, int>> expected;  // (level, obj_id) in ordering-table order
  for (int i = 0; i < 32; ++i) {
    // Kinds run downwards while the objects are added: i = 0 gives 7, i = 6 gives 1, i = 7 gives 7
    // again. A save in order of registration would therefore differ from one in order of level.
    const std::uint8_t kind = static_cast<std::uint8_t>(7 - i % 7);
    // These two fall on different levels, i = 4 on level 3 and i = 20 on level 1, each with saved
    // neighbours on its level.
    const bool nosave = i == 4 || i == 20;
    ASSERT_NE(Add(kind, static_cast<std::uint16_t>(100 + i), nosave ? OBJ_WORK::BE_NOSAVE : 0), nullptr);
    if (!nosave) expected.emplace_back(kind, 100 + i);
  }
  // The sort must be stable, because objects of one level are expected in the order they were
  // registered: level 7 gives 100, 107, 114, 121, 128.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  EXPECT_EQ(k->KX_SaveObjWork(k->Swk.Svobjwk), 30);
  // Asserted, not just expected, because the loop below indexes the records by the expected count.
  ASSERT_EQ(SavedCount(), 30);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(k->Swk.Svobjwk[i]->obj.kind, expected[i].first) << i;
    EXPECT_EQ(k->Swk.Svobjwk[i]->obj.obj_id, expected[i].second) << i;
  }
  EXPECT_EQ(k->Swk.Svobjwk[30]->obj.kind, 0);
}

TEST_F(SaveEngine, AnObjectKilledEarlierInTheFrameIsNotSaved) {
  Add(2, 30);
  OBJ_WORK* gone = Add(2, 31);
  Add(3, 32);
  k->KX_PutObjWork(gone);  // still on its list until the frame's object step
  // The records close up over the skipped object: 30 and 32 land in records 0 and 1. A gap of kind
  // 0 between them would end the list early.
  EXPECT_EQ(k->KX_SaveObjWork(k->Swk.Svobjwk), 2);
  EXPECT_EQ(k->Swk.Svobjwk[0]->obj.obj_id, 30);
  EXPECT_EQ(k->Swk.Svobjwk[1]->obj.obj_id, 32);
}

TEST_F(SaveEngine, SaveObjClearsRecordsLeftFromAnEarlierSnapshot) {
  for (int i = 0; i < 5; ++i) Add(2, static_cast<std::uint16_t>(30 + i));
  // Fills five records with ids 30 to 34, so that the second, shorter save has something stale
  // behind it.
  k->SaveObj(k->Swk.Svobjwk);
  k->KX_PutAllObjWork();
  Add(3, 50);
  k->SaveObj(k->Swk.Svobjwk);
  EXPECT_EQ(SavedCount(), 1);
  // Record 1 held id 31 after the first save. Reading 0 shows that the old record was cleared, not
  // merely cut off by a kind of 0.
  EXPECT_EQ(k->Swk.Svobjwk[1]->obj.obj_id, 0);
}

TEST_F(SaveEngine, TakingASnapshotLeavesTheLiveStateAsItWas) {
  MakeBusy();
  // Flattened copies are taken because the snapshot must be judged against values from before it
  // ran; references to the live records would compare them with themselves.
  const auto gwk = Flatten(k->Gwk), reg = Flatten(k->Reg), sw = Flatten(k->SwWk), tp = Flatten(k->TpWk);
  const auto obj = Flatten(*k->ObjWorkAt(1));
  Snapshot();
  auto now = [](auto& r) { return Flatten(r); };
  // The sizes are compared first, so that the loop can index both lists by the length of one.
  auto same = [](const auto& a, const auto& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].path != b[i].path || a[i].value != b[i].value) return false;
    return true;
  };
  EXPECT_TRUE(same(gwk, now(k->Gwk)));
  EXPECT_TRUE(same(reg, now(k->Reg)));
  EXPECT_TRUE(same(sw, now(k->SwWk)));
  EXPECT_TRUE(same(tp, now(k->TpWk)));
  EXPECT_TRUE(same(obj, now(*k->ObjWorkAt(1))));
}

TEST_F(SaveEngine, ASnapshotDoesNotFollowLaterChangesOfTheLiveState) {
  MakeBusy();
  Snapshot();
  SAVE_WK before;
  k->Swk.CopyTo(before);
  before.Gwk.slockCtrl = std::make_shared<kx::nitro::SLOCK_CTRL>(*k->Swk.Gwk.slockCtrl);
  // CopyTo shares the saved objects with its source. Without copies of their own, a live change
  // leaking into a saved object would alter both sides of the final comparison, and it would still
  // pass.
  for (auto& o : before.Svobjwk) o = std::make_shared<kx::engine::SAVEOBJ>(*o);

  // Each assignment differs from what MakeBusy set, for example Room from 7 to 1 and the lock
  // status from 4 to 6. Lock control, touch checks, inspect data, talk data and objects are
  // reached through pointers or nested records, where a shallow copy would follow the change.
  k->Gwk.Room = 1, k->Gwk.slockCtrl->status = 6, k->Gwk.slock[2].item_no[3] = 0, k->Gwk.motp.tail = 0;
  k->Reg.DISPCNT = 0, k->Bgwk[0].Bg256_no = 4095, k->SwWk.Rtn[2].rtn3d[5].h = 0;
  k->TpWk.TpCheckInfo[3].func.reset(), k->Inspect_wk[0]->x3 = 0, k->Talk_data[0]->room = 255;
  k->Obj.pPlayerWk = nullptr;
  for (auto& l : k->WorkOT.list)
    for (OBJ_WORK* w : l) w->pos_x = -1, w->pEffectFunc.reset();

  EXPECT_EQ(CompareFields(before, k->Swk), std::vector<std::string>{});
}

TEST_F(SaveEngine, ALaterSnapshotLeavesACopiedSaveWorkAlone) {
  MakeBusy();
  Snapshot();
  SAVE_WK gameOver;
  k->Swk.CopyTo(gameOver);
  EXPECT_EQ(gameOver.Svobjwk[0], k->Swk.Svobjwk[0]);  // the copy shares the saved objects
  // Keeps the values themselves, since gameOver still shares its objects with k->Swk and might
  // change under the next snapshot.
  const auto kept = Flatten(gameOver);

  k->Gwk.slockCtrl->status = 1, k->Gwk.Room = 2;
  k->KX_PutAllObjWork();
  Add(3, 77);
  // This snapshot has to give k->Swk new object records. Writing into the shared ones would put
  // object 77 into gameOver as well.
  Snapshot();

  const auto after = Flatten(gameOver);
  ASSERT_EQ(kept.size(), after.size());
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i].value, after[i].value) << kept[i].path;
  EXPECT_EQ(k->Swk.Svobjwk[0]->obj.obj_id, 77);
  // Together with the line above, proves that the second snapshot really took the new state;
  // otherwise an untouched copy would say nothing.
  EXPECT_EQ(k->Swk.Gwk.slockCtrl->status, 1);
}

TEST_F(SaveEngine, ClearingTheSaveWorkLeavesACopyOfItAlone) {
  MakeBusy();
  Snapshot();
  SAVE_WK gameOver;
  k->Swk.CopyTo(gameOver);
  const auto kept = Flatten(gameOver);
  // Clear must let go of the shared object records, not wipe them in place, or the copy would lose
  // its objects too.
  k->Swk.Clear();
  const auto after = Flatten(gameOver);
  ASSERT_EQ(kept.size(), after.size());
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i].value, after[i].value) << kept[i].path;
  EXPECT_EQ(k->Swk.Svobjwk[0]->obj.kind, 0);
  EXPECT_EQ(k->Swk.Gwk.slockCtrl->status, 0);
}

TEST_F(SaveEngine, CopyingASaveWorkGivesTheCopyItsOwnLockControl) {
  SAVE_WK a, b;
  a.Gwk.slockCtrl->status = 4;
  a.CopyTo(b);
  // Changed only after the copy, so a shared lock control would read 6 in b. The objects are the
  // opposite case: record 7 has to be the very same object on both sides.
  a.Gwk.slockCtrl->status = 6;
  EXPECT_EQ(b.Gwk.slockCtrl->status, 4);
  EXPECT_EQ(b.Svobjwk[7], a.Svobjwk[7]);
}

// --- The restore ---

TEST_F(SaveEngine, RestoringABusySnapshotBringsBackEveryField) {
  MakeBusy();
  k->SwWk.stack = 3;  // the level the snapshot holds above the one to resume
  k->SwWk.Rtn[3].Rno_0 = 15;
  Snapshot();
  SAVE_WK expected;
  k->Swk.CopyTo(expected);
  expected.Gwk.slockCtrl = std::make_shared<kx::nitro::SLOCK_CTRL>(*k->Swk.Gwk.slockCtrl);
  // Taken before the clearing below. Neither that nor the restore may replace the live lock
  // control; its fields are to be filled in place, so that pointers held elsewhere stay good.
  const auto liveCtrl = k->Gwk.slockCtrl;

  // Everything live thrown away, as a reboot into the title leaves it.
  k->Gwk.Clear(), k->Reg.Clear(), k->SwWk.Clear(), k->TpWk.Clear(), k->St.Clear(), k->Tantei.Clear();
  k->Saiban.Clear(), k->Rot_bg.Clear(), k->GuruGuruWork.Clear(), k->Mess.Clear(), k->Mess2.Clear();
  for (auto& b : k->Bgwk) b.Clear();
  for (auto& d : k->Inspect_wk) d->Clear();
  for (auto& d : k->Talk_data) d->Clear();
  k->KX_PutAllObjWork();
  // Stands for keys held down while loading. The restore has to drop them, which the check for 0
  // further down confirms.
  k->Joy.on = 3;

  k->RestoreSaveWork();

  EXPECT_EQ(CompareFields(expected.Gwk, k->Gwk), std::vector<std::string>{});
  EXPECT_EQ(k->Gwk.slockCtrl, liveCtrl);
  // The talk window over the inspect window turns the touch screen's BG1 and BG3 off.
  expected.Reg.DISPCNT2 &= ~0xA00u;
  // The turning swirl takes the story screen's layer preset 18 and shows BG0 and BG2 only.
  {
    // The two layer registers are worked out by applying preset 18 on an untouched engine, so the
    // test needs no copy of the preset's numbers and follows them if they change.
    const auto freshOwner = kxtest::MakeEngine();
    Korvex& fresh = *freshOwner;
    fresh.Bg.Bgcnt_set(18);
    expected.Reg.BG2CNT = fresh.Reg.BG2CNT, expected.Reg.BG3CNT = fresh.Reg.BG3CNT;
  }
  // Clears bit 10 and replaces the three lowest bits by 5: the saved 0x1F10 becomes 0x1B15. The
  // remaining bits have to come back as they were saved.
  expected.Reg.DISPCNT = (expected.Reg.DISPCNT & ~0x407u) | 5u;
  EXPECT_EQ(CompareFields(expected.Reg, k->Reg), std::vector<std::string>{});
  // The snapshot was taken at level 3, and the restore goes one level down to the window to
  // resume. The routine at level 3 itself is still compared and must be back.
  expected.SwWk.stack = 2;
  EXPECT_EQ(CompareFields(expected.SwWk, k->SwWk), std::vector<std::string>{});
  EXPECT_EQ(CompareFields(expected.TpWk, k->TpWk), std::vector<std::string>{});
  EXPECT_EQ(CompareFields(expected.St, k->St), std::vector<std::string>{});
  EXPECT_EQ(CompareFields(expected.Tantei, k->Tantei), std::vector<std::string>{});
  EXPECT_EQ(CompareFields(expected.Saiban, k->Saiban), std::vector<std::string>{});
  EXPECT_EQ(CompareFields(expected.Rot_bg, k->Rot_bg), std::vector<std::string>{});
  EXPECT_EQ(CompareFields(expected.GuruGuruWork, k->GuruGuruWork), std::vector<std::string>{});
  // The page redraw marks the page's three lines as drawn.
  expected.Mess.plate_set_flag = 7;
  EXPECT_EQ(CompareFields(expected.Mess, k->Mess), std::vector<std::string>{});
  EXPECT_EQ(CompareFields(expected.Mess2, k->Mess2), std::vector<std::string>{});
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(CompareFields(expected.Bgwk[i], k->Bgwk[i]), std::vector<std::string>{});
  for (std::size_t i = 0; i < 32; ++i)
    EXPECT_EQ(CompareFields(expected.Inspect_wk[i], *k->Inspect_wk[i]), std::vector<std::string>{});
  for (std::size_t i = 0; i < 48; ++i)
    EXPECT_EQ(CompareFields(expected.Talk_data[i], *k->Talk_data[i]), std::vector<std::string>{});
  // This pointer isn't in the stored field list of the background work, so CompareFields can't see
  // it and it is checked by hand.
  EXPECT_EQ(k->Bgwk[0].pBg2_scr, k->Bg2_buff.data());
  EXPECT_EQ(k->Bgwk[1].win_type, 1);
  EXPECT_EQ(k->Joy.on, 0);

  // The objects come back in their saved order, marked reloaded; the kind-1 one speaks.
  // The gauge's object is made again by the restore's gauge set-up.
  std::vector<OBJ_WORK*> live;
  for (auto& l : k->WorkOT.list)
    for (OBJ_WORK* w : l)
      if (w->obj_id != kx::nitro::KorvexLifeGauge::OBJID_GAUGE) live.push_back(w);
  // The kinds 1, 2, 4 and 5 from MakeBusy. Asserted because the checks below index live directly.
  ASSERT_EQ(live.size(), 4u);
  EXPECT_NE(k->KX_FindObjWork(kx::nitro::KorvexLifeGauge::OBJID_GAUGE), nullptr);
  for (std::size_t i = 0; i < live.size(); ++i) {
    kx::nitro::OBJ_WORK want;
    expected.Svobjwk[i]->obj.CopyTo(want);
    want.be_flag |= OBJ_WORK::BE_RELOADED;
    // Taking the live value on both sides excuses just this field and seqCmd; the rest of
    // pCellAnim is still compared.
    want.pCellAnim.seqId = live[i]->pCellAnim.seqId;  // started again by the animation
    want.pCellAnim.seqCmd = live[i]->pCellAnim.seqCmd;
    EXPECT_EQ(CompareFields(want, *live[i]), std::vector<std::string>{}) << i;
  }
  // SetUp left this pointer null and no stored list holds it, so the restore has to find the
  // speaker among the reloaded objects.
  EXPECT_EQ(k->Obj.pPlayerWk, live[0]);
  EXPECT_EQ(k->Obj.pPlayerWk->player_id, 12);
  EXPECT_EQ(live[1]->pEffectFunc, std::optional<std::string>("CLUT_To_Sepia"));
  EXPECT_EQ(live[2]->free_[15], 0xAB);
  // The background return has to be the last traced step, and its level is the one after the step
  // down: 3 was saved, 2 is passed.
  EXPECT_EQ(k->calls.back(), "bg_return 2");
}

TEST_F(SaveEngine, LoadingObjectsSetsTheTableWhenTheSaveHasNone) {
  Add(2, 3);
  // The save holds object 3 alone, so a table found after the restore can only have been set by
  // it.
  k->SaveObj(k->Swk.Svobjwk);
  k->RestoreObj(k->Swk.Svobjwk);
  EXPECT_NE(k->KX_FindObjWork(kx::tables::OBJID_TABLE), nullptr);
}

struct PictureCase {
  std::string name;
  std::uint8_t swirl;
  bool setAgain;
};

class RestoreStoryPicture : public SaveEngine, public testing::WithParamInterface<PictureCase> {};

TEST_P(RestoreStoryPicture, IsSetAgainUnlessTheSwirlHoldsTheScreen) {
  k->Bgwk[0].Bg256_no = 226;
  k->GuruGuruWork.status = GetParam().swirl;
  Snapshot();
  // Without this, the number 226 would still be standing in the live work, and finding it after
  // the restore would prove nothing.
  k->Bgwk[0].Clear();
  k->RestoreSaveWork();
  EXPECT_EQ(k->Bgwk[0].Bg256_no, 226);
  // The picture's number returns in both cases. The bit 8 tells whether the picture was also set
  // again: yes at swirl status 0, no at 4.
  EXPECT_EQ((k->Bgwk[0].Bg_trans_flag & 8) != 0, GetParam().setAgain);
}

INSTANTIATE_TEST_SUITE_P(Swirl, RestoreStoryPicture,
                         testing::Values(PictureCase{"NoSwirl", 0, true}, PictureCase{"SwirlRunning", 4, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SaveEngine, LoadingStopsAtTheFirstRecordOfKindZero) {
  auto& buf = k->Swk.Svobjwk;
  for (auto& r : buf) r->Clear();
  buf[0]->obj.kind = 2, buf[0]->obj.obj_id = 3, buf[0]->seqId = 0;
  // Record 1 stays cleared and is the end mark. This one is valid in itself, so only the stop at
  // kind 0 keeps it from loading.
  buf[2]->obj.kind = 3, buf[2]->obj.obj_id = 12;  // behind the end mark
  k->RestoreObj(buf);
  ASSERT_NE(k->KX_FindObjWork(3), nullptr);
  EXPECT_TRUE(k->KX_FindObjWork(3)->be_flag & OBJ_WORK::BE_RELOADED);
  EXPECT_EQ(k->KX_FindObjWork(12), nullptr);
  // Looks at the level itself as well, to catch an object that was registered but came back
  // without its id.
  EXPECT_EQ(k->WorkOT.list[3].size(), 0u);
}

TEST_F(SaveEngine, AStackAlreadyAtTheBottomStaysThere) {
  Snapshot();
  // Resuming normally lowers the stack by one, which from 0 would give an index of -1 into the
  // routines. The pending request of 5 must be dropped all the same.
  k->Swk.SwWk.stack = 0;
  k->Swk.SwWk.req = 5;
  k->RestoreSaveWork();
  EXPECT_EQ(k->SwWk.stack, 0);
  EXPECT_EQ(k->SwWk.req, 0);
}

struct FaceCase {
  std::string name;
  std::uint8_t player_id;
  const char* face;  // nullptr: no close-up
};

class RestoreFaceUp : public SaveEngine, public testing::WithParamInterface<FaceCase> {};

TEST_P(RestoreFaceUp, APlayerIdOf60To63LoadsItsCloseUpFace) {
  // The face follows from the speaker's player_id, so the object has to be of kind 1 to be taken
  // for the speaker.
  Add(1, 0)->player_id = GetParam().player_id;
  k->Bgwk[0].Bg256_no = 40;
  k->Bgwk[0].Bg256_scroll_speed_x = 3;
  Snapshot();
  k->RestoreSaveWork();
  // A std::string can't be built from a null pointer, hence the empty text for the cases without a
  // face, where the result isn't used.
  const bool shown = std::find(k->calls.begin(), k->calls.end(), std::string(GetParam().face ? GetParam().face : "")) !=
                     k->calls.end();
  if (GetParam().face) {
    EXPECT_TRUE(shown);
    EXPECT_TRUE(k->Reg.DISPCNT & 0x400);
    EXPECT_EQ(k->Reg.BG2HOFS, 0);
    EXPECT_EQ(k->Bgwk[0].Bg256_SP_Flag & 4, 4);
    EXPECT_EQ(k->Bgwk[0].Bg256_scroll_speed_x, 0);
  } else {
    // rfind with position 0 matches only at the start of the text, so this says that no call
    // begins with "face", whatever its number.
    for (const auto& c : k->calls) EXPECT_NE(c.rfind("face", 0), 0u) << c;
  }
}

// The face is the player_id less 60: 60 gives 0 and 63 gives 3. The ids 59 and 64 lie just outside
// the range on either side.
INSTANTIATE_TEST_SUITE_P(PlayerIds, RestoreFaceUp,
                         testing::Values(FaceCase{"Id60LoadsFace0", 60, "face 0"},
                                         FaceCase{"Id61LoadsFace1", 61, "face 1"},
                                         FaceCase{"Id63LoadsFace3", 63, "face 3"},
                                         FaceCase{"Id59LoadsNone", 59, nullptr},
                                         FaceCase{"Id64LoadsNone", 64, nullptr}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SaveEngine, AFaceOverNoBackgroundSwitchesBg3Off) {
  // Both bits 10 and 11 are on. With 4095, the number for no background, the second must go off
  // and leave 0x400.
  k->Reg.DISPCNT = 0x0C00;
  k->Bgwk[0].Bg256_no = 4095;
  k->Restore_FaceUp(2);
  EXPECT_EQ(k->Reg.DISPCNT & 0xC00, 0x400u);
}

struct CinemaCase {
  std::string name;
  std::uint16_t status;
  float frame_now;
  std::int16_t frame_set;
  std::vector<std::string> calls;
  float restoredNow;
};

class RestoreCinema : public SaveEngine, public testing::WithParamInterface<CinemaCase> {};

TEST_P(RestoreCinema, IsInitialisedAndPositionedByItsSavedFrame) {
  const CinemaCase& c = GetParam();
  k->Cinema.set_type = 1, k->Cinema.film_no = 9, k->Cinema.status = c.status;
  k->Cinema.frame_now = c.frame_now, k->Cinema.frame_end = 200, k->Cinema.frame_set = c.frame_set;
  k->Cinema.step1 = 4;
  k->Bgwk[0].Bg_trans_flag = 0xF;
  // No snapshot is taken here: the film work set above is itself the saved state. Restore_Cinema
  // must put it aside before the initialisation, which clears that same work.
  k->Restore_Cinema();
  // The whole list is compared, so order and absence count too: no call at all for a stopped film,
  // and no "top" when the saved frame is 0.
  EXPECT_EQ(k->calls, c.calls);
  EXPECT_EQ(k->m_IsRestoreCinema, c.status != 0);
  EXPECT_EQ(k->Cinema.frame_now, c.restoredNow);
  // A frame named by the script is used up by the restore: 50 moves into frame_now and 0 remains,
  // so it can't be applied a second time.
  EXPECT_EQ(k->Cinema.frame_set, 0);
  if (c.status != 0) {
    EXPECT_EQ(k->Cinema.step1, 4);  // the saved record laid back over the initialisation
    // From 0xF to 0xB: only bit 4 is taken away for a running film, the other three stay.
    EXPECT_EQ(k->Bgwk[0].Bg_trans_flag, 0xB);
  }
}

// In the third case the initialisation receives the full status 0x11, traced as 17, while the
// later status call passes 1. In the fourth, frame_now is still 0, so frame 50 is taken over
// without a "top" call.
INSTANTIATE_TEST_SUITE_P(
    Films, RestoreCinema,
    testing::Values(CinemaCase{"StoppedFilmIsLeftAlone", 0, 0, 0, {}, 0},
                    CinemaCase{"AtFrameZeroIsInitialisedNotPositioned", 1, 0, 0,
                               {"init 1 9 1", "end 200", "status 1"}, 0},
                    CinemaCase{"MidFilmGoesOnFromItsSavedFrame", 0x11, 120, 0,
                               {"init 1 9 17", "top 120", "end 200", "status 1"}, 120},
                    CinemaCase{"AFrameNamedByTheScriptBecomesTheCurrentOne", 1, 0, 50,
                               {"init 1 9 1", "end 200", "status 1"}, 50}),
    [](const auto& info) { return info.param.name; });

}  // namespace

// --- Through the file ---

// A busy game taken by the snapshot, written as the automatic file and read back gives the
// same save work, field by field, saved objects included; restored, it is the game again.
TEST_F(SaveEngine, ABusyGameComesBackWholeThroughTheAutomaticFile) {
  kxtest::FrameHost::Options noGame;
  noGame.installGame = false;
  kxtest::FrameHost fh(noGame);
  k->CreateDirectory();
  MakeBusy();
  Snapshot();
  SAVE_WK expected;
  k->Swk.CopyTo(expected);
  // The shared records would be on both sides of the comparison, so a fault in the loaded objects
  // could hide behind them.
  for (auto& o : expected.Svobjwk) o = std::make_shared<kx::engine::SAVEOBJ>(*o);  // its own copies
  expected.Gwk.slockCtrl = std::make_shared<kx::nitro::SLOCK_CTRL>(*k->Swk.Gwk.slockCtrl);

  ASSERT_TRUE(k->WriteSaveWork(Korvex::SerializeSaveWork(k->Swk), Korvex::FilePath_Auto()));
  // Empties the save work, so that whatever is compared afterwards can only have come from the
  // file.
  k->Swk.Clear();
  k->LoadAuto();
  EXPECT_EQ(CompareFields(expected, k->Swk), std::vector<std::string>{});
  // The end mark has to survive the file as well, since the count stops at the first record of
  // kind 0.
  EXPECT_EQ(SavedCount(), 4);
  // The field lists compare only what they list: the values the busy state set, read by name.
  const auto& w = k->Swk;
  EXPECT_EQ(w.Gwk.Rno_0, Korvex::RNO0_TANTEI);
  EXPECT_EQ(w.Gwk.Rno_1, 8);
  EXPECT_EQ(w.Gwk.Room, 7);
  EXPECT_EQ(w.Gwk.Scenario, 5);
  EXPECT_EQ(w.Gwk.bgm_now, 12);
  EXPECT_EQ(w.Gwk.gauge_hp, 80);
  EXPECT_FLOAT_EQ(w.Gwk.System_timer_delta, 1234.5f);
  EXPECT_EQ(w.Gwk.Sce_flag[3], 0xF0F0u);
  EXPECT_EQ(w.Gwk.FW_Mess_flag[339], 1u);
  EXPECT_EQ(w.Gwk.free_work[63], 9);
  EXPECT_EQ(w.Gwk.slock[2].item_no[3], 44);
  EXPECT_EQ(w.Gwk.slockCtrl->bg_no, 300);
  EXPECT_EQ(w.Gwk.Map_data[4].move[1], 5);
  EXPECT_EQ(w.Gwk.verirSv.sel_stat[1][2], 3);
  EXPECT_EQ(w.Gwk.motp.playSeq[5], 177);
  EXPECT_EQ(w.Reg.BG2HOFS, 33);
  EXPECT_EQ(w.Reg.BLDALPHA2, 0x0F04);
  EXPECT_EQ(w.Bgwk[0].Bg256_offset[6], 77);
  EXPECT_EQ(w.Bgwk[1].Bg256_pos_x, 128);
  EXPECT_EQ(w.Mess2.status, 3u);
  EXPECT_EQ(w.St.item_file[31], 12);
  EXPECT_EQ(w.St.bg_x_pos, 200);
  EXPECT_EQ(w.Rot_bg.rotbg[1].rotate_add, -5);
  EXPECT_EQ(w.Saiban.pos_x_rest, 256);
  EXPECT_EQ(w.Tantei.menu_pos_y, 224);
  EXPECT_EQ(w.GuruGuruWork.rotbg[1].dy, -3);
  EXPECT_EQ(w.Inspect_wk[31].message, 0xFFFF);
  EXPECT_EQ(w.Talk_data[47].mess[3], 149);
  EXPECT_EQ(w.SwWk.Rtn[2].rtn3d[5].h, 40);
  EXPECT_EQ(w.SwWk.Srtn[95].ratey, -2);
  EXPECT_EQ(w.SwWk.Bar.bar_info[1].base_h, 256);
  EXPECT_EQ(w.SwWk.sw_cur.now_w, 64);
  EXPECT_EQ(w.TpWk.TpCheckInfo[3].func, std::optional<std::string>("TpTouchButtonA"));
  EXPECT_EQ(w.TpWk.fake_flag, 0x400);
  // Objects are saved by level, so record 0 is the speaker of kind 1 and record 2 the kind-4
  // object with the marked last byte.
  EXPECT_EQ(w.Svobjwk[0]->obj.player_id, 12);
  EXPECT_EQ(w.Svobjwk[2]->obj.free_[15], 0xAB);

  // Only the global work and the objects are thrown away here, and only they are checked. The
  // restore alters some other records on purpose, which the test of the busy snapshot covers.
  k->Gwk.Clear();
  k->KX_PutAllObjWork();
  k->RestoreSaveWork();
  EXPECT_EQ(CompareFields(expected.Gwk, k->Gwk), std::vector<std::string>{});
  EXPECT_EQ(k->Obj.pPlayerWk->player_id, 12);
}
