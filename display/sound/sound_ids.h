#pragma once
// Sound numbers and status values shared by the sound service and the engine's requests.
#include <cstdint>

// Effect ids 0..206 (0 is the silent clip), music ids below 96.
inline constexpr uint32_t SE_REGIST_NUM = 207;
inline constexpr uint32_t BGM_REGIST_NUM = 96;

// Effects and music the engine names by role.
inline constexpr uint32_t SE_MUON = 0;
inline constexpr uint32_t SE_CURSOL = 1;
inline constexpr uint32_t SE_DECIDE = 2;
inline constexpr uint32_t SE_CANCEL = 3;
inline constexpr uint32_t SE_ENTER = 6;
inline constexpr uint32_t SE_NOTE_OPEN = 8;
inline constexpr uint32_t BGM_MUON = 0;
inline constexpr uint32_t BGM_JIMUSYO = 16;
inline constexpr uint32_t BGM_MIHARU = 16;
inline constexpr uint32_t BGM_RYUUTISYO = 17;
inline constexpr uint32_t BGM_RYUTISYO = 17;
inline constexpr uint32_t BGM_SAGIRI = 19;
inline constexpr uint32_t BGM_KUROGANETUNE = 20;
inline constexpr uint32_t BGM_TSUKIKAGE = 22;
inline constexpr uint32_t BGM_KANROKU_SCE3_3 = 25;
inline constexpr uint32_t BGM_DOKUBOU = 27;
inline constexpr uint32_t BGM_TUISOU_2 = 29;
inline constexpr uint32_t BGM_SOUSA = 32;
inline constexpr uint32_t BGM_SOUSA_1 = 32;
inline constexpr uint32_t BGM_SOUSA2 = 33;
inline constexpr uint32_t BGM_HIKAESITU = 38;
inline constexpr uint32_t BGM_VUREV = 41;
inline constexpr uint32_t BGM_KANROKU = 41;
inline constexpr uint32_t BGM_RUMIERA = 44;
inline constexpr uint32_t BGM_OKUGAI = 56;
inline constexpr uint32_t BGM_RYUTISYO_SCE3_3 = 57;

// The service's music status (SoundControl::GetStatusBGM).
inline constexpr uint32_t SOUND_STATUS_STOPPED = 0;
inline constexpr uint32_t SOUND_STATUS_PLAYING = 1;
inline constexpr uint32_t SOUND_STATUS_FADEIN = 2;
inline constexpr uint32_t SOUND_STATUS_FADEOUT = 4;      // never set; tested by the per-frame check
inline constexpr uint32_t SOUND_STATUS_VOLUME_MOVE = 8;  // never set
inline constexpr uint32_t SOUND_STATUS_PAUSING = 0x20;   // never set
inline constexpr uint32_t SOUND_STATUS_PAUSEED = 0x40;
inline constexpr uint32_t SOUND_STATUS_PAUSE_END = 0x80;
inline constexpr uint32_t SOUND_STATUS_NUM = 9;

// The handheld-style status byte the engine keeps in GLOBAL_WK.sound_status.
inline constexpr uint8_t SNDST_STOP = 1;
inline constexpr uint8_t SNDST_PAUSE = 2;
inline constexpr uint8_t SNDST_PLAY = 4;
inline constexpr uint8_t SNDST_FADEIN = 8;
inline constexpr uint8_t SNDST_FADEOUT = 16;

// Effect banks: accepted by the requests and ignored, clips load on demand.
inline constexpr uint32_t SOUND_SE_BANKID_COMMON = 0;
inline constexpr uint32_t SOUND_SE_BANKID_COURT = 1;
inline constexpr uint32_t SOUND_SE_BANKID_0 = 2;
inline constexpr uint32_t SOUND_SE_BANKID_1 = 3;
inline constexpr uint32_t SOUND_SE_BANKID_2 = 4;
inline constexpr uint32_t SOUND_SE_BANKID_3 = 5;
inline constexpr uint32_t SOUND_SE_BANKID_MAX = 6;

// Word 0 of GLOBAL_WK.Status_flag: a mixer game is running.
inline constexpr uint32_t STSF_MIXER_MOVE = 1u << 27;
