// The stand-in scripts as the pack assembles them, checked against the tables a route reads:
// every line fits the window, every message a script or a route names is in its block, and
// every present a cross-examination waits for can be made from the court record the scenario
// has by then; every choice a script asks names the plates it shows, and those plates and the
// stand-in episode's move plates are lettered. And the pack build refuses a script with a line
// the window would cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "script/toolchain/mes_assembler.h"
#include "script/toolchain/mes_disassembler.h"
#include "tables/generated/engine_investigation_data.h"
#include "tables/generated/engine_trial_data.h"
#include "tables/generated/texture3d_paths_data.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_dirs.h"

namespace {

namespace fs = std::filesystem;

fs::path Sources() { return fs::path(KX_TEST_SOURCE_DIR) / "assets/src"; }

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Assembled {
  std::vector<std::string> warnings;
  // Block name ("trial 3 0") -> its messages, each the disassembly's lines.
  std::map<std::string, std::vector<std::vector<std::string>>> blocks;
};

Assembled AssembleStandIns() {
  kx::script::MesAssembler assembler;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(Sources() / "messages"))
    if (e.path().extension() == ".mes") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) assembler.AddSource(f.filename().string(), Read(f));
  Assembled out;
  std::istringstream text(kx::script::Disassemble(assembler.Build()));
  out.warnings = assembler.Warnings();
  std::vector<std::vector<std::string>>* block = nullptr;
  for (std::string line; std::getline(text, line);) {
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    if (line.rfind("block ", 0) == 0) block = &out.blocks[line.substr(6)];
    else if (line == "message" && block != nullptr) block->emplace_back();
    else if (block != nullptr && !block->empty()) block->back().push_back(line.substr(line.find_first_not_of(' ')));
  }
  return out;
}

const Assembled& Pack() {
  static const Assembled a = AssembleStandIns();
  return a;
}

std::vector<long> Args(const std::string& line) {
  std::istringstream in(line);
  std::string op;
  in >> op;
  std::vector<long> v;
  for (std::string w; in >> w;) v.push_back(std::strtol(w.c_str(), nullptr, 0));
  return v;
}

bool Has(const std::vector<std::string>& message, const std::string& op) {
  return std::any_of(message.begin(), message.end(), [&](const auto& l) { return l.rfind(op + " ", 0) == 0 || l == op; });
}

TEST(StandInScripts, EveryLineFitsTheWindow) {
  for (const auto& w : Pack().warnings) ADD_FAILURE() << w;
}

// The opcodes whose arguments name a message of the block, and which of their arguments do.
TEST(StandInScripts, EveryMessageAScriptNamesIsInItsBlock) {
  const std::map<std::string, std::vector<int>> naming = {
      {"SET_NEXT", {0}},   {"TUKKOMI", {0}},        {"STORE_NO", {1}},     {"FLAG_BRANCH", {2, 3}},
      {"NEW_PAGE_NEXT", {0}}, {"PAGE_WAIT_JUMP", {0}}, {"BK_END_MESS", {0}},
  };
  for (const auto& [name, messages] : Pack().blocks) {
    if (name == "system") continue;  // numbered from 0: every number below 128 is there
    for (std::size_t i = 0; i < messages.size(); ++i)
      for (const auto& line : messages[i]) {
        auto it = naming.find(line.substr(0, line.find(' ')));
        if (it == naming.end()) continue;
        const auto args = Args(line);
        for (int a : it->second) {
          if (a >= static_cast<int>(args.size()) || args[a] < 128) continue;
          EXPECT_LT(args[a] - 128, static_cast<long>(messages.size()))
              << "block " << name << " message " << 128 + i << ": " << line << " names a message it lacks";
        }
      }
  }
}

// The messages the trial part starts by itself: the opening's first, and the last scenario's
// two others.
TEST(StandInScripts, TheTrialsOpeningMessagesAreThere) {
  const auto& blocks = Pack().blocks;
  for (const auto& [name, messages] : blocks)
    if (name.rfind("opening ", 0) == 0) {
      EXPECT_FALSE(messages.empty()) << name;
    }
  auto last = blocks.find("opening 19");
  ASSERT_NE(last, blocks.end());
  EXPECT_GE(last->second.size(), 3u) << "the last scenario's trial opens at 129 or 130";
}

// A contradiction rule of a statement the stand-in scripts hold: its reply is in the block, and
// its entry is in the scenario's opening court record or added before the statement.
TEST(StandInScripts, EveryPresentAStatementWaitsForCanBeMade) {
  const auto& blocks = Pack().blocks;
  int statements = 0;
  for (std::size_t s = 0; s < kx::tables::Mujyun_ck_data_tbl.size(); ++s) {
    std::set<unsigned> record;
    const auto list = kx::tables::kNoteInitLists[s].rows;
    auto evidence = std::find(list.begin(), list.end(), 254);
    for (auto it = evidence == list.end() ? list.end() : evidence + 1; it != list.end() && *it != 255; ++it)
      record.insert(*it);
    for (const auto& rule : kx::tables::Mujyun_ck_data_tbl[s]) {
      if (rule.keyhole == 0xFFFF || rule.houtei_page == 0 || rule.houtei_page == 0xFFFF) continue;
      auto b = blocks.find("trial " + std::to_string(s) + " " + std::to_string(rule.houtei_page - 1));
      if (b == blocks.end()) continue;
      const auto& messages = b->second;
      const std::size_t at = rule.keyhole - 128u;
      if (at >= messages.size() || !Has(messages[at], "TUKKOMI")) continue;  // no such statement here
      ++statements;
      std::set<unsigned> held = record;
      for (std::size_t i = 0; i < at; ++i)
        for (const auto& line : messages[i])
          if (line.rfind("NOTE_ADD ", 0) == 0) held.insert(static_cast<unsigned>(Args(line)[0] & 0xFF));
      EXPECT_TRUE(held.count(rule.key)) << "scenario " << s << ": entry " << rule.key << " for statement "
                                        << rule.keyhole << " is not in the court record";
      EXPECT_LT(rule.jump - 128u, messages.size()) << "scenario " << s << ": reply " << rule.jump << " is missing";
    }
  }
  EXPECT_GT(statements, 0) << "no statement of the stand-in scripts has a rule";
}

// The textures the pack letters with what they stand for, by path (assets/src/textures3d/labels.txt).
std::set<std::string> LabelledTextures() {
  std::set<std::string> out;
  std::istringstream in(Read(Sources() / "textures3d/labels.txt"));
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') out.insert(line.substr(0, line.find(' ')));
  return out;
}

// A choice without its plates draws panels with no texture; a plate without a label shows its key.
TEST(StandInScripts, EveryChoiceNamesItsPlatesAndTheyAreLettered) {
  const auto labelled = LabelledTextures();
  int choices = 0;
  for (const auto& [name, messages] : Pack().blocks)
    for (std::size_t i = 0; i < messages.size(); ++i) {
      if (!Has(messages[i], "CHOICE_OPEN")) continue;
      ++choices;
      const auto plates = std::find_if(messages[i].begin(), messages[i].end(),
                                       [](const std::string& l) { return l.rfind("CHOICE_PLATES ", 0) == 0; });
      ASSERT_NE(plates, messages[i].end()) << "block " << name << " message " << 128 + i << ": a choice without plates";
      for (long plate : Args(*plates)) {
        if (plate == 0xFFFF) continue;
        ASSERT_LT(plate, static_cast<long>(kx::tables::SelectTextureTbl.size()));
        const std::string path(kx::tables::CKEY3D_TEX_TO_PATH_LIST[kx::tables::SelectTextureTbl[plate]]);
        EXPECT_TRUE(labelled.count(path)) << "block " << name << " message " << 128 + i << ": plate " << plate << " ("
                                          << path << ") is not lettered";
      }
    }
  EXPECT_GT(choices, 0);
}

// Every room of the stand-in episode's investigation the hall leads to, and on from there: each
// way out's name plate is lettered with the place.
TEST(StandInScripts, TheStandInEpisodesMovePlatesAreLettered) {
  const auto labelled = LabelledTextures();
  const auto& rooms = kx::tables::Sce1_0_map_init_data;
  std::set<unsigned> seen{3};  // the opening leads into the hall
  std::vector<unsigned> todo{3};
  while (!todo.empty()) {
    const unsigned room = todo.back();
    todo.pop_back();
    for (std::size_t slot = 0; slot < 4; ++slot) {
      const unsigned to = rooms[room].move[slot];
      if (to == 255) continue;
      const std::string path(kx::tables::CKEY3D_TEX_TO_PATH_LIST[kx::tables::CKEY3D_TEX_BA0000 + rooms[room].tex[slot]]);
      EXPECT_TRUE(labelled.count(path)) << "room " << room << "'s way to room " << to << " (" << path << ")";
      if (seen.insert(to).second) todo.push_back(to);
    }
  }
  EXPECT_GE(seen.size(), 4u) << "the hall, the office, the corridor and the side room";
}

// A line too long for the window, planted in a copy of the sources: the pack is not made, and
// the warning names the line.
TEST(StandInScripts, ThePackBuildFailsOnALineTheWindowCuts) {
  kxtest::TempDir dir;
  fs::copy(Sources(), dir / "src", fs::copy_options::recursive);
  std::ofstream(dir / "src/messages/trial_3.mes", std::ios::app)
      << "\nmessage planted\n  \"This line is longer than the window shows.\"\n  PAGE_WAIT\n  END\n";
  const std::string gen = std::string(KX_TEST_BINARY_DIR) + "/assets/kx_assetgen";
  const auto [rc, out] = kxtest::RunTool(gen + " --out " + (dir / "pack").string() + " --src " + (dir / "src").string());
  EXPECT_EQ(rc, 1) << out;
  EXPECT_NE(out.find("trial_3.mes:"), std::string::npos) << out;
  EXPECT_NE(out.find("warning: a text line of more than 32 glyphs"), std::string::npos) << out;
}

}  // namespace
