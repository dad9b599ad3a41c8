// A demo's scene object references its sound table and records by number: the save writes
// the number, and read back the sound table is found again while a demo record, which no save
// holds, is none.
#include <gtest/gtest.h>

#include <span>

#include "display/cell/obj_work.h"
#include "engine/opening_demo_records.h"
#include "engine/save/serial_reader.h"
#include "engine/save/serial_writer.h"
#include "tables/generated/engine_demo_data.h"

namespace {

namespace t = kx::tables;
using kx::engine::DemoRecord;
using kx::nitro::OBJ_WORK;

TEST(DemoRecordRefs, ASavedReferenceComesBackAsItsNumber) {
  kx::engine::OPDEMO_WHEEL_WK wheel;
  struct Case {
    const char* what;
    kx::nitro::ObjRef ref;
    std::span<const t::OPDEMO_SNDFADETBL> table;  // found again after the read
  };
  for (const Case& c : {Case{"second table", kx::engine::DemoSoundTableRef(2), t::OpDemo2SndTbl},
                        Case{"third table", kx::engine::DemoSoundTableRef(3), t::OpDemo3SndTbl},
                        Case{"fourth table", kx::engine::DemoSoundTableRef(4), t::OpDemo4SndTbl},
                        Case{"the wheel", kx::engine::DemoRef(&wheel, DemoRecord::Wheel, 2), {}}}) {
    SCOPED_TRACE(c.what);
    OBJ_WORK w;
    w.pTgt = c.ref;
    ASSERT_NE(w.pTgt.Number(), nullptr);
    std::unique_ptr<OBJ_WORK> back;
    ASSERT_NO_THROW(back = kx::serial::Deserialize<OBJ_WORK>(kx::serial::Serialize(w)));
    ASSERT_NE(back->pTgt.Number(), nullptr);
    EXPECT_EQ(*back->pTgt.Number(), *c.ref.Number());
    const auto rows = kx::engine::DemoSoundTable(back->pTgt, static_cast<std::uint32_t>(c.table.size()));
    EXPECT_EQ(rows.data(), c.table.data());
    EXPECT_EQ(rows.size(), c.table.size());
    EXPECT_EQ(back->pTgt.Get<kx::engine::OPDEMO_WHEEL_WK>(), nullptr) << "no record stands behind a read number";
    // Saved again, it keeps its number.
    EXPECT_EQ(kx::serial::Serialize(*back), kx::serial::Serialize(w));
  }
}

// A damaged save may hold any number and any row count.
TEST(DemoRecordRefs, ADamagedNumberOrCountReadsNoRowPastTheTable) {
  kx::engine::OPDEMO_NOISE_WK noise;
  EXPECT_TRUE(kx::engine::DemoSoundTable(kx::engine::DemoRef(&noise, DemoRecord::Noise, 2), 5).empty());
  kx::nitro::ObjRecordNo stray{static_cast<std::uint16_t>(DemoRecord::SoundTable), 9};
  EXPECT_TRUE(kx::engine::DemoSoundTable(kx::nitro::ObjRef(&stray), 5).empty());
  kx::nitro::ObjRecordNo third{static_cast<std::uint16_t>(DemoRecord::SoundTable), 3};
  EXPECT_EQ(kx::engine::DemoSoundTable(kx::nitro::ObjRef(&third), 4000).size(), t::OpDemo3SndTbl.size());
  EXPECT_EQ(kx::engine::DemoSoundTableRef(9).Number(), nullptr) << "demo 9 has no table to name";
}

}  // namespace
