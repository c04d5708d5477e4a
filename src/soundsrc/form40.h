// src/soundsrc/form40.h: TForm40, the sound-source path editor: the path of a sound source around
// the listener, drawn point by point, timed in samples, confirmed for the movement effect. The
// path is plain data (soundsrc/sound_path_kernel.h) held in Unit40 for the whole process.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/forms.h"
#include "soundsrc/sound_path_kernel.h"

class TForm40 : public TForm {
public:
  explicit TForm40(TComponent* AOwner);

  // ---- path_commands.cpp: the position query, confirm and cancel, the path commands, files
  void GetPoint(int sampnum);   // Unit40::rx, ry for a sample offset of the selection; no side effects
  void confirm_path();          // Enter: times rebuilt; OK with points, Cancel without
  void cancel_path();           // Escape: Cancel, nothing changed
  void add_point();             // Space
  void previous_point();        // Ctrl+Left
  void next_point();            // Ctrl+Right
  void new_path();              // Ctrl+N
};

namespace Unit40 {
extern TForm40* Form40;                   // the one instance, created at start-up, alive until exit
extern std::vector<rebro> path;           // the path in drawing order
extern std::vector<std::int64_t> times;   // start sample of each point's segment, rebuilt at Enter
extern std::vector<std::int64_t> times_rising;   // running maximum of times, for the search
extern int selected;                      // selected point, 0-based; 0 when the path is empty
extern int cx, cy;                        // cursor, mm
extern int cmin, cmax;                    // the arrow keys keep the cursor inside these, mm
extern int zm1, zm2;                      // zm1 pixels show zm2 mm
extern int sellen;                        // selection length in samples, set by the caller
extern int discrfreq;                     // the sound's rate, set by the caller
extern double rx, ry;                     // source position of the last GetPoint, mm
extern int lasttimi, lasttimp;            // list menu 67's first visible row and cursor row
extern int aesi, aesp;                    // list menu 48's rows
extern int lastposi, lastposp;            // list menu 68's rows
extern int relatx, relaty;                // offsets last entered for a relative go-to

// The unit's path state as one value, and back.
soundpath::PathState state();
void set_state(const soundpath::PathState& st);
}
using Unit40::Form40;
