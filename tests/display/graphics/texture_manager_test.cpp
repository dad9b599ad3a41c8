// The 3D texture list: sharing one texture under several names, the owner handing it on,
// the reset that keeps resident textures, and the record's push and replay.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "display/graphics/texture_manager.h"
#include "tests/display/fixture_pack.h"

namespace {

using kx::graphics::KorvexTexture;
using kx::graphics::LOAD_TEXTURE_INFO;
using kx::graphics::TEX_RECORD;
using kx::graphics::TEX_RECORD_INFO;

// Textures made on demand; key 99 has no resource. Counts the loads of each key.
struct Textures {
  // Declared before the manager because the factory below writes here through the captured this:
  // it is built first and destroyed last. The same capture ties the struct to its address, so it
  // must not be copied or moved.
  std::map<std::uint16_t, int> loads;
  KorvexTexture tm{[this](std::uint16_t key) -> std::shared_ptr<plat::render::Texture> {
    // The refusal comes before the count, so a request for key 99 leaves no trace in loads; the
    // map counts textures made, not requests.
    if (key == 99) return nullptr;
    ++loads[key];
    return plat::render::Texture::Create(4, 4, plat::render::TextureFormat::Rgba8, "key " + std::to_string(key));
  }};
  int TotalLoads() const {
    int n = 0;
    for (auto [k, c] : loads) n += c;
    return n;
  }
  // A plain copy of one entry, so that a single comparison covers the whole list with its order.
  // In the status column 2 is the entry that owns the texture and 3 one that shares it.
  struct Row {
    std::uint16_t key;
    std::uint8_t group, status;
    std::string name;
    friend bool operator==(const Row&, const Row&) = default;
  };
  std::vector<Row> Rows() const {
    std::vector<Row> out;
    for (const auto& e : tm.LoadTextureInfo) out.push_back({e->keyId, e->group, e->status, e->name});
    return out;
  }
};

TEST(TextureManager, KeyZeroLoadsNothingAndSucceeds) {
  Textures t;
  EXPECT_TRUE(t.tm.KX_LoadTexture(0, "a", 0));
  EXPECT_TRUE(t.tm.LoadTextureInfo.empty());
  EXPECT_EQ(t.TotalLoads(), 0);
}

TEST(TextureManager, TwoNamesOfOneKeyShareOneTextureAndFreeingTheOwnerHandsItOn) {
  Textures t;
  ASSERT_TRUE(t.tm.KX_LoadTexture(5, "a", 0));
  ASSERT_TRUE(t.tm.KX_LoadTexture(5, "b", 1));
  EXPECT_EQ(t.Rows(), (std::vector<Textures::Row>{{5, 0, 2, "a"}, {5, 1, 3, "b"}}));
  EXPECT_EQ(t.loads[5], 1);
  auto texture = t.tm.KX_FindTextureByName("a")->texture;
  EXPECT_EQ(t.tm.KX_FindTextureByName("b")->texture, texture);
  // The share must move from status 3 to 2 here without a second load. Were it left at 3, the
  // texture would have no owner in the list.
  t.tm.KX_FreeTextureByName("a");
  EXPECT_EQ(t.Rows(), (std::vector<Textures::Row>{{5, 1, 2, "b"}}));
  EXPECT_EQ(t.tm.KX_FindTextureByName("b")->texture, texture);
}

TEST(TextureManager, ANameLoadedAgainFromAnotherKeyReplacesItsEntry) {
  Textures t;
  t.tm.KX_LoadTexture(5, "a", 0);
  t.tm.KX_LoadTexture(6, "a", 0);
  EXPECT_EQ(t.Rows(), (std::vector<Textures::Row>{{6, 0, 2, "a"}}));
  EXPECT_EQ(t.TotalLoads(), 2);
  // No other entry shared key 5, so its texture leaves together with the replaced entry.
  EXPECT_FALSE(t.tm.hastexture(5));
}

TEST(TextureManager, ANameGivenAsAnEntrysOwnNameIsReadBeforeThatEntryGoes) {
  Textures t;
  t.tm.KX_LoadTexture(5, "panel", 0);
  // The name argument comes from the very entry this call replaces. The call has to take the name
  // before it removes that entry, or the new one could not be called "panel".
  EXPECT_TRUE(t.tm.KX_LoadTexture(6, t.tm.KX_FindTextureByName("panel")->name, 0));
  EXPECT_EQ(t.Rows(), (std::vector<Textures::Row>{{6, 0, 2, "panel"}}));
}

TEST(TextureManager, AMissingTextureFailsAndOnlyTheSameNamedEntryWent) {
  Textures t;
  t.tm.KX_LoadTexture(5, "a", 0);
  t.tm.KX_LoadTexture(6, "b", 0);
  // The entry of the same name is removed before the load is tried, so a failed load does not
  // bring key 5 back. A caller cannot count on the old texture after a false result.
  EXPECT_FALSE(t.tm.KX_LoadTexture(99, "a", 0));
  EXPECT_EQ(t.Rows(), (std::vector<Textures::Row>{{6, 0, 2, "b"}}));
}

TEST(TextureManager, AKeyPastThePathListFailsFromThePack) {
  kxtest::FixturePack pack;
  // The manager below gets no factory and so loads from the pack; the pack is started first and
  // host is held to the end of the test.
  auto host = pack.Start();
  KorvexTexture tm;
  // The two calls fail for different reasons: 1331 has no path at all, while key 1 has a path
  // whose picture was not put in this pack.
  EXPECT_FALSE(tm.KX_LoadTexture(1331, "a", 0));
  EXPECT_FALSE(tm.KX_LoadTexture(1, "sai_101", 255)) << "not in this pack";
  EXPECT_TRUE(tm.LoadTextureInfo.empty());
}

TEST(TextureManager, TheCommonPanelsComeFromThePackSharingKeyOne) {
  kxtest::FixturePack pack;
  pack.Picture("3D/00_Common/sai_101", 8, 8, 0xFFFFFFFF);
  auto host = pack.Start();
  KorvexTexture tm;
  // Set to a nonzero count so that the last check can tell a cleared record from one that was
  // never touched.
  tm.texRecInfo.num = 1;
  tm.init_3d();
  ASSERT_EQ(tm.LoadTextureInfo.size(), 2u);
  EXPECT_EQ(tm.LoadTextureInfo[0]->texture->name(), "3D/00_Common/sai_101");
  EXPECT_EQ(tm.KX_FindTextureByName("sai_102")->texture, tm.LoadTextureInfo[0]->texture);
  EXPECT_EQ(tm.KX_FindTextureByName("sai_102")->status, 3);
  EXPECT_EQ(tm.texRecInfo.num, 0) << "the full initialiser clears the record";
}

TEST(TextureManager, TheMiniGameInitialiserKeepsTheRecord) {
  Textures t;
  t.tm.KX_LoadTexture(7, "x", 0);
  t.tm.KX_PushTexture();
  t.tm.TexInit_forMiniGame();
  // Entry "x" is gone and both panels share key 1 in group 255, yet the record still counts the
  // one entry pushed before, ready for a later pop.
  EXPECT_EQ(t.Rows(), (std::vector<Textures::Row>{{1, 255, 2, "sai_101"}, {1, 255, 3, "sai_102"}}));
  EXPECT_EQ(t.tm.texRecInfo.num, 1);
}

TEST(TextureManager, ResetKeepsResidentEntriesAndAResidentShareKeepsTheTexture) {
  Textures t;
  t.tm.KX_LoadTexture(5, "a", 0);
  // The resident group 255 share hangs on an owner in group 0. The reset drops "a" and "c" (groups
  // 0 and 3), so "b" has to become the owner, 3 to 2, instead of losing its texture with "a".
  t.tm.KX_LoadTexture(5, "b", 255);
  t.tm.KX_LoadTexture(6, "c", 3);
  t.tm.KX_LoadTexture(7, "d", 255);
  auto texture = t.tm.KX_FindTextureByName("a")->texture;
  t.tm.KX_ResetTexture();
  EXPECT_EQ(t.Rows(), (std::vector<Textures::Row>{{5, 255, 2, "b"}, {7, 255, 2, "d"}}));
  EXPECT_EQ(t.tm.KX_FindTextureByName("b")->texture, texture);
}

TEST(TextureManager, FreeingAnEntryNotInTheListDoesNothing) {
  Textures t;
  t.tm.KX_LoadTexture(5, "a", 0);
  // It carries the key and owner status of the real entry, so a search by those values would hit
  // "a". Only the identity of the entry may decide what is freed.
  LOAD_TEXTURE_INFO stranger;
  stranger.keyId = 5;
  stranger.status = 2;
  t.tm.KX_FreeTexture(&stranger);
  t.tm.KX_FreeTexture(nullptr);
  t.tm.KX_FreeTextureByName("nobody");
  EXPECT_EQ(t.Rows().size(), 1u);
}

TEST(TextureManager, APaletteHookGoesToItsEntryAndToSharesMadeAfter) {
  Textures t;
  t.tm.KX_LoadTexture(5, "a", 0);
  int calls = 0;
  t.tm.KX_TexPlttOverWrite("a", [&](kx::graphics::PolyRenderer&, std::uint16_t, std::uint16_t) { ++calls; }, 12, 1);
  t.tm.KX_TexPlttOverWrite("nobody", nullptr, 1, 1);
  // Loaded after the hook was set, because a share takes over the hook and its two values, 12 and
  // 1, at the moment it is made.
  t.tm.KX_LoadTexture(5, "b", 0);
  const auto* b = t.tm.KX_FindTextureByName("b");
  EXPECT_TRUE(b->pltt_func);
  EXPECT_EQ(b->pltt_alpha, 12);
  EXPECT_EQ(b->pltt_sw, 1);
}

TEST(TextureRecord, PushRecordsTheListInOrderAndPopReplaysItIntoAnEmptiedList) {
  Textures t;
  t.tm.KX_LoadTexture(3, "p", 1);
  t.tm.KX_LoadTexture(4, "q", 2);
  EXPECT_TRUE(t.tm.KX_PushTexture());
  EXPECT_EQ(t.tm.texRecInfo.num, 2);
  EXPECT_EQ(t.tm.texRecInfo.recArray[0], (TEX_RECORD{3, 1, "p"}));
  EXPECT_EQ(t.tm.texRecInfo.recArray[1], (TEX_RECORD{4, 2, "q"}));
  // Empties the live list but must leave the pushed record alone, since the pop below reads it.
  // The entry loaded next has to vanish when the pop rebuilds the list.
  t.tm.KX_InitTextureManagerEx();
  t.tm.KX_LoadTexture(8, "minigame", 0);
  // Cleared so that the counts below show the replay's own loads: keys 3 and 4 once each.
  t.loads.clear();
  EXPECT_TRUE(t.tm.KX_PopTexture());
  EXPECT_EQ(t.Rows(), (std::vector<Textures::Row>{{3, 1, 2, "p"}, {4, 2, 2, "q"}}));
  EXPECT_EQ(t.loads, (std::map<std::uint16_t, int>{{3, 1}, {4, 1}}));
  // A finished replay resets both counts and the slots, so the record cannot be replayed a second
  // time by mistake.
  EXPECT_EQ(t.tm.texRecInfo.num, 0);
  EXPECT_EQ(t.tm.texRecInfo.reload_cnt, 0);
  EXPECT_EQ(t.tm.texRecInfo.recArray[0], TEX_RECORD{});
}

TEST(TextureRecord, AReplayMakesSharesAgainWithOneLoadPerKey) {
  Textures t;
  t.tm.KX_LoadTexture(5, "a", 0);
  t.tm.KX_LoadTexture(5, "b", 0);
  t.tm.KX_LoadTexture(6, "c", 0);
  TEX_RECORD_INFO saved;
  t.tm.KX_PushTextureEx(saved);
  t.loads.clear();
  EXPECT_TRUE(t.tm.KX_PopTextureEx(&saved));
  // Statuses are not part of the record. They come out again from the replay order: "a" loads key
  // 5 and owns it, "b" finds it and shares, so three records cost two loads.
  EXPECT_EQ(t.Rows(), (std::vector<Textures::Row>{{5, 0, 2, "a"}, {5, 0, 3, "b"}, {6, 0, 2, "c"}}));
  EXPECT_EQ(t.TotalLoads(), 2);
}

TEST(TextureRecord, AReplayPartlyDoneKeepsTheListAndLoadsOnlyTheRest) {
  Textures t;
  t.tm.KX_LoadTexture(3, "p", 0);
  TEX_RECORD_INFO rec;
  rec.recArray[0] = {3, 0, "p"};
  rec.recArray[1] = {4, 0, "q"};
  rec.num = 2;
  // One of the two records counts as done already, so the list is not emptied and the replay
  // starts at slot 1: key 3 stays as it is and only key 4 is loaded.
  rec.reload_cnt = 1;
  t.loads.clear();
  EXPECT_TRUE(t.tm.KX_PopTextureEx(&rec));
  EXPECT_EQ(t.Rows(), (std::vector<Textures::Row>{{3, 0, 2, "p"}, {4, 0, 2, "q"}}));
  EXPECT_EQ(t.loads, (std::map<std::uint16_t, int>{{4, 1}}));
  EXPECT_EQ(rec.num, 0);
}

TEST(TextureRecord, NoRecordOrAnEmptyOneChangesNothing) {
  Textures t;
  t.tm.KX_LoadTexture(3, "p", 0);
  TEX_RECORD_INFO empty;
  // Having nothing to replay counts as success, and it must be noticed before the live list is
  // emptied.
  EXPECT_TRUE(t.tm.KX_PopTextureEx(nullptr));
  EXPECT_TRUE(t.tm.KX_PopTextureEx(&empty));
  EXPECT_EQ(t.Rows().size(), 1u);
}

TEST(TextureRecord, AListLongerThanTheRecordKeepsItsFirst64AndReportsIt) {
  Textures t;
  // Keys start at 1 because key 0 loads nothing. The loop makes 70 entries for 64 slots.
  for (std::uint16_t k = 1; k <= 70; ++k) t.tm.KX_LoadTexture(k, "t" + std::to_string(k), 0);
  TEX_RECORD_INFO rec;
  // False only reports the cut; the record stays usable. Slot 63 holds key 64, keys 65 to 70 are
  // dropped, and the pop below still succeeds with 64 entries.
  EXPECT_FALSE(t.tm.KX_PushTextureEx(rec));
  EXPECT_EQ(rec.num, 64);
  EXPECT_EQ(rec.recArray[63], (TEX_RECORD{64, 0, "t64"}));
  EXPECT_TRUE(t.tm.KX_PopTextureEx(&rec));
  EXPECT_EQ(t.Rows().size(), 64u);
}

// Counts that break the record's rule: num is at most the 64 slots, and reload_cnt at most num.
struct DamagedCase {
  const char* name;
  std::uint16_t num, reload_cnt;
};

class TextureRecordDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(TextureRecordDamaged, IsRefusedAndTheLiveListStays) {
  Textures t;
  t.tm.KX_LoadTexture(3, "p", 0);
  TEX_RECORD_INFO rec;
  // Every slot holds a loadable record, so a refusal can only come from the counts. Key 9 in the
  // list would show that a replay had begun.
  for (auto& r : rec.recArray) r = {9, 0, "x"};
  rec.num = GetParam().num;
  rec.reload_cnt = GetParam().reload_cnt;
  EXPECT_FALSE(t.tm.KX_PopTextureEx(&rec));
  EXPECT_EQ(t.Rows(), (std::vector<Textures::Row>{{3, 0, 2, "p"}}));
  EXPECT_EQ(rec.num, GetParam().num) << "the record is kept as it came";
}

// The first case breaks the slot limit (65 over 64); the other two break the second rule, 65 over
// 64 and 3 over 2, once with a full record and once with a short one.
INSTANTIATE_TEST_SUITE_P(Cases, TextureRecordDamaged,
                         testing::Values(DamagedCase{"More_valid_than_slots", 65, 0},
                                         DamagedCase{"All_slots_and_more_reloaded", 64, 65},
                                         DamagedCase{"More_reloaded_than_valid", 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextureRecord, CopyToCopiesEveryRecordAndBothCounts) {
  TEX_RECORD_INFO a, b;
  a.recArray[5] = {7, 3, "seven"};
  a.num = 6;
  a.reload_cnt = 2;
  // A filled slot in the target whose source slot is empty: the copy has to overwrite it, not
  // merely add the filled ones.
  b.recArray[1] = {1, 1, "old"};
  a.CopyTo(b);
  EXPECT_EQ(b.recArray[5], (TEX_RECORD{7, 3, "seven"}));
  EXPECT_EQ(b.recArray[1], TEX_RECORD{});
  EXPECT_EQ(b.num, 6);
  EXPECT_EQ(b.reload_cnt, 2);
}

}  // namespace
