// Starting, stepping and freeing the sequence of a cell-animation control: the set-up rules,
// the keyframe commands, the drawer replaced on every sequence change (the asset read once),
// and ids or assets that are not there.
#include <gtest/gtest.h>

#include "tests/display/cell/cell_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using kx::nitro::IpnceLoader;
using kx::nitro::KX_CellAnimCtrl;
using kx::nitro::VNS_CellRegInfo;

// Each test gets a fresh world of layer, main and sub engines from CellWorld plus one empty
// control, so drawer counts and cached assets start from nothing. The control is a member of the
// derived class and is therefore destroyed before the world its drawer was made in.
class CellAnimCtrl : public ::testing::Test, public kxtest::CellWorld {
 protected:
  KX_CellAnimCtrl ctrl;
};

// The other tests lean on this mapping: sequences 1 to 4 are animations 0 to 3 of one asset, so
// switching between them changes the animation but never the file.
TEST_F(CellAnimCtrl, TheTestSequencesPlayTheFixtureAsset) {
  for (std::uint16_t seq = 1; seq <= 4; ++seq) {
    auto ref = kx::tables::ResolveCellAnimSeq(seq);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->key, "_PL0100");
    EXPECT_EQ(ref->animNo, seq - 1);
  }
}

TEST_F(CellAnimCtrl, SequenceZeroLeavesTheControlAndItsDrawerAlone) {
  ASSERT_TRUE(layer.KX_CellAnimSeqSet(ctrl, 1));
  auto drawer = ctrl.animCtrl;
  EXPECT_FALSE(layer.KX_CellAnimSeqSet(ctrl, 0));
  EXPECT_EQ(ctrl.seqId, 1);
  EXPECT_EQ(ctrl.animCtrl, drawer);
  EXPECT_FALSE(drawer->IsDestroyed());
}

TEST_F(CellAnimCtrl, SetupWithSequenceZeroCopiesThePlacementAndStartsNothing) {
  // Object 12: proxy GX_0, objPrio 0, bgPrio 255, at (128, 96).
  layer.KX_CellAnimSetupEx(ctrl, 12, 0);
  EXPECT_EQ(ctrl.info.proxyId, 0);
  EXPECT_EQ(ctrl.info.objPrio, 0);
  EXPECT_EQ(ctrl.info.bgPrio, 255);
  EXPECT_EQ(ctrl.info.posX, 128);
  EXPECT_EQ(ctrl.info.posY, 96);
  EXPECT_EQ(ctrl.seqId, 0);
  EXPECT_EQ(ctrl.animCtrl, nullptr);
  EXPECT_EQ(ctrl.info.drawer, nullptr);
}

TEST_F(CellAnimCtrl, EverySequenceChangeMakesANewDrawerFromTheCachedAsset) {
  // The counter is static and runs on across tests, so only its growth from here means anything.
  const int readsBefore = IpnceLoader::ReadCount();
  layer.KX_CellAnimSeqSet(ctrl, 1);
  auto first = ctrl.animCtrl;
  // The list starts and ends with 2 and never repeats the sequence just set, so each of the five
  // calls is a real change. With the first call that makes six drawers from one read.
  for (std::uint16_t seq : {2, 3, 4, 1, 2}) layer.KX_CellAnimSeqSet(ctrl, seq);
  EXPECT_TRUE(first->IsDestroyed());
  EXPECT_NE(ctrl.animCtrl, first);
  EXPECT_EQ(ctrl.info.drawer, ctrl.animCtrl);
  EXPECT_EQ(IpnceLoader::ReadCount() - readsBefore, 1);
  EXPECT_EQ(sub.CellObjList().size() + main.CellObjList().size(), 1u);  // the old drawers left their engine
}

TEST_F(CellAnimCtrl, TheProxyEngineBitChoosesTheScreen) {
  // 0x800F and 0x000F differ only in bit 15: set, the drawer goes to the sub engine (type B);
  // clear, to the main one.
  ctrl.info.proxyId = 0x800F;
  layer.KX_CellAnimSeqSet(ctrl, 1);
  EXPECT_EQ(sub.CellObjList().size(), 1u);
  EXPECT_EQ(ctrl.animCtrl->Type(), kx::nitro::NitroGraphic2D::EngineType::B);
  KX_CellAnimCtrl other;
  other.info.proxyId = 0x000F;
  layer.KX_CellAnimSeqSet(other, 1);
  EXPECT_EQ(main.CellObjList().size(), 1u);
}

TEST_F(CellAnimCtrl, AKeyframeCommandIsTakenUpInTheFrameItsKeyframeIsReached) {
  layer.KX_CellAnimSeqSet(ctrl, 1);  // keyframe 1 at frame 4 carries 0x4000003
  std::vector<std::uint32_t> cmds;
  for (int f = 0; f < 4; ++f) {
    EXPECT_TRUE(layer.KX_CellAnimSeqMove(ctrl));
    cmds.push_back(ctrl.seqCmd);
  }
  // Setting the sequence stands on frame 0, so the fourth move is the one that meets frame 4. The
  // command and the new cell index arrive in that same move, not one later.
  EXPECT_EQ(cmds, (std::vector<std::uint32_t>{0, 0, 0, 0x4000003}));
  EXPECT_EQ(ctrl.info.cellIdx, 1);
}

TEST_F(CellAnimCtrl, TheEndOfANonLoopingSequenceTakesUpItsLastCommandAgain) {
  layer.KX_CellAnimSeqSet(ctrl, 2);  // keyframe 1 at frame 5 carries 16, length 10
  int seen = 0;
  bool playing = true;
  for (int f = 0; f < 12; ++f) {
    playing = layer.KX_CellAnimSeqMove(ctrl);
    if (ctrl.seqCmd == 16) {
      ++seen;
      // Clearing the command makes each count a fresh write by the move, not a leftover. Command
      // 16 is seen at move 5, when keyframe 1 is reached, and again at move 10, when the length
      // runs out; moves 11 and 12 must add nothing.
      ctrl.seqCmd = 0;  // as its executor does
    }
  }
  EXPECT_EQ(seen, 2);
  EXPECT_FALSE(playing);
}

TEST_F(CellAnimCtrl, ResetRestartsAndRefreshesTheCellOnlyWhenLooping) {
  layer.KX_CellAnimSeqSet(ctrl, 1);
  for (int f = 0; f < 4; ++f) layer.KX_CellAnimSeqMove(ctrl);
  ASSERT_EQ(ctrl.info.cellIdx, 1);
  layer.KX_CellAnimSeqReset(ctrl);
  EXPECT_EQ(ctrl.info.cellIdx, 0);

  KX_CellAnimCtrl once;
  layer.KX_CellAnimSeqSet(once, 2);
  for (int f = 0; f < 5; ++f) layer.KX_CellAnimSeqMove(once);
  ASSERT_EQ(once.info.cellIdx, 3);
  // Sequence 2 does not loop. After five moves drawer and record both stand on keyframe 1, cell 3;
  // the reset takes the drawer back to sprite 2 of keyframe 0, while the record goes on naming
  // cell 3.
  layer.KX_CellAnimSeqReset(once);
  EXPECT_EQ(once.animCtrl->NowSpriteIndex(), 2);  // the drawer restarted
  EXPECT_EQ(once.info.cellIdx, 3);                // the record was not refreshed
}

TEST_F(CellAnimCtrl, PlayModesOtherThanZeroAndOneChangeNothing) {
  // Sequence 2 starts without looping, so a mode wrongly taken for looping would show at once.
  layer.KX_CellAnimSeqSet(ctrl, 2);
  for (int mode : {2, 3, -1}) {
    layer.KX_CellAnimSetPlayMode(ctrl, mode);
    EXPECT_FALSE(ctrl.animCtrl->IsAnimLoop()) << mode;
  }
  layer.KX_CellAnimSetPlayMode(ctrl, 1);
  EXPECT_TRUE(ctrl.animCtrl->IsAnimLoop());
  layer.KX_CellAnimSetPlayMode(ctrl, 0);
  EXPECT_FALSE(ctrl.animCtrl->IsAnimLoop());
}

TEST_F(CellAnimCtrl, ResetProxyBlanksTheDrawerButKeepsIt) {
  layer.KX_CellAnimSeqSet(ctrl, 1);
  // This second reference keeps the drawer alive, so it can still be asked for its state after the
  // control has let it go.
  auto d = ctrl.animCtrl;
  layer.KX_CellAnimResetProxy(ctrl);
  EXPECT_EQ(ctrl.seqId, 0);
  EXPECT_EQ(ctrl.animCtrl, d);
  EXPECT_EQ(ctrl.info.drawer, d);
  EXPECT_EQ(d->Data(), nullptr);
  layer.KX_CellAnimInit(ctrl);
  EXPECT_TRUE(d->IsDestroyed());
  EXPECT_EQ(ctrl.animCtrl, nullptr);
}

TEST_F(CellAnimCtrl, IdsPastTheirTablesDoNothingButLog) {
  kxtest::ErrorLogCapture log;
  layer.KX_CellAnimSeqSet(ctrl, 1);
  auto d = ctrl.animCtrl;
  // The id is checked before anything is torn down: the old sequence and its drawer stay. An id
  // that is in the table but whose asset cannot be loaded behaves differently and does replace
  // them.
  EXPECT_FALSE(layer.KX_CellAnimSeqSet(ctrl, 60000));
  layer.KX_CellAnimSetupEx(ctrl, 319, -1);
  EXPECT_EQ(ctrl.seqId, 1);
  EXPECT_EQ(ctrl.animCtrl, d);
  EXPECT_FALSE(d->IsDestroyed());
  EXPECT_EQ(log.errors.size(), 2u);
}

TEST_F(CellAnimCtrl, AMissingAssetLeavesTheNewSequenceWithoutADrawer) {
  kxtest::ErrorLogCapture log;
  layer.KX_CellAnimSeqSet(ctrl, 1);
  auto old = ctrl.animCtrl;
  // Sequence 30 plays another asset, which the fixture pack does not hold.
  auto ref = kx::tables::ResolveCellAnimSeq(30);
  ASSERT_TRUE(ref);
  // If sequence 30 shared the fixture's asset it would load, and the rest of this test would prove
  // nothing.
  ASSERT_NE(ref->key, "_PL0100");
  EXPECT_FALSE(layer.KX_CellAnimSeqSet(ctrl, 30));
  // The call returns false, yet the new id is already stored and the old drawer destroyed, so a
  // false result alone does not mean the control is unchanged.
  EXPECT_EQ(ctrl.seqId, 30);
  EXPECT_EQ(ctrl.animCtrl, nullptr);
  EXPECT_EQ(ctrl.info.drawer, nullptr);
  EXPECT_TRUE(old->IsDestroyed());
  EXPECT_FALSE(layer.KX_CellAnimSeqMove(ctrl));
  EXPECT_FALSE(log.errors.empty());
}

TEST(CellAssets, ADamagedAssetIsReportedOnceAndNotReadAgain) {
  auto ref = kx::tables::ResolveCellAnimSeq(30);
  ASSERT_TRUE(ref);
  const std::string text = TellunTln::Nitro::WriteIpnce(kxtest::Asset(std::string(ref->key), 1, {kxtest::Anim(4, true, {{0, 0}})}));
  kxtest::CellWorld world([&](kxtest::FixturePack& pack) {
    // The asset is stored under the key sequence 30 resolves to, but only the first half of its
    // text, so it is found and then fails while being parsed.
    pack.Bytes("ipnce/" + std::string(ref->key), "cell",
               std::vector<uint8_t>(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.size() / 2)));
  });
  kxtest::ErrorLogCapture log;
  const int reads = IpnceLoader::ReadCount();
  KX_CellAnimCtrl ctrl;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(world.layer.KX_CellAnimSeqSet(ctrl, 30));
    EXPECT_EQ(ctrl.animCtrl, nullptr);
  }
  // The failure is remembered like a success: three attempts cost one read and one log entry.
  // Without that, a damaged asset would be read again on every attempt.
  EXPECT_EQ(IpnceLoader::ReadCount() - reads, 1);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("truncated"), std::string::npos) << log.errors[0];
  // The other asset of the same pack still plays.
  EXPECT_TRUE(world.layer.KX_CellAnimSeqSet(ctrl, 1));
}

TEST(CellRecords, ClearSetsTheMatrixScalesToOneAndTheRecordsOwnToZero) {
  VNS_CellRegInfo info;
  EXPECT_EQ(info.mtx.scaleX, 0);  // construction leaves the matrix at 0
  // Non-zero values first, so that the zeros after the clear are its own work. The matrix goes the
  // other way, from 0 to 4096, which stands for one.
  info.scaleX = info.scaleY = 4096;
  info.Clear();
  EXPECT_EQ(info.scaleX, 0);
  EXPECT_EQ(info.scaleY, 0);
  EXPECT_EQ(info.mtx.scaleX, 4096);
  EXPECT_EQ(info.mtx.scaleY, 4096);
}

TEST_F(CellAnimCtrl, CopyToSharesTheRecordsDrawerButGivesNoControlDrawer) {
  layer.KX_CellAnimSeqSet(ctrl, 1);
  ctrl.info.posX = 77;
  KX_CellAnimCtrl copy;
  ctrl.CopyTo(copy);
  EXPECT_EQ(copy.seqId, 1);
  EXPECT_EQ(copy.info.posX, 77);
  EXPECT_EQ(copy.animCtrl, nullptr);
  // The copied record points at the original's drawer, so both records name one drawer while only
  // the original control holds it as its own.
  EXPECT_EQ(copy.info.drawer, ctrl.animCtrl);
}

TEST_F(CellAnimCtrl, ACloneGetsADrawerOfItsOwnOnTheSameEngine) {
  ctrl.info.proxyId = 0x8001;
  layer.KX_CellAnimSeqSet(ctrl, 1);
  VNS_CellRegInfo extra = layer.KX_CellRegInfoClone(ctrl.info, 3);
  ASSERT_NE(extra.drawer, nullptr);
  EXPECT_NE(extra.drawer, ctrl.info.drawer);
  EXPECT_EQ(sub.CellObjList().size(), 2u);
  // The clone's drawer belongs to no control, so it takes this call to remove it from the engine;
  // the original's drawer stays, and the list goes from 2 back to 1.
  layer.KX_CellRegInfoFree(extra);
  EXPECT_EQ(extra.drawer, nullptr);
  EXPECT_EQ(sub.CellObjList().size(), 1u);
}

}  // namespace
