// src/tools/form37.h: TForm37, the scripted painting window "Taverin": a web view that runs the
// script and the script editor below it. Each section is implemented in the file it names; the
// unit globals are in taverin/unit37.h, the built-in scripts in taverin/templates.h.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "tools/taverin/unit37.h"

class TBitmap;
class TImage;
class TLabel;
class TMenuItem;
class TOpenDialog;
class TPanel;
class TProgressBar;
class TRichEdit;
class TSaveDialog;
class TScrollBox;
class TTimer;
class TWebView;

class TForm37 : public TForm {
public:
  explicit TForm37(TComponent* AOwner);

  TScrollBox* ScrollBox1 = nullptr;   // holds the web view, scrolled when it is larger
  TWebView* wb1 = nullptr;            // the web view the script runs in
  TRichEdit* RichEdit1 = nullptr;     // the script editor
  TLabel* Label1 = nullptr;           // the current script file
  TLabel* Label2 = nullptr;           // caret line:column
  TLabel* Label3 = nullptr;           // run progress in percent
  TProgressBar* ProgressBar1 = nullptr;
  TTimer* Timer1 = nullptr;           // re-colouring 2 s after the last edit
  TOpenDialog* OpenDialog1 = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;
  TPanel *Panel13 = nullptr, *Panel2 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr, *Panel6 = nullptr,
         *Panel3 = nullptr, *Panel1 = nullptr, *Panel17 = nullptr, *Panel7 = nullptr, *Panel8 = nullptr,
         *Panel10 = nullptr, *Panel9 = nullptr, *Panel11 = nullptr, *Panel12 = nullptr;
  TImage *Image13 = nullptr, *Image2 = nullptr, *Image4 = nullptr, *Image5 = nullptr, *Image6 = nullptr,
         *Image3 = nullptr, *Image1 = nullptr, *Image17 = nullptr, *Image7 = nullptr, *Image8 = nullptr,
         *Image10 = nullptr, *Image9 = nullptr, *Image11 = nullptr, *Image12 = nullptr;   // the panels' icons
  // the hidden main menu that carries the keys
  TMenuItem *help1 = nullptr, *exit1 = nullptr, *new1 = nullptr, *open1 = nullptr, *save1 = nullptr,
            *run1 = nullptr, *cop1 = nullptr, *maxim1 = nullptr, *runindef1 = nullptr, *hidescrolls1 = nullptr,
            *textmaximize1 = nullptr, *shot1 = nullptr, *find1 = nullptr, *findnexttext1 = nullptr;

  // ---- taverin/layout.cpp: controls, places, events
  void build_controls();
  void bind_events();

  // ---- taverin/editor.cpp: the script editor: start-up text, templates, colouring, files,
  // search, sizes and the window keys
  void PrepareEditor();   // the start-up step of this window
  // The same for the start-up sequence: the sample script is chosen now (in the language of
  // now) and put into the editor, coloured, when the window first shows.
  void PrepareEditorOnShow();
  void FormShow(TObject* Sender);
  void LoadDivScript(int typ);
  void LoadWubraScript(int typ);
  void Podsvet();
  void GotoCodeStart();
  void SetLine(TRichEdit* WhichEdit, int Linepos, int charpos);
  void RichEdit1Change(TObject* Sender);
  void RichEdit1SelectionChange(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void Panel4Click(TObject* Sender);   // New script
  void Panel5Click(TObject* Sender);   // Open
  void Panel6Click(TObject* Sender);   // Save
  void find1Click(TObject* Sender);
  void findnexttext1Click(TObject* Sender);
  void textmaximize1Click(TObject* Sender);   // F4
  void FormResize(TObject* Sender);
  void Panel13Click(TObject* Sender);   // F1 help
  void Panel2Click(TObject* Sender);    // Esc
  void Panel17Click(TObject* Sender);   // F2: maximise or restore
  // Writes the editor text to name (1251, CR LF); false when the file cannot be written.
  bool write_script(const AnsiString& name);
  void apply_editor_size();

  // ---- taverin/run.cpp: running the script in the view and in the desktop's browser, the end
  // of loading, the title commands, and pictures of the view
  void run1Click(TObject* Sender);          // F5
  void runindef1Click(TObject* Sender);     // Ctrl+F5
  void hidescrolls1Click(TObject* Sender);  // F3
  void cop1Click(TObject* Sender);          // F6
  void shot1Click(TObject* Sender);         // F9
  void wb1DocumentComplete(TObject* Sender);
  void wb1TitleChange(TObject* Sender, const AnsiString& Text);
  // The whole view at its set size, a new bitmap the caller frees (Lg::fo).
  TBitmap* capture_view();
  // Ends the run going on, if any: its script stops (the view gets a fresh page) and its titles
  // are no longer handled. Escape, the window's close and the program's end do so.
  void end_run();
  bool running() const { return m_run != nullptr; }

private:
  // The start-up sample, if one waits, into the editor, coloured, the caret after its code start.
  void put_pending_script();
  std::optional<std::vector<std::string>> m_pending_script;   // for the first show
  // From F5 until the run ends: the program's end stops it as a job.
  std::unique_ptr<platform::Job> m_run;
  bool m_run_ended = false;   // end_run came since the last F5 began
};

namespace Unit37 {
extern platform::LateForm<TForm37> Form37;   // the one instance, made on first use, alive until exit
}
using Unit37::Form37;
