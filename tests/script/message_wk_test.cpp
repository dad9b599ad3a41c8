// The message window's records: clearing, copying, the cursor's reads and the stored field lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "script/message_wk.h"

namespace {

using kx::script::MESSAGE_WK;
using kx::script::MessageIndex;
using kx::script::MOJI_WK;

// Collects the names a record visits, and the type names of nested records.
struct NameList {
  std::vector<std::string> names;
  template <class T>
  void operator()(std::string_view name, T&) {
    // A string_view becomes a std::string only by explicit construction, so the name is built in
    // place; push_back(name) would not compile. The value is ignored, so a nested record adds its
    // one name and this visitor does not go into its fields.
    names.emplace_back(name);
  }
};

// Every value set here is non-zero, so a field that Clear or CopyTo passes over shows in the
// checks. Values such as 0xffff and 0xFFFC must also read back as positive numbers, which a signed
// 16-bit field would not give.
void Fill(MESSAGE_WK& w) {
  w.status = 0x8008;
  w.now_no = 130;
  w.index = 12;
  w.timer = 2.5f;
  w.mess_debug = 7;
  w.Expl_ofs_y = 192;
  w.op_para = 101;
  w.cnt = 9;
  w.Sound_flag = 4;
  w.Item_id2 = 40;
  w.sel_data.sel_plate = {1, 2, 0xffff};
  w.sel_data.sel_flag = 1;
  w.op_work[7] = 0xFFFC;
  w.Z_Code[1] = 3;
  w.all_work[2] = 5;
  w.smoji[95] = {0x8123, 4, 2, 1, 300};
}

TEST(MessageWk, ClearZeroesEveryFieldButTheEvidenceModel) {
  static const std::vector<std::uint8_t> buf(16, 1);
  MESSAGE_WK w;
  Fill(w);
  w.mes_buf = buf;
  w.pOpDemoWk = std::make_shared<kx::script::OPDEMO_WK_BASE>();
  auto model = std::make_shared<kx::graphics::OBJ3D_WORK>();
  w.evidemo_wk = model;
  w.Clear();
  EXPECT_EQ(w.status, 0u);
  EXPECT_EQ(w.now_no, 0);
  EXPECT_EQ(w.index.num, 0);
  EXPECT_EQ(w.timer, 0.0f);
  EXPECT_EQ(w.mess_debug, 0);
  EXPECT_EQ(w.Expl_ofs_y, 0);
  EXPECT_EQ(w.op_para, 0);
  EXPECT_EQ(w.cnt, 0u);
  EXPECT_EQ(w.Sound_flag, 0u);
  EXPECT_EQ(w.Item_id2, 0);
  EXPECT_EQ(w.sel_data.sel_plate[0], 0);
  EXPECT_EQ(w.sel_data.sel_flag, 0);
  EXPECT_EQ(w.op_work[7], 0);
  EXPECT_EQ(w.Z_Code[1], 0);
  EXPECT_EQ(w.all_work[2], 0);
  EXPECT_EQ(w.smoji[95].code, 0);
  EXPECT_EQ(w.smoji[95].para2, 0);
  EXPECT_EQ(w.smoji[95].write_x, 0);
  EXPECT_TRUE(w.mes_buf.empty());
  EXPECT_EQ(w.pOpDemoWk, nullptr);
  // Shared pointers compare by address: the window must still hold the very model it was given,
  // while the demo work above is let go.
  EXPECT_EQ(w.evidemo_wk, model);
}

TEST(MessageWk, CopyToCopiesValuesSharesTheDemoWorkAndDropsTheBuffer) {
  static const std::vector<std::uint8_t> buf(16, 1);
  MESSAGE_WK src, dst;
  Fill(src);
  src.mes_buf = buf;
  // The target gets a buffer of its own first, so finding it empty afterwards shows that CopyTo
  // resets it and does not just leave it alone.
  dst.mes_buf = buf;
  auto dstModel = std::make_shared<kx::graphics::OBJ3D_WORK>();
  dst.evidemo_wk = dstModel;
  src.evidemo_wk = std::make_shared<kx::graphics::OBJ3D_WORK>();
  // The demo work has to exist before the copy. Made later, by a first read on each side, it would
  // not be shared.
  src.all_work3(0);  // makes the demo work
  src.CopyTo(dst);
  EXPECT_EQ(dst.status, 0x8008u);
  EXPECT_EQ(dst.now_no, 130);
  EXPECT_EQ(dst.index.num, 12);
  EXPECT_EQ(dst.timer, 2.5f);
  EXPECT_EQ(dst.sel_data.sel_plate[2], 0xffff);
  EXPECT_EQ(dst.op_work[7], 0xFFFC);
  EXPECT_EQ(dst.smoji[95].code, 0x8123);
  EXPECT_EQ(dst.smoji[95].para2, 4);
  EXPECT_EQ(dst.smoji[95].write_x, 300);
  EXPECT_TRUE(dst.mes_buf.empty());
  EXPECT_EQ(dst.evidemo_wk, dstModel);
  // The arrays are dst's own; the demo work is one for both.
  src.op_work[7] = 1;
  EXPECT_EQ(dst.op_work[7], 0xFFFC);
  // The write goes through src and the read through dst, so 77 arrives only if both hold the same
  // demo work.
  src.all_work3(77);
  EXPECT_EQ(dst.all_work3(), 77);
}

TEST(MessageWk, AllWork3MakesADemoWorkOnFirstRead) {
  MESSAGE_WK w;
  EXPECT_EQ(w.all_work3(), 0);
  ASSERT_NE(w.pOpDemoWk, nullptr);
  // The timer is a float and all_work3 returns its whole part: 12.9 reads as 12, cut and not
  // rounded.
  w.pOpDemoWk->FTimer = 12.9f;
  EXPECT_EQ(w.all_work3(), 12);
}

TEST(MessageWk, GetCodeReadsWordsAfterTheCursorWithoutMovingIt) {
  static const std::vector<std::uint8_t> buf{0, 0, 0, 0, 0, 0, 0x11, 0x22, 0x34, 0x12};
  MESSAGE_WK w;
  w.mes_buf = buf;
  w.index = 6;
  // The cursor counts bytes and the argument counts words, low byte first. From 6, word 0 is bytes
  // 0x11 0x22, read as 0x2211, and word 1 starts at byte 8.
  EXPECT_EQ(w.GetCode(0), 0x2211);
  EXPECT_EQ(w.GetCode(1), 0x1234);
  EXPECT_EQ(w.index.num, 6);
  // Outside the buffer nothing is read.
  EXPECT_FALSE(w.HasCode(2));
  EXPECT_EQ(w.GetCode(2), 0);
  // A cursor before the start is a legal value, but a read there must give 0 just as one past the
  // end does.
  w.index = -2;
  EXPECT_FALSE(w.HasCode(0));
  EXPECT_EQ(w.GetCode(0), 0);
}

TEST(MessageIndexTest, ArithmeticCountsWords) {
  MessageIndex i(10);
  // A word is two bytes, so 10 + 3 words is 16 and 10 - 2 words is 6.
  EXPECT_EQ((i + 3).num, 16);
  EXPECT_EQ((i - 2).num, 6);
  MessageIndex z(0);
  --z;
  EXPECT_EQ(z.num, -2);
  ++z;
  ++z;
  EXPECT_EQ(z.num, 2);
  EXPECT_EQ(MessageIndex(-5).ToString(), "MessageIndex.num = -5");
  std::int32_t big = 70000;
  const std::int16_t narrow = MessageIndex(big);
  EXPECT_EQ(narrow, 4464);  // 70000 taken to 16 bits
}

TEST(MessageWk, StoredFieldLists) {
  MOJI_WK m;
  NameList moji;
  m.Visit(moji);
  // para2 is cleared and copied with the record but is not among the stored fields; adding a name
  // here would change the stored list.
  EXPECT_EQ(moji.names, (std::vector<std::string>{"code", "color", "write_x"}));

  kx::script::SELECT_MESS_WK s;
  NameList sel;
  s.Visit(sel);
  EXPECT_EQ(sel.names, (std::vector<std::string>{"sel_plate", "sel_flag", "sel_dummy"}));

  MESSAGE_WK w;
  NameList all;
  w.Visit(all);
  ASSERT_GE(all.names.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(all.names.begin(), all.names.begin() + 6),
            (std::vector<std::string>{"status", "status2", "wait", "file_index", "index", "index_top"}));
  EXPECT_EQ(all.names.back(), "Item_id2");
  // Gives a name's place in the list, or the list's size when the name is absent.
  auto at = [&](const char* name) { return std::find(all.names.begin(), all.names.end(), name) - all.names.begin(); };
  EXPECT_LT(at("Expl_ofs_y"), at("sel_data"));
  EXPECT_LT(at("op_para"), at("pOpDemoWk"));
  EXPECT_LT(at("pOpDemoWk"), at("op_rno_0"));
  EXPECT_LT(at("all_work"), at("smoji"));
  EXPECT_LT(at("smoji"), at("Sound_flag"));
  // The place equals the size, so the buffer is not stored.
  EXPECT_EQ(at("mes_buf"), static_cast<std::ptrdiff_t>(all.names.size()));
}

}  // namespace
