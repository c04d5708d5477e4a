// Creation of the 43 windows in their fixed start-up order.
#include "app/create_forms.h"

#include "canvas/form1.h"
#include "canvas/form2.h"
#include "imaging/form3.h"
#include "app/form4.h"
#include "ui/form5.h"
#include "ui/form6.h"
#include "ui/form7.h"
#include "imaging/form8.h"
#include "ui/form9.h"
#include "canvas/form10.h"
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
#include "canvas/form24.h"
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
void create_forms() {
  // The main window first, then the IRC settings, start-up, palette and new-picture windows,
  // then the rest in ascending number: later windows' creation handlers rely on earlier ones.
  Application->CreateForm(Unit1::Form1);
  Application->CreateForm(Unit30::Form30);
  Application->CreateForm(Unit4::Form4);
  Application->CreateForm(Unit3::Form3);
  Application->CreateForm(Unit2::Form2);
  Application->CreateForm(Unit5::Form5);
  Application->CreateForm(Unit6::Form6);
  Application->CreateForm(Unit7::Form7);
  Application->CreateForm(Unit8::Form8);
  Application->CreateForm(Unit9::Form9);
  Application->CreateForm(Unit10::Form10);
  Application->CreateForm(Unit11::Form11);
  Application->CreateForm(Unit12::Form12);
  Application->CreateForm(Unit13::Form13);
  Application->CreateForm(Unit14::Form14);
  Application->CreateForm(Unit15::Form15);
  Application->CreateForm(Unit16::Form16);
  Application->CreateForm(Unit17::Form17);
  Application->CreateForm(Unit18::Form18);
  Application->CreateForm(Unit19::Form19);
  Application->CreateForm(Unit20::Form20);
  Application->CreateForm(Unit21::Form21);
  Application->CreateForm(Unit22::Form22);
  Application->CreateForm(Unit23::Form23);
  Application->CreateForm(Unit24::Form24);
  Application->CreateForm(Unit25::Form25);
  Application->CreateForm(Unit26::Form26);
  Application->CreateForm(Unit27::Form27);
  Application->CreateForm(Unit28::Form28);
  Application->CreateForm(Unit29::Form29);
  Application->CreateForm(Unit31::Form31);
  Application->CreateForm(Unit32::Form32);
  Application->CreateForm(Unit33::Form33);
  Application->CreateForm(Unit34::Form34);
  Application->CreateForm(Unit35::Form35);
  Application->CreateForm(Unit36::Form36);
  Application->CreateForm(Unit37::Form37);
  Application->CreateForm(Unit38::Form38);
  Application->CreateForm(Unit39::Form39);
  Application->CreateForm(Unit40::Form40);
  Application->CreateForm(Unit41::Form41);
  Application->CreateForm(Unit42::Form42);
  Application->CreateForm(Unit43::Form43);
}
}  // namespace app
