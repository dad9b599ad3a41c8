#pragma once
// The talk-topic window: the person's topics turn in as up to four plates, heard ones with a
// check mark and locked ones with a lock; choosing one plays its conversation in the talk
// window and the list comes back. While a lock guards a topic the talisman hangs above the
// list, and touching it starts the lock.
#include <cstdint>

#include "engine/sub_window_wk.h"
#include "engine/tantei_wk.h"

class Korvex;

namespace kx::subwindow {

// Steps of the window, by its level's Rno_1.
inline constexpr std::uint8_t SW_TALK_INIT = 0, SW_TALK_APPEAR = 1, SW_TALK_MAIN = 2, SW_TALK_DECIDE = 3,
                              SW_TALK_LEAVE = 4, SW_TALK_BACK = 5, SW_TALK_RETURN = 6, SW_TALK_TO_STATUS = 7,
                              SW_TALK_SLOCK = 8;
inline constexpr std::uint16_t SW_TALK_NO_FLAG = 0xFFFF;
inline constexpr std::uint8_t SW_BAR_REQ_TALK = 58, SW_BAR_REQ_TALK_TALISMAN = 98;

void sw_talk(Korvex& k, kx::engine::SUB_WINDOW_WK& sw);
// The record of the person here: the first row for this room and person that is switched on,
// else the end row; a table without an end row gives an empty record (logged).
const kx::engine::TALK_DATA& FindTalkData(Korvex& k);
// Loads the topics' title pictures; the number of topics.
int loadTopicTexture(Korvex& k, const kx::engine::TALK_DATA& talk);
// 1 when one of the first sel_num topics is locked by an active lock of the person here
// (slock_no becomes that lock).
int checkSlock(Korvex& k, const kx::engine::TALK_DATA& talk, int sel_num);
// 1 when the topic with that message is locked.
int chkSlockSelect(const Korvex& k, std::uint16_t mesId);
void talismanLoad(Korvex& k, const kx::engine::TALK_DATA& talk, int sel_num);
void talismanFinish(Korvex& k);
// The mark beside topic i: a lock while a lock guards it, else a check mark once heard; only
// while the list waits for a choice.
enum class TopicMark { None, Check, Lock, BlackLock };
TopicMark TopicMarkOf(Korvex& k, const kx::engine::ROUTINE& level, const kx::engine::TALK_DATA& talk, int i);
// The rows' shift down: 8 with four topics and a lock.
int TalkOffsetY(Korvex& k, const kx::engine::TALK_DATA& talk, int count);

}  // namespace kx::subwindow
