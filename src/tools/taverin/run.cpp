// src/tools/taverin/run.cpp: TForm37's runs: the script in the view and in the desktop's
// browser, the end of loading with the running time, the page-title commands (view size, frame
// files, progress) and pictures of the view to the clipboard and to BMP files.
#include <cstdio>
#include <string>

#include "platform/bitmap.h"
#include "platform/clipboard.h"
#include "platform/com_controls.h"
#include "platform/dialogs.h"
#include "platform/rich_edit.h"
#include "platform/screen.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/net/web_view.h"
#include "tools/form37.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
// The largest view a script may ask for: a capture of it stays a few hundred megabytes.
constexpr int kMaxViewSide = 8192;

const char* const kHideScrolls =
    "try { var s = document.body.style; s.borderStyle = 'none'; s.overflowX = 'hidden';"
    " s.overflowY = 'hidden'; } catch (e) {}";

// A whole decimal integer with an optional sign, nothing else.
bool parse_int(const std::string& s, int& value) {
  if (s.empty()) return false;
  std::size_t k = s[0] == '-' || s[0] == '+' ? 1 : 0;
  if (k == s.size() || s.size() - k > 9) return false;
  for (std::size_t i = k; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  value = std::stoi(s);
  return true;
}

// A frame name a script may give: a file name without any folder part.
bool plain_file_name(const std::string& name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

void focus_editor(TForm37* f) {
  if (!f->Visible) return;
  try {
    f->RichEdit1->SetFocus();
  } catch (...) {
  }
}
}  // namespace

void TForm37::run1Click(TObject*) {
  if (!ScrollBox1->Visible) textmaximize1Click(this);
  write_script(Unit37::curfil);   // a failure is said; the run shows what the file holds
  // Mended: the view was sent to a blank page and on, which a script still running in it (an
  // endless loop) never let happen: F5 did nothing until the program restarted. Each run has a
  // fresh page; the one before ends with its script.
  m_run.reset();
  m_run_ended = false;
  auto run = std::make_unique<platform::Job>(platform::JobInput::Free, [this] { end_run(); });
  if (m_run_ended) return;   // the program is ending
  m_run = std::move(run);
  wb1->Renew();
  Unit37::startim = GetTickCount();
  wb1->NavigateFile(Unit37::curfil.ToUtf8());   // the file URL is built from the path
}

void TForm37::end_run() {
  m_run_ended = true;
  if (!m_run) return;
  m_run.reset();
  wb1->Renew();
}

void TForm37::runindef1Click(TObject*) {
  if (!write_script(Unit37::curfil)) return;
  platform::shell_open(AnsiString::FromUtf8(platform::file_url(Unit37::curfil.ToUtf8())));
}

void TForm37::hidescrolls1Click(TObject*) { wb1->ExecScript(kHideScrolls); }

void TForm37::wb1DocumentComplete(TObject*) {
  hidescrolls1Click(this);
  const std::uint32_t elapsed = GetTickCount() - Unit37::startim;
  char ms[4];
  std::snprintf(ms, sizeof ms, "%03u", unsigned(elapsed % 1000));
  Caption = ui::gr_text(786) + ui::gr_text(790) + IntToStr(int(elapsed / 1000)) + ui::gr_text(792) + AnsiString(ms) +
            ui::gr_text(791);
  focus_editor(this);
}

void TForm37::wb1TitleChange(TObject*, const AnsiString& Text) {
  if (!m_run) return;   // a run that ended says nothing more
  const std::string t = Text.UpperCase().str();
  if (t.rfind("SETSIZE W=", 0) == 0) {
    int w = wb1->Width, h = wb1->Height, v = 0;
    const std::string rest = t.substr(10);
    const std::size_t blank = rest.find(' ');
    if (blank != std::string::npos && parse_int(rest.substr(0, blank), v)) {
      // Mended: a size past the bound (or below one pixel) keeps the current one.
      if (v >= 1 && v <= kMaxViewSide) w = v;
      const std::string tail = rest.substr(blank + 1);
      if (tail.rfind("H=", 0) == 0 && parse_int(AnsiString(tail.substr(2)).Trim().str(), v) && v >= 1 &&
          v <= kMaxViewSide)
        h = v;
    }
    wb1->SetBounds(wb1->Left, wb1->Top, w, h);
    hidescrolls1Click(this);
  } else if (t.rfind("SAVEBMP ", 0) == 0) {
    const std::string name = t.substr(8);
    if (!plain_file_name(name)) return;   // frames go into the script's folder, nowhere else
    hidescrolls1Click(this);
    wb1->WaitForPaint();   // what the script drew so far, at the view's size
    TBitmap* b = m_run ? capture_view() : nullptr;
    try {
      // Not when the run ended meanwhile (Escape): its page is gone.
      if (b && m_run) b->SaveToFile(ExtractFilePath(Unit37::curfil) + AnsiString(name));
    } catch (const Exception&) {
    }
    Lg::fo(b);
  } else if (t.rfind("PB ", 0) == 0) {
    int v = 0;
    if (!parse_int(AnsiString(t.substr(3)).Trim().str(), v)) return;
    v = v < 0 ? 0 : v > 100 ? 100 : v;
    ProgressBar1->Position = v;
    Label3->Caption = IntToStr(v) + "%";
    Application->ProcessMessages();
  }
}

TBitmap* TForm37::capture_view() {
  const int w = ScrollBox1->Width, h = ScrollBox1->Height;
  ScrollBox1->SetBounds(ScrollBox1->Left, ScrollBox1->Top, Screen->Width * 2, Screen->Height * 2);
  Application->ProcessMessages();
  TBitmap* b = Lg::TBC();
  b->PixelFormat = pf32bit;
  wb1->CaptureTo(b);
  ScrollBox1->SetBounds(ScrollBox1->Left, ScrollBox1->Top, w, h);
  return b;
}

void TForm37::cop1Click(TObject*) {
  TBitmap* b = capture_view();
  Clipboard()->Assign(b);
  Lg::fo(b);
}

void TForm37::shot1Click(TObject*) {
  TBitmap* b = capture_view();
  SaveDialog1->Filter = "BMP|*.bmp";
  SaveDialog1->Title = "BMP =>";
  if (SaveDialog1->Execute()) {
    AnsiString name = SaveDialog1->FileName;
    if (ExtractFileExt(name).UpperCase() != ".BMP") name = name + ".BMP";
    try {
      b->SaveToFile(name);
    } catch (const Exception&) {
      Unit1::MsgBoxStop(ui::gr_text(799), ui::gr_text(374));
    }
  }
  Lg::fo(b);
}
