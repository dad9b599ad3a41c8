/*
 * Checks the evidence tables from slot number to model list, hit rows and finally the corners of a
 * touchable box. Slots refer to shared lists and hit arrays, so many checks compare addresses and
 * not contents. Hit rows are 4 by 3 matrices in units of 1/4096 that place a common square in the
 * model's space. The last test joins the tables to the built asset pack, reading a model's bounds
 * from its file, so it needs the pack to exist before it runs. Lookups past a table's end are
 * expected to answer null or empty and to log one error.
 */
#include "tables/engine/evidence_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/asset_pack.h"
#include "tables/display/paths3d.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_dirs.h"

namespace kx::tables {
namespace {

// The counts depend on each other: 59 slots less 4 without hits leaves 55, and the eight pairs
// listed in SlotsShareOneHitArray bring those down to 47 separate tables. Adding a slot or ending
// a share changes several of these numbers at once.
TEST(EvidenceTables, SlotsTakeTheirItemsListsAndHits) {
  ASSERT_EQ(kEvidenceSlots.size(), 59u);
  std::size_t hitRows = 0, withHits = 0;
  for (std::size_t s = 0; s < kEvidenceSlots.size(); ++s) {
    if (!kEvidenceSlots[s].hits.empty()) ++withHits;
  }
  EXPECT_EQ(withHits, 59u - 4u);
  // 47 hit tables of 130 rows in all, each counted once.
  std::set<const MtxFx43*> tables;
  for (const auto& slot : kEvidenceSlots) {
    // insert().second is true just for the first slot that brings a given address, so a table
    // serving two slots adds its rows once. Equal rows stored in two different arrays would still
    // count twice.
    if (!slot.hits.empty() && tables.insert(slot.hits.data()).second) hitRows += slot.hits.size();
  }
  EXPECT_EQ(tables.size(), 47u);
  EXPECT_EQ(hitRows, 130u);
  // 44 is hexadecimal 2c, the digits in the list's name. That relation does not hold throughout:
  // slot 52, hexadecimal 34, takes item33_tbl, as checked further down.
  EXPECT_EQ(EvidenceSlotAt(44)->model, &item2c_tbl);
  EXPECT_EQ(EvidenceSlotAt(44)->hits.data(), item2c_hit.data());
  EXPECT_EQ(EvidenceSlotAt(1)->model, &item01_tbl);
  EXPECT_EQ((*EvidenceSlotAt(13)->model)[0], 28u);
  EXPECT_EQ(EvidenceHits(13).size(), 5u);
}

// A slot can have a model and still no hits, as slot 14 does, so empty hits do not mean an empty
// slot. EvidenceHits gives the same empty answer for slot 58 and for the invalid slot 59. The log
// is what tells them apart: the two calls with 59 must leave two errors, one for each lookup.
TEST(EvidenceTables, EmptySlotsHaveNoHits) {
  for (std::size_t s : {0u, 14u, 47u, 58u}) EXPECT_TRUE(EvidenceHits(s).empty()) << s;
  EXPECT_EQ(EvidenceSlotAt(0)->model, nullptr);
  EXPECT_EQ(EvidenceSlotAt(58)->model, nullptr);
  EXPECT_EQ(EvidenceSlotAt(14)->model, &item0e_tbl);
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(EvidenceSlotAt(59), nullptr);
  EXPECT_TRUE(EvidenceHits(59).empty());
  EXPECT_EQ(log.errors.size(), 2u);
}

// Two slot numbers that must use one hit array. sameModel says whether they also point to the same
// model list object; false does not rule out two lists naming the same model.
struct Shared {
  std::size_t a, b;
  bool sameModel;
};

TEST(EvidenceTables, SlotsShareOneHitArray) {
  for (const Shared& c : {Shared{1, 11, false}, Shared{12, 13, false}, Shared{54, 15, true}, Shared{57, 21, true},
                          Shared{51, 36, true}, Shared{53, 32, true}, Shared{55, 43, true}, Shared{56, 45, true}}) {
    const EvidenceSlot& a = kEvidenceSlots[c.a];
    const EvidenceSlot& b = kEvidenceSlots[c.b];
    // Address and length are both compared, because two spans can start at the same row and still
    // cover different numbers of rows.
    EXPECT_EQ(a.hits.data(), b.hits.data()) << c.a << " and " << c.b;
    EXPECT_EQ(a.hits.size(), b.hits.size()) << c.a << " and " << c.b;
    EXPECT_EQ(a.model == b.model, c.sameModel) << c.a << " and " << c.b;
  }
  EXPECT_EQ(kEvidenceSlots[52].model, &item33_tbl);
}

TEST(EvidenceTables, ModelListsNameItemModels) {
  // Since 0 is a usable model number, a missing model has to be recognised by a null list pointer
  // and not by a zero entry.
  EXPECT_EQ(item0c_tbl, (ModelLoadList{0, 0xFFFFFFFF}));  // model 0 is a model
  EXPECT_EQ(item01_tbl[0], item0b_tbl[0]);
  EXPECT_EQ(CKEY3D_MODEL_TO_PATH_LIST[item2c_tbl[0]], "3D/04_Item/itm0034");
  EXPECT_EQ(CKEY3D_MODEL_TO_PATH_LIST[item1a_tbl[0]], "3D/04_Item/itm0008");
  EXPECT_EQ(CKEY3D_MODEL_TO_PATH_LIST[item33_tbl[0]], "3D/04_Item/itm003c");
}

// The twelve numbers are four rows of three: where the square's x, y and z axes go, then its
// centre. In item0f_hit[4] the y axis goes to z, so the square lies flat at height -24576 / 4096 =
// -6. The square reaches 3 units either way, so item04_hit[0] is 3 * 700 / 4096 = 0.513 wide on
// either side of x 0, and its height runs 3 * 685 / 4096 = 0.502 around 7208 / 4096 = 1.760.
// HitQuadCorner also turns the sign of z: 20090 / 4096 = 4.905 comes out as -4.905.
TEST(EvidenceTables, GivenAndComputedRows) {
  EXPECT_EQ(item04_hit[0], (MtxFx43{700, 0, 0, 0, 685, 0, 0, 0, 4096, 0, 7208, 20090}));
  EXPECT_EQ(item07_hit[0], (MtxFx43{-1648, 728, 64, 728, 2280, -99, 367, 136, -4215, 5493, 1519, 221}));
  EXPECT_EQ(item07_hit[1], (MtxFx43{-4733, 0, 86, 0, 2169, 0, -122, 0, -4185, -1482, -1205, -1660}));
  EXPECT_EQ(item06_hit[0], item07_hit[1]);
  EXPECT_EQ(item0b_hit[5], (MtxFx43{1880, 0, 0, 0, 2795, 0, 0, 0, 4096, 0, -10905, 4920}));
  EXPECT_EQ(item0f_hit[4], (MtxFx43{6554, 0, 0, 0, 0, 6554, 0, -6554, 0, 0, -24576, -1638}));
  EXPECT_EQ(item15_hit[1], (MtxFx43{2662, 0, 0, 0, 0, -901, 0, 3658, 0, -5734, 0, 0}));
  // item04 row 0: an upright box from x -0.513 to 0.513, y 1.258 to 2.262, at z -4.905.
  Vec3f lo = HitQuadCorner(item04_hit[0], 0), hi = HitQuadCorner(item04_hit[0], 1);
  // Corners 0 and 1 are diagonal opposites here, not neighbours: both x and y change between them.
  // That is why two corners are enough to describe an upright box.
  EXPECT_NEAR(lo.x, -0.513f, 0.001f);
  EXPECT_NEAR(hi.x, 0.513f, 0.001f);
  EXPECT_NEAR(lo.y, 1.258f, 0.001f);
  EXPECT_NEAR(hi.y, 2.262f, 0.001f);
  EXPECT_NEAR(lo.z, -4.905f, 0.001f);
}

// Exact comparison works for the quaternions because dividing these small integers by 4096, a
// power of two, loses nothing in a float. Background 30 ties two tables together: its bg_no 214 is
// the first entry of detail_ext1e and its pageNum 2 is that array's length, so the two have to be
// changed together.
TEST(EvidenceTables, DemonstrationTargetsAndDetailBackgrounds) {
  EXPECT_EQ(quad_tbl[0], (Vec3f{-3, -3, 0}));
  EXPECT_EQ(quad_tbl[3], (Vec3f{-3, 3, 0}));
  // (w, x, y, z) = (2904, 2890, 4, 19) is stored as (-x, -y, z, w) / 4096.
  EXPECT_EQ(item27_q_tbl[0], (Quaternion{-2890 / 4096.0f, -4 / 4096.0f, 19 / 4096.0f, 2904 / 4096.0f}));
  EXPECT_EQ(item03_q_tbl[1].w, -180 / 4096.0f);
  EXPECT_EQ(item01_p_tbl[1], (Vec3f{-2.0f, -10.7f, -13.2f}));
  EXPECT_EQ(item27_p_tbl[1], (Vec3f{3.4f, -0.1f, -10.0f}));
  ASSERT_EQ(Status_ext_bg_tbl.size(), 36u);
  EXPECT_EQ(StatusExtBg(30)->bg_no, 214);
  EXPECT_EQ(StatusExtBg(30)->pageNum, 2);
  EXPECT_EQ(StatusExtBg(30)->pParam, 1);
  EXPECT_EQ(detail_ext1e, (std::array<std::uint16_t, 2>{214, 215}));
  EXPECT_EQ(StatusExtBg(9)->pParam, 2);  // installs the extra-background hook
  EXPECT_EQ(StatusExtBg(11)->type, 1);
  EXPECT_EQ(StatusExtBg(35)->bg_no, 97);
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(StatusExtBg(36), nullptr);
  EXPECT_EQ(log.errors.size(), 1u);
}

// The body node of a stand-in evidence model: its box's bounds, from the model's glTF JSON.
struct Box {
  // Index 0 is x, 1 is y and 2 is z, in the mesh's own units.
  float lo[3], hi[3];
};

// Returns nothing when the model can't be read, its JSON does not parse or it has no node named
// body. Callers must test the result, as an unusable model is not reported here.
std::optional<Box> BodyBox(const plat::AssetPack& pack, const std::string& path) {
  auto glb = pack.Read(path, plat::AssetKind::Model);
  if (!glb || glb->size() < 20) return std::nullopt;
  std::uint32_t jsonLength = 0;
  // In a binary glTF file a 12-byte header comes first, then the JSON chunk's length at byte 12
  // and its type at byte 16, so the text starts at byte 20. Copying the four bytes avoids a
  // misaligned read, and takes the host to be little-endian like the format.
  std::memcpy(&jsonLength, glb->data() + 12, 4);
  if (20 + jsonLength > glb->size()) return std::nullopt;
  // The final false turns off exceptions, so malformed JSON yields a discarded value that the next
  // line can test.
  auto j = nlohmann::json::parse(glb->begin() + 20, glb->begin() + 20 + jsonLength, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  for (const auto& node : j["nodes"]) {
    if (node.value("name", "") != "body") continue;
    // The bounds read below are those of the untransformed mesh. A node that moves, scales or
    // turns it would make them wrong, so such a model is rejected and not measured falsely.
    if (node.contains("translation") || node.contains("scale") || node.contains("rotation")) return std::nullopt;
    // Follows node, mesh, first primitive and POSITION accessor. glTF stores the smallest and
    // largest vertex position on that accessor, so the vertices themselves need not be read.
    const auto& acc =
        j["accessors"][j["meshes"][node["mesh"].get<int>()]["primitives"][0]["attributes"]["POSITION"].get<int>()];
    Box b{};
    for (int k = 0; k < 3; ++k) b.lo[k] = acc["min"][k].get<float>(), b.hi[k] = acc["max"][k].get<float>();
    return b;
  }
  return std::nullopt;
}

// Stand-in boxes sit on the front face (mesh z -0.5) of the body of the stand-in model their
// slot loads, inside it, and none is hidden behind an earlier row of its table.
TEST(EvidenceTables, StandInBoxesLieOnTheStandInModelsBody) {
  const char* env = std::getenv("KX_BINARY_DIR");
  std::filesystem::path bin = env ? env : KX_TEST_BINARY_DIR;
  std::string error;
  auto pack = plat::AssetPack::Open(bin / "pack", &error);
  ASSERT_TRUE(pack) << "build the pack first (the asset_pack target): " << error;
  std::size_t standIns = 0;
  for (const NamedHitTable& t : kEvidenceHitTables) {
    // One hit table can serve slots with different model lists, and its boxes must fit the body in
    // all of them. The set drops repeats where the slots share the list as well.
    std::set<const ModelLoadList*> models;
    for (const auto& slot : kEvidenceSlots) {
      if (slot.hits.data() == t.rows.data()) models.insert(slot.model);
    }
    // A table used by no slot would pass unexamined, since the loop below would have no model to
    // run over.
    ASSERT_FALSE(models.empty()) << t.name << " serves no slot";
    for (const ModelLoadList* model : models) {
      const std::string path(CKEY3D_MODEL_TO_PATH_LIST[(*model)[0]]);
      auto box = BodyBox(*pack, path);
      ASSERT_TRUE(box) << path;
      for (std::size_t r = 0; r < t.rows.size(); ++r) {
        if (!IsEvidenceStandIn(t.name, r)) continue;
        standIns += model == *models.begin();
        for (std::size_t c = 0; c < 4; ++c) {
          Vec3f p = HitQuadCorner(t.rows[r], c);
          // The front face is the low z side, as HitQuadCorner gives negative depths: a stored
          // 2048 becomes -0.5. The x and y checks are strict, so a box touching the body's edge
          // fails.
          EXPECT_FLOAT_EQ(p.z, box->lo[2]) << t.name << " row " << r;
          EXPECT_GT(p.x, box->lo[0]) << t.name << " row " << r;
          EXPECT_LT(p.x, box->hi[0]) << t.name << " row " << r;
          EXPECT_GT(p.y, box->lo[1]) << t.name << " row " << r;
          EXPECT_LT(p.y, box->hi[1]) << t.name << " row " << r;
        }
        // Its centre lies in no earlier row's box, so a touch there reaches it.
        const Vec3f mid{t.rows[r]._30 / 4096.0f, t.rows[r]._31 / 4096.0f, 0};
        for (std::size_t e = 0; e < r; ++e) {
          Vec3f lo = HitQuadCorner(t.rows[e], 0), hi = HitQuadCorner(t.rows[e], 1);
          // min and max are needed because a row with a negative scale swaps its corners. Only
          // boxes at the same depth are compared.
          const bool inside = std::min(lo.x, hi.x) < mid.x && mid.x < std::max(lo.x, hi.x) &&
                              std::min(lo.y, hi.y) < mid.y && mid.y < std::max(lo.y, hi.y) &&
                              HitQuadCorner(t.rows[e], 0).z == HitQuadCorner(t.rows[r], 0).z;
          EXPECT_FALSE(inside) << t.name << " row " << r << " is behind row " << e;
        }
      }
    }
  }
  EXPECT_EQ(standIns, kEvidenceStandInRows.size());
  // The 7 left out match the number of rows asserted by value in GivenAndComputedRows.
  EXPECT_EQ(kEvidenceStandInRows.size(), 130u - 7u);  // all but the given and computed rows
}

}  // namespace
}  // namespace kx::tables
