// src/tools/form41.h: TForm41, the 3D editor "Rondu": an OpenGL view of the scene and a program
// pane with the line program. Each section is implemented in the file it names; the scene and
// the other unit globals are in rondu/unit41.h, the line rules in rondu/scene_kernel.h.
#pragma once
#include "platform/forms.h"
#include "tools/rondu/unit41.h"

class TGLView;
class TImage;
class TLabel;
class TMenuItem;
class TOpenDialog;
class TPanel;
class TRichEdit;
class TSaveDialog;
class TScrollBar;
class TTimer;

class TForm41 : public TForm {
public:
  explicit TForm41(TComponent* AOwner);

  TGLView* Image2 = nullptr;          // the OpenGL view
  TRichEdit* RichEdit1 = nullptr;     // the program editor
  TPanel *Panel18 = nullptr, *Panel19 = nullptr, *Panel16 = nullptr, *Panel20 = nullptr, *Panel30 = nullptr;
  TPanel *Panel4 = nullptr, *Panel15 = nullptr, *Panel17 = nullptr;
  TImage *Image18 = nullptr, *Image19 = nullptr, *Image17 = nullptr, *Image20 = nullptr, *Image31 = nullptr;
  TImage *Image3 = nullptr, *Image16 = nullptr, *Image11 = nullptr;   // the panels' icons
  TLabel* Label9 = nullptr;    // caret line:column, or the run status
  TLabel* Label11 = nullptr;   // title of the command under the caret
  TLabel* Label10 = nullptr;   // its syntax line
  TImage* pb2 = nullptr;                 // drawn progress bar of a run
  TScrollBar* progressBar2 = nullptr;    // hidden: the value pb2 shows
  TTimer* Timer2 = nullptr;              // re-colouring 2 s after the last edit
  TOpenDialog* OpenDialog2 = nullptr;
  TSaveDialog* SaveDialog2 = nullptr;
  // the hidden main menu that carries the shortcuts
  TMenuItem *maxim1 = nullptr, *create1 = nullptr, *program1 = nullptr, *newcommand1 = nullptr,
            *openprogram1 = nullptr, *runprogram1 = nullptr, *saveprogram1 = nullptr;

  // ---- rondu/layout.cpp: controls, places, events
  void build_controls();
  void bind_events();
  void Recaption();   // the panels' captions in the interface's language (at start-up and on a switch)

  // ---- rondu/scene_run.cpp: the scene, running the program, drawing the view
  void NewScene();
  void ScriptLaunch(TObject* Sender);
  void CopyPoint3D(const rondu::Point3D& source, rondu::Point3D& destination);
  void RenderScene();
  void Panel16Click(TObject* Sender);   // Run: swallows what leaves the interpreter
  void Image2Resize(TObject* Sender);

  // ---- rondu/program_pane.cpp: the pane, colouring, syntax help, templates, files, keys
  void PrepareProgramPane();   // the start-up step of this window
  void Panel15Click(TObject* Sender);   // F3: show or hide the pane
  void Podsvet();
  void RichEdit1Change(TObject* Sender);
  void Timer2Timer(TObject* Sender);
  void RichEdit1SelectionChange(TObject* Sender);
  void Panel18Click(TObject* Sender);   // command templates
  void Panel19Click(TObject* Sender);   // open a .rdu program
  void Panel20Click(TObject* Sender);   // save it
  void progressBar2Change(TObject* Sender);
  void Panel17Click(TObject* Sender);   // F2: maximise or restore
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
};

namespace Unit41 {
extern platform::LateForm<TForm41> Form41;   // the one instance, made on first use, alive until exit
}
using Unit41::Form41;
