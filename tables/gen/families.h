#pragma once
// The table families the generator knows, in the order they run: a family may check its
// references into the tables of the families before it.
#include <vector>

#include "tables/gen/gen_context.h"

namespace kx::tablegen {

struct TableFamily {
  const char* name;
  void (*generate)(GenContext& ctx);
};

void GenerateCellKeys(GenContext& ctx);   // cell keys and the parts table
void GenerateCellProxies(GenContext& ctx);
void GenerateCellSequences(GenContext& ctx);
void GenerateCellObjects(GenContext& ctx);
void GeneratePictureKeys(GenContext& ctx);  // BGD, CHR and SCN keys, bg_tbl and UpcutDataTbl
void GenerateSpriteKeys(GenContext& ctx);
void GeneratePaths3d(GenContext& ctx);  // texture and model path lists
void GenerateMovies(GenContext& ctx);
void GenerateEngineModels(GenContext& ctx);     // model-load lists, panel rows and textures
void GenerateEngineDisplay(GenContext& ctx);    // patterns, sprites, presets, fingerprint checks
void GenerateEngineSubwindow(GenContext& ctx);  // sub-window layouts
void GenerateEngineCinema(GenContext& ctx);     // films, split films, callback tables
void GenerateEngineDemo(GenContext& ctx);       // ending, evidence-demo and opening-demo tables
void GenerateEngineEvidence(GenContext& ctx);   // court-record 3D evidence tables
void GenerateEngineForensic(GenContext& ctx);   // footprint, fingerprint, luminol, chronicle
void GenerateEngineMinigame(GenContext& ctx);   // perceive, mixer, reconstruction, strongbox, scanner
void GenerateEngineObject(GenContext& ctx);     // the engine object's court-record rows and small lists
void GenerateEngineTrial(GenContext& ctx);      // contradiction, show and verdict tables
void GenerateEngineInvestigation(GenContext& ctx);  // room, inspect and talk tables, start lists

inline const std::vector<TableFamily>& Families() {
  static const std::vector<TableFamily> families = {
      {"cell keys and parts", GenerateCellKeys},
      {"cell proxies", GenerateCellProxies},
      {"cell sequences", GenerateCellSequences},
      {"cell objects", GenerateCellObjects},
      {"picture keys", GeneratePictureKeys},
      {"sprite keys", GenerateSpriteKeys},
      {"3D paths", GeneratePaths3d},
      {"movies", GenerateMovies},
      {"engine models and panels", GenerateEngineModels},
      {"engine display tables", GenerateEngineDisplay},
      {"engine sub-window tables", GenerateEngineSubwindow},
      {"engine cinema tables", GenerateEngineCinema},
      {"engine demo tables", GenerateEngineDemo},
      {"engine evidence tables", GenerateEngineEvidence},
      {"engine forensic tables", GenerateEngineForensic},
      {"engine mini-game tables", GenerateEngineMinigame},
      {"engine object tables", GenerateEngineObject},
      {"engine trial tables", GenerateEngineTrial},
      {"engine investigation tables", GenerateEngineInvestigation},
  };
  return families;
}

}  // namespace kx::tablegen
