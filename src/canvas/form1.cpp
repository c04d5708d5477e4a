// TForm1: construction of the main window: picture, tools, menus.
#include "canvas/form1.h"

namespace Unit1 {
TForm1* Form1 = nullptr;
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  Caption = "Morlinta Vestrel";
  create_progress_controls();
  CreatePictureControls();
  create_palette_model_controls();
  create_display_controls();
}
