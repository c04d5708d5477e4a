// src/ui/texts/lg_rondu_help.cpp: the syntax and title help lines of the 8 command words of the 3D
// program.
#include "ui/texts/lg_rondu_help.h"

#include "ui/lg.h"
#include "ui/text_table.h"

namespace {
using ui::TextRow;

// The id is the word's index, so this table and kRNHTRows must keep the same order: 6 gives "G
// string_number" here and "Jump to string" there.
constexpr TextRow kRNHRows[] = {
  {0, "N (без параметров)", "N (w/o params)"},
  {1, "C #камера,x,y,z,xt,yt,zt,t,p", "C #camera,x,y,z,xt,yt,zt,t,p"},
  {2, "SC #камера", "SC #camera"},
  {3, "D #точка,x,y,z", "D #dot,x,y,z"},
  {4, "T #треугольник,#точка1,#точка2,#точка3", "T #triangle,#dot1,#dot2,#dot3"},
  {5, "O #объект,#треуг1,#треуг2,#треуг3,...", "O #object,#tri1,#tri2,#tri3,..."},
  {6, "G номер_строки", "G string_number"},
  {7, "X (без параметров)", "X (w/o params)"},
};

constexpr TextRow kRNHTRows[] = {
  {0, "Новая сцена", "New scene"},
  {1, "Создать камеру в точке (x,y,z)", "Create camera at (x,y,z)"},
  {2, "Установить просмотр с камеры", "Set view camera"},
  {3, "Добавить точку", "Add dot"},
  {4, "Собрать треугольник из трех точек", "Create triangle using three dots"},
  {5, "Собрать объект из треугольников", "Create object using triangles"},
  {6, "Переход на строку", "Jump to string"},
  {7, "Завершить выполнение", "End execution"},
};

}  // namespace

namespace Lg2 {

void RNH(std::int32_t num, AnsiString& s) {
  // Built on the first call and kept for later ones. The bounds 0 and 7 are written by hand and
  // must follow the first and last row ids.
  static const ui::TextTable table(0, 7, {kRNHRows});
  table.get(num, CurLang, s);
}

void RNHT(std::int32_t num, AnsiString& s) {
  static const ui::TextTable table(0, 7, {kRNHTRows});
  // CurLang is read on each call, so a change of language shows from the next call on, without
  // rebuilding the table.
  table.get(num, CurLang, s);
}

}  // namespace Lg2
