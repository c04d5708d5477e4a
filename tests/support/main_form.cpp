// Creating the main window and the new-picture dialog once per test program.
#include "support/main_form.h"

#include "canvas/form1.h"
#include "canvas/picture/form2.h"
#include "imaging/form3.h"
#include "ui/form12.h"

namespace support {
TForm1* main_form() {
  if (!Unit1::Form1) Application->CreateForm(Unit1::Form1);
  if (!Unit3::Form3) Application->CreateForm(Unit3::Form3);
  if (!Unit2::Form2) Application->CreateForm(Unit2::Form2);
  if (!Unit12::Form12) Application->CreateForm(Unit12::Form12);
  return Unit1::Form1;
}
}  // namespace support
