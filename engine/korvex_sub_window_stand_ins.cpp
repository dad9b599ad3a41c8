// The sub-windows not built yet: each idles on its slot until its own file replaces it.
#include "engine/korvex.h"

void Korvex::sw_idle(SUB_WINDOW_WK&) {}
void Korvex::sw_title(SUB_WINDOW_WK&) {}
void Korvex::sw_houtei(SUB_WINDOW_WK&) {}
void Korvex::sw_select(SUB_WINDOW_WK&) {}
void Korvex::sw_quest(SUB_WINDOW_WK&) {}
void Korvex::sw_tantei(SUB_WINDOW_WK&) {}
void Korvex::sw_inspect(SUB_WINDOW_WK&) {}
void Korvex::sw_move(SUB_WINDOW_WK&) {}
void Korvex::sw_talk(SUB_WINDOW_WK&) {}
void Korvex::sw_attack(SUB_WINDOW_WK&) {}
void Korvex::sw_kaiwa(SUB_WINDOW_WK&) {}
void Korvex::sw_status(SUB_WINDOW_WK&) {}
void Korvex::sw_status_detail(SUB_WINDOW_WK&) {}
void Korvex::sw_status_3d(SUB_WINDOW_WK&) {}
void Korvex::sw_point(SUB_WINDOW_WK&) {}
void Korvex::sw_save(SUB_WINDOW_WK&) {}
void Korvex::sw_luminol(SUB_WINDOW_WK&) {}
void Korvex::sw_finger(SUB_WINDOW_WK&) {}
void Korvex::sw_strongbox(SUB_WINDOW_WK&) {}
void Korvex::sw_human(SUB_WINDOW_WK&) {}
void Korvex::sw_human_detail(SUB_WINDOW_WK&) {}
void Korvex::sw_gba_cartridge(SUB_WINDOW_WK&) {}
void Korvex::sw_blank(SUB_WINDOW_WK&) {}
void Korvex::sw_format(SUB_WINDOW_WK&) {}
void Korvex::Sw_Minuku(SUB_WINDOW_WK&) {}
void Korvex::sw_minuku_select(SUB_WINDOW_WK&) {}
void Korvex::Sw_Saigen(SUB_WINDOW_WK&) {}
void Korvex::Sw_Ashiato(SUB_WINDOW_WK&) {}
void Korvex::Sw_X1000(SUB_WINDOW_WK&) {}
void Korvex::Sw_VxMovie(SUB_WINDOW_WK&) {}
void Korvex::sw_verir_system(SUB_WINDOW_WK&) {}
void Korvex::sw_judgment(SUB_WINDOW_WK&) {}
void Korvex::Sw_Mixer(SUB_WINDOW_WK&) {}
