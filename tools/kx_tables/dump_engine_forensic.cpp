// Footprint, fingerprint, luminol and chronicle tables.
#include "tables/engine/forensic_tables.h"
#include "tools/kx_tables/dump_record_fields.h"

namespace kx::tools {

namespace {}  // namespace

// Tables are grouped by game: footprint, fingerprint, luminol, then chronicle. RecordDump serves
// the four single fingerprints and denno_tbl, and TableDump serves the rest. Each entry gives its
// table twice, as the template argument that is read and as the text that is printed; the compiler
// does not compare the two, so a copied line needs both changed. Take care with messTbl and
// mesTbl, which differ by one letter: the first holds the footprint closing messages and the
// second the luminol ones.
std::vector<DumpTable> EngineForensicDumpTables() {
  using namespace kx::tables;
  // The numbers in the luminol names do not all count alike. The mg_chk_lumi tables carry the game
  // id itself, so mg_chk_lumi04 belongs to game 4, but the bgstamp tables start at game 1, so
  // bgstamp3 is the one for game 4. The tutorial has no reaction images, which accounts for the
  // shift. The folder_tbl index after the age is 2 x folder + variant: folder 3, variant 1 is
  // entry 7. End markers differ too: 255 closes event_chk_tbl, frame -1 closes a spray effect.
  return {
      TableDump<infoTbl>("infoTbl", "footprint games by game id"),
      TableDump<beakerPos>("beakerPos", "footprint: beaker stop x and cell y by game id"),
      TableDump<drierPos>("drierPos", "footprint: drier stop x and y by game id"),
      TableDump<messTbl>("messTbl", "footprint: closing message by game id"),
      TableDump<sekkoumask>("sekkoumask", "footprint: plaster-pour patterns by pattern index"),
      TableDump<DryColorPattern>("DryColorPattern", "footprint: colours of the dry step"),
      RecordDump<finger_00_tbl>("finger_00_tbl", "fingerprint 0"),
      RecordDump<finger_01_tbl>("finger_01_tbl", "fingerprint 1"),
      RecordDump<finger_02_tbl>("finger_02_tbl", "fingerprint 2"),
      RecordDump<finger_03_tbl>("finger_03_tbl", "fingerprint 3"),
      TableDump<fingerTbl>("fingerTbl", "fingerprint rows by finger id or game id"),
      TableDump<lpPowderFunc2>("lpPowderFunc2", "powder amount functions by block pattern value, by name"),
      TableDump<lumi_dmy_tbl>("lumi_dmy_tbl", "luminol: no pictures"),
      TableDump<lumi_01_tbl>("lumi_01_tbl", "luminol game 1: pictures after the discovery"),
      TableDump<lumi_04_tbl>("lumi_04_tbl", "luminol game 4: pictures after the discovery"),
      TableDump<lumi_info>("lumi_info", "luminol: pictures after the discovery by game id"),
      TableDump<lumibgTbl>("lumibgTbl", "luminol: lower background by game id"),
      TableDump<mg_chk_lumi00>("mg_chk_lumi00", "luminol game 0: reaction areas"),
      TableDump<mg_chk_lumi01>("mg_chk_lumi01", "luminol game 1: reaction areas"),
      TableDump<mg_chk_lumi02>("mg_chk_lumi02", "luminol game 2: reaction areas"),
      TableDump<mg_chk_lumi03>("mg_chk_lumi03", "luminol game 3: reaction areas"),
      TableDump<mg_chk_lumi04>("mg_chk_lumi04", "luminol game 4: reaction areas"),
      TableDump<Chk_inf_lumi>("Chk_inf_lumi", "luminol: reaction areas by game id"),
      TableDump<bgstamp0>("bgstamp0", "luminol game 1: reaction images"),
      TableDump<bgstamp1>("bgstamp1", "luminol game 2: reaction images"),
      TableDump<bgstamp2>("bgstamp2", "luminol game 3: reaction images"),
      TableDump<bgstamp3>("bgstamp3", "luminol game 4: reaction images"),
      TableDump<bgStampTbl>("bgStampTbl", "luminol: reaction images by game id (none for the tutorial)"),
      TableDump<mesTbl>("mesTbl", "luminol: closing message by game id"),
      TableDump<lumi_eff_0_tbl>("lumi_eff_0_tbl", "luminol spray effect; frame -1 ends it"),
      TableDump<lumi_eff_1_tbl>("lumi_eff_1_tbl", "luminol spray effect of game 4"),
      TableDump<win_param_past>("win_param_past", "chronicle: panels of the past window"),
      TableDump<win_param_now>("win_param_now", "chronicle: panels of the present window"),
      TableDump<win_param_tbl>("win_param_tbl", "chronicle window panels by age (0 past, 1 present)"),
      TableDump<win_param_dai3>("win_param_dai3", "chronicle: the third view's panel"),
      TableDump<win_param_demo>("win_param_demo", "chronicle: the start demonstration's panel"),
      TableDump<win_param_judgment>("win_param_judgment", "judgment screen panels"),
      TableDump<verir_tex_name_tbl>("verir_tex_name_tbl", "chronicle texture names; element 9 is empty"),
      TableDump<folder_tbl>("folder_tbl", "folder backgrounds by age, then 2 x folder + variant"),
      TableDump<event_chk_tbl>("event_chk_tbl", "chronicle events: rows {flag, condition, event, param}, then 255"),
      TableDump<verir_op_data>("verir_op_data", "chronicle opening demos: {texture slot, first message, next message}"),
      RecordDump<denno_tbl>("denno_tbl", "model of the chronicle views and the judgment screen"),
  };
}

}  // namespace kx::tools
