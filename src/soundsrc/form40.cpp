// TForm40: construction of the sound-source path editor and the Unit40 state.
#include "soundsrc/form40.h"

namespace Unit40 {
// Keeps the path editor's data for the whole process, apart from the window, and exchanges the
// path, selection, cursor and zoom as one PathState value.
platform::LateForm<TForm40> Form40;
std::vector<rebro> path;
std::vector<std::int64_t> times;
std::vector<std::int64_t> times_rising;
int selected = 0;
int cx = 0, cy = 0;
int cmin = -2000000, cmax = 2000000;
int zm1 = 1, zm2 = 1;
int sellen = 1;
int discrfreq = 44100;
double rx = 0, ry = 0;
int lasttimi = 0, lasttimp = 0;
int aesi = 0, aesp = 0;
int lastposi = 0, lastposp = 0;
int relatx = 0, relaty = 0;

soundpath::PathState state() {
  soundpath::PathState st;
  st.path = path;
  st.selected = selected;
  st.cx = cx;
  st.cy = cy;
  st.zm1 = zm1;
  st.zm2 = zm2;
  return st;
}

// Does not touch times or times_rising, which still describe the previous path until they are
// rebuilt.
void set_state(const soundpath::PathState& st) {
  path = st.path;
  selected = st.selected;
  cx = st.cx;
  cy = st.cy;
  zm1 = st.zm1;
  zm2 = st.zm2;
}
}  // namespace Unit40

// Starts with an empty path, for which the selection must be 0, before the controls are made.
TForm40::TForm40(TComponent* AOwner) : TForm(AOwner) {
  Unit40::path.clear();
  Unit40::selected = 0;
  build_controls();
}
