#include "tables/engine/minigame_tables.h"

#include "tables/display/lookup.h"

namespace kx::tables {

const MINUKU_CHAR_TBL* MinukuChar(std::size_t charId) { return CheckedRow("minukuCharTbl", minukuCharTbl, charId); }
const M_PLSEQ_TBL* PlSeq(std::size_t charId) { return CheckedRow("plseqTbl", plseqTbl, charId); }
const MARKER_TBL* ScrMax(std::size_t charId) { return CheckedRow("scrMaxTbl", scrMaxTbl, charId); }
const KUSE_HIT_TBL* MinukuPoint(std::size_t ansId) { return CheckedRow("minukuPointTbl", minukuPointTbl, ansId); }
std::optional<std::uint16_t> KuseSeq(std::size_t ansId) { return CheckedValue("kuseSeqTbl", kuseSeqTbl, ansId); }
std::optional<std::uint16_t> EyeSeq(std::size_t ansId) { return CheckedValue("eyeSeqTbl", eyeSeqTbl, ansId); }
const MINUKU_MES_TBL* MinukuMes(std::size_t ansId) { return CheckedRow("MinukuMesTbl", MinukuMesTbl, ansId); }

std::optional<std::size_t> FindMinukuInfo(bool demonstration, std::uint8_t messNo, std::uint8_t page,
                                          std::uint8_t scenario) {
  // Returns before the search, so the other three arguments have no effect here.
  if (demonstration) return 0;
  for (std::size_t r = 0; r < minukuInfoTbl.size(); ++r) {
    const MINUKU_INFO& row = minukuInfoTbl[r];
    // All three keys must match, so rows sharing a message number are still told apart by page or
    // scenario. A later row with the same three keys is never returned.
    if (row.mess_no == messNo && row.houteipage == page && row.scenario == scenario) return r;
  }
  // No index ran past the table here: the log gets the message number that found no match, beside
  // the row count.
  LogOutOfRange("minukuInfoTbl", messNo, minukuInfoTbl.size());
  return std::nullopt;
}

std::optional<std::span<const std::uint32_t>> MixerBgm(std::size_t recording) {
  return CheckedValue("mixerBgmNo", mixerBgmNo, recording);
}
std::optional<std::uint16_t> MixerGuideObj(std::size_t playType) {
  return CheckedValue("mixerGuideObj", mixerGuideObj, playType);
}

const SAIGEN_INFO* SaigenInfo(std::size_t n) { return CheckedRow("saigeninfoTbl", saigeninfoTbl, n); }
const SAIGEN_MODEL* SaigenTouch(std::size_t n) { return CheckedRow("saigen_touch", saigen_touch, n); }
const SAIGEN_MES_TBL* SaigenMes(std::size_t n) { return CheckedRow("SaigenMesTbl", SaigenMesTbl, n); }

std::optional<std::int16_t> InputInfoPos(std::size_t place) {
  return CheckedValue("INPUT_INFO_POS_TBL", INPUT_INFO_POS_TBL, place);
}
std::optional<std::int16_t> InputAnsPos(std::size_t place) {
  return CheckedValue("INPUT_ANS_POS_TBL", INPUT_ANS_POS_TBL, place);
}

std::optional<MovieChapter> MovieChapterAt(std::size_t chapter) {
  // Only the frame table is bounds-checked; the three reads below rely on the other tables being
  // at least as long.
  auto top = CheckedValue("swMovieFrameTop", swMovieFrameTop, chapter);
  if (!top) return std::nullopt;
  return MovieChapter{*top, swMovieChapterNo[chapter], swMovieBgmNo[chapter], swMovieMesNo[chapter]};
}

const SCAN_INFO* ScanInfo(std::size_t gameId) { return CheckedRow("scantbl", scantbl, gameId); }
const X1000_INFO* ScanBands(std::size_t gameId) { return CheckedRow("infotbl", infotbl, gameId); }
std::optional<std::uint32_t> ScanDispCell(std::size_t gameId) {
  return CheckedValue("dispcellTbl", dispcellTbl, gameId);
}
std::optional<std::uint32_t> ScanCloseMessage(std::size_t element) {
  return CheckedValue("messTbl_x1000", messTbl_x1000, element);
}

bool IsMinigameStandIn(std::string_view table, std::size_t row) {
  // Linear search on table name and row together. The name must match the list's spelling exactly,
  // and an unknown name gives false just as an unlisted row does.
  for (const auto& s : kMinigameStandInRows) {
    if (s.table == table && s.row == row) return true;
  }
  return false;
}

}  // namespace kx::tables
