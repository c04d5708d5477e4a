// TForm1: construction of the main window: its frame, the picture, the tools and the menus, each
// folder's controls made in the order the window relies on; and its creation event, the first
// picture.
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"

#include "canvas/window_hooks.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/image_list.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "shell/window_hooks.h"
#include "ui/lg_helpers.h"

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  Caption = "Morlinta Vestrel";
  BuildMainMenu();
  create_progress_controls();
  Menu = MainMenu1;
  PanelM = new TPanel(this);
  PanelM->Parent = this;
  PanelM->SetBounds(866, 446, 64, 28);   // beside the canvas, under the colour cells
  PanelM->Color = clRed;   // design colour of a switch that is off; the start-up maps it
  PanelM->Cursor = crHandPoint;
  PanelM->OnClick = platform::method(this, &TForm1::PanelMClick);
  Label24 = new TLabel(this);
  Label24->Parent = PanelM;
  Label24->Transparent = true;
  Label24->SetBounds(8, 6, 48, 16);
  Label24->Caption = "Меню"_a;
  Label24->OnClick = platform::method(this, &TForm1::PanelMClick);
  Timer5 = new TTimer(this);
  Timer5->Enabled = false;
  Timer5->Interval = 200;
  Timer5->OnTimer = platform::method(this, &TForm1::Timer5Timer);
  OnCreate = platform::method(this, &TForm1::FormCreate);
  shell::hooks::bind_program_events(this);   // OnShow, OnCloseQuery
  CreatePictureControls();
  create_palette_model_controls();
  create_display_controls();
  create_minipalette_controls();
  shell::hooks::create_crash_controls(this);
  create_service_controls();
  create_open_controls();
  create_frame_panel();
  create_tool_controls();
  create_command_controls();
  create_stereo_controls();
  // The samples are drawn when a choice first shows them (AttachSamplesShowBvl): 650 KB that
  // most runs never show.
  effimg = new TImageList(this);
  effimg->Width = 50;
  effimg->Height = 50;
  create_shell_controls();
  create_cursor_controls();   // placed in the shell's layout
  create_keypad_controls();
  create_multibuffer_button();
  place_cursor_controls();
}

void TForm1::FormCreate(TObject*) {
  Unit1::ocx = -1;
  Unit1::ocy = -1;
  N2Click(Image4);   // the first picture: white, 640 x 480, 24-bit, with its undo point
  GetVKSizes();
}
