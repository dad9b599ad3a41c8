// Model-load lists, the slot table, icon rectangles, the default viewport and the panel rows.
#include "tables/engine/model_tables.h"
#include "tools/kx_tables/dump_engine_helpers.h"

namespace kx::tools {


// The lists and ModelLoadTbl are dumped side by side because they describe the same links from
// both ends: list to slot, then slot to list.
std::vector<DumpTable> EngineModelDumpTables() {
  using namespace kx::tables;
  return {
      {"model_load_lists", "the model-load list fields: {model id, 0xFFFFFFFF}", [] { return kModelLoadLists.size(); },
       [](std::size_t i) {
         const auto& l = kModelLoadLists[i];
         // Finds the slot by comparing addresses, so a different list with the same model id does
         // not match. If a list sits in several slots the lowest is reported. The search ends only
         // on a match, so each list in kModelLoadLists has to be present in ModelLoadTbl.
         std::size_t slot = 0;
         while (ModelLoadTbl[slot] != l.list) ++slot;
         return Row{{"row", i}, {"field", l.field}, {"model_id", (*l.list)[0]}, {"end", (*l.list)[1]}, {"slot", slot}};
       }},
      {"ModelLoadTbl", "model slot -> model-load list {model id, 0xFFFFFFFF} (null slots empty)",
       [] { return ModelLoadTbl.size(); },
       [](std::size_t i) {
         // A null slot still gets a row, with JSON nulls, so that the row number stays equal to
         // the slot number.
         const ModelLoadList* l = ModelLoadTbl[i];
         return Row{{"row", i},
                    {"model_id", l ? nlohmann::ordered_json((*l)[0]) : nlohmann::ordered_json(nullptr)},
                    {"end", l ? nlohmann::ordered_json((*l)[1]) : nlohmann::ordered_json(nullptr)}};
       }},
      RectDump<item_vtx_list>("item_vtx_list", "court-record list icon rectangles (quartered)"),
      {"DEFAULT_CAMERA_VP", "the 3D viewport of polygons drawn in 3D", [] { return std::size_t{1}; },
       [](std::size_t i) {
         return Row{{"row", i}, {"x", DEFAULT_CAMERA_VP.x}, {"y", DEFAULT_CAMERA_VP.y}, {"width", DEFAULT_CAMERA_VP.width},
                    {"height", DEFAULT_CAMERA_VP.height}};
       }},
      {"tp_poly_info_tbl", "touch-panel polygon rows by number (stand_in: numbers made for the stand-in pack)",
       [] { return tp_poly_info_tbl.size(); },
       [](std::size_t i) {
         // The last two columns come from kTpPolyOrigins, joined by index, so a row added to one
         // array needs its partner at the same position in the other.
         const auto& r = tp_poly_info_tbl[i];
         return Row{{"row", i},           {"name", r.name},       {"u", r.u},
                    {"v", r.v},           {"w", r.w},             {"h", r.h},
                    {"ofx", r.ofx},       {"ofy", r.ofy},         {"ofz", r.ofz},
                    {"alpha", r.alpha},   {"polygonId", r.polygonId}, {"tiling", r.tiling},
                    {"IsHD", r.IsHD},     {"stand_in", kTpPolyOrigins[i].standIn},
                    {"sized_by", kTpPolyOrigins[i].sizedBy}};
       }},
      {"panel_textures", "stand-in size of each panel texture name", [] { return kPanelTextures.size(); },
       [](std::size_t i) {
         // A texture without a key gives a JSON null.
         const auto& t = kPanelTextures[i];
         return Row{{"row", i}, {"name", t.name}, {"width", t.width}, {"height", t.height},
                    {"texture_key", t.textureKey ? nlohmann::ordered_json(*t.textureKey) : nlohmann::ordered_json(nullptr)}};
       }},
  };
}

}  // namespace kx::tools
