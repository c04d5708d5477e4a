// Creating the main window anew for each test.
#include "support/main_form.h"

#include <type_traits>

#include "canvas/form1.h"
#include "canvas/picture/form2.h"
#include "canvas/unit1_state.h"
#include "imaging/form3.h"
#include "ui/form12.h"
#include "ui/lg_helpers.h"

namespace support {
namespace {
// Replaces the main window with a new one over reset Unit1 globals, and creates those companion
// windows whose pointer is still null.
void make_companions() {
  if (!Unit3::Form3) Application->CreateForm(Unit3::Form3);
  if (!Unit2::Form2) Application->CreateForm(Unit2::Form2);
  if (!Unit12::Form12) Application->CreateForm(Unit12::Form12);
}

void reset_unit1() {
#define RESET_VALUE(type, name, start) Unit1::name = start;
#define RESET_ARRAY(type, name, length) \
  for (auto& e : Unit1::name) e = std::remove_reference_t<decltype(e)>{};
#define RESET_BITMAP(name) Lg::fo(Unit1::name);
  UNIT1_STATE(RESET_VALUE, RESET_ARRAY, RESET_BITMAP)
#undef RESET_VALUE
#undef RESET_ARRAY
#undef RESET_BITMAP
}
}  // namespace

TForm1* fresh_main_form() {
  delete Unit1::Form1;
  Unit1::Form1 = nullptr;
  // Done after the delete, so the old window's destructor still finds the globals as the window
  // left them, and before CreateForm, so the new window is built on the start values.
  reset_unit1();
  Unit1::firstrun = false;   // the start-up sequence is not what these tests drive
  Application->CreateForm(Unit1::Form1);
  make_companions();
  return Unit1::Form1;
}
}  // namespace support
