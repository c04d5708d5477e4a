// Creation of the windows: the main and start-up windows and those the start-up sequence needs at start,
// every window in the fixed order where all are asked for.
#include "app/create_forms.h"

#include "canvas/form1.h"
#include "canvas/picture/form2.h"
#include "imaging/form3.h"
#include "app/form4.h"
#include "ui/form5.h"
#include "ui/form6.h"
#include "ui/form7.h"
#include "imaging/form8.h"
#include "ui/form9.h"
#include "canvas/display/form10.h"
#include "text/form11.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/form14.h"
#include "ui/form15.h"
#include "ui/form16.h"
#include "formats/form17.h"
#include "ui/form18.h"
#include "app/form19.h"
#include "ui/form20.h"
#include "formats/form21.h"
#include "formats/form22.h"
#include "music/form23.h"
#include "canvas/cursor/form24.h"
#include "text/form25.h"
#include "text/form26.h"
#include "imaging/form27.h"
#include "net/form28.h"
#include "ui/form29.h"
#include "net/form30.h"
#include "sound/form31.h"
#include "formats/form32.h"
#include "ui/form33.h"
#include "net/form34.h"
#include "tools/form35.h"
#include "tools/form36.h"
#include "tools/form37.h"
#include "sound/form38.h"
#include "soundsrc/form39.h"
#include "soundsrc/form40.h"
#include "tools/form41.h"
#include "formats/form42.h"
#include "soundsrc/form43.h"

namespace app {
namespace {
// Only the windows that do not exist yet: a test program may have made some of them already.
template <class F>
void make(F*& form) {
  if (!form) Application->CreateForm(form);
}
template <class F>
void make(platform::LateForm<F>& form) {
  if (!form.made()) Application->CreateForm(form);
}

bool making_others = false;
}  // namespace

void create_forms() {
  create_first_forms();
  // The start-up's second step in the order it had when it made these too.
  make(Unit30::Form30);
  make(Unit3::Form3);
  make(Unit17::Form17);
  create_other_forms();
  make(Unit37::Form37);
  make(Unit41::Form41);
  // The rest in ascending number: later windows' creation handlers rely on earlier ones.
  make(Unit2::Form2);
  make(Unit5::Form5);
  make(Unit6::Form6);
  make(Unit7::Form7);
  make(Unit8::Form8);
  make(Unit9::Form9);
  make(Unit10::Form10);
  make(Unit11::Form11);
  make(Unit12::Form12);
  make(Unit13::Form13);
  make(Unit14::Form14);
  make(Unit15::Form15);
  make(Unit16::Form16);
  make(Unit18::Form18);
  make(Unit19::Form19);
  make(Unit20::Form20);
  make(Unit21::Form21);
  make(Unit22::Form22);
  make(Unit24::Form24);
  make(Unit25::Form25);
  make(Unit26::Form26);
  make(Unit27::Form27);
  make(Unit29::Form29);
  make(Unit31::Form31);
  make(Unit32::Form32);
  make(Unit33::Form33);
  make(Unit34::Form34);
  make(Unit35::Form35);
  make(Unit36::Form36);
  make(Unit38::Form38);
  make(Unit39::Form39);
  make(Unit40::Form40);
  make(Unit42::Form42);
  make(Unit43::Form43);
}

void start_window() {
  Application->defer_main_form();
  make(Unit4::Form4);
}

void make_main_window() {
  if (Unit1::Form1) return;
  make(Unit1::Form1);
  Application->set_main_form(Unit1::Form1);
  Unit1::Form1->RedrawMenu();
  Unit1::Form1->DrawIconTextToTool();
}

void create_first_forms() {
  make(Unit1::Form1);
  make(Unit4::Form4);
}

bool making_other_forms() { return making_others; }

void create_other_forms() {
  if (making_others) return;   // asked again while a window's creation pumps messages
  struct Making {
    Making() { making_others = true; }
    ~Making() { making_others = false; }
  } making;
  // The main window first, made ready to show at once, so that the window system makes its part
  // while the others are made.
  make_main_window();
  platform::prepare_first_show(Unit1::Form1);
  // Their making overlaps the start-up timer's wait. The palette, music generator, camera, IRC
  // settings, scripted painting and 3D editor windows are made on first use: the sequence keeps
  // what it gives them in plain data (the chat settings) or gives it when they are made
  // (late_windows.h).
  make(Unit28::Form28);
}
}  // namespace app
