// The one definition of each frame-command preset; all start cleared.
#include "formats/frame_globals.h"

namespace Unit1 {
bool sh_prefile = false;
AnsiString sh_prefilename;
bool sh_prevals = false;
int sh_preval1 = 0;
int sh_preval2 = 0;
int sh_preval3 = 0;
int sh_preval4 = 0;
bool stf_prefile = false;
AnsiString stf_prefilename;
bool stf_prevals = false;
int stf_preval1 = 0;
bool pan40wait = false;
}  // namespace Unit1
