// src/ui/lg.h: the bilingual text tables of units Lg and Lg2 and their language flags.
//
// Every table is one routine named as the table. For an id with a row it stores the row's text
// in the current language (flag 0 Russian, any other value English) into s; for an id without a
// row it returns at once and leaves s exactly as it was. Texts are code page 1251, blanks at
// either end included. No table ever fails, allocates for the caller or caches a language.
#pragma once
#include "platform/base/ansistring.h"

#include <cstdint>

namespace Lg {
extern std::int32_t CurLang;   // 0 Russian, otherwise English; set together with Lg2::CurLang

void GR(std::int32_t num, AnsiString& s);      // main UI texts, ids 0..1102
void TOD(std::int32_t num, AnsiString& s);     // -2 tip prefix, -1 tip count, 0..35 tips
void KKO(std::int32_t num, AnsiString& s);     // quick-course window, 0..18
void PT(std::int32_t num, AnsiString& s);      // drawing-tool hints, 0..2
void TL(std::int32_t num, AnsiString& s);      // drawing-tool names, 0..14
void SL(std::int32_t num, AnsiString& s);      // selection-command names, 0..14
void EF(std::int32_t num, AnsiString& s);      // effect-group names, 0..14
void ERT(std::int32_t num, AnsiString& s);     // stop-message texts and captions, 0..7
void FNS(std::int32_t num, AnsiString& s);     // choice words and size units, 0..11
void HLP(std::int32_t num, AnsiString& s);     // help page paths, 0..3
void excha(std::int32_t num, AnsiString& s);   // -1 source count, 0..7 channel sources
void TVX(std::int32_t num, AnsiString& s);     // chat texts, 0..91
void TVXC(std::int32_t num, AnsiString& s);    // -1 chat help line count, 0..25 help lines
}  // namespace Lg

namespace Lg2 {
extern std::int32_t CurLang;   // 0 Russian, otherwise English; set together with Lg::CurLang

void GR(std::int32_t num, AnsiString& s);      // second UI text table, ids 0..105
void UPCC(std::int32_t num, AnsiString& s);    // UNI palette size suffixes, 0..5
}  // namespace Lg2

namespace ui {
// A text of the main table or of the stop-message table as a value; empty for an id without a row.
inline AnsiString gr_text(std::int32_t id) {
  AnsiString s;
  Lg::GR(id, s);
  return s;
}
inline AnsiString ert_text(std::int32_t id) {
  AnsiString s;
  Lg::ERT(id, s);
  return s;
}
inline AnsiString gr2_text(std::int32_t id) {   // the second table
  AnsiString s;
  Lg2::GR(id, s);
  return s;
}
inline AnsiString fns_text(std::int32_t id) {
  AnsiString s;
  Lg::FNS(id, s);
  return s;
}
inline AnsiString ef_text(std::int32_t id) {
  AnsiString s;
  Lg::EF(id, s);
  return s;
}
}  // namespace ui
