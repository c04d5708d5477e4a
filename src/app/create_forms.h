// Creation of every window of the program, in the order the start-up relies on.
#pragma once

namespace app {
// Creates Form1 .. Form43 (each through Application->CreateForm) in the fixed order; a window
// that exists already is kept.
void create_forms();
}  // namespace app
