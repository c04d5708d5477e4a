// TForm34: the download window and its download loop.
#include "net/form34.h"

#include <filesystem>
#include <memory>
#include <string>

#include "net/download_meter.h"
#include "platform/canvas.h"
#include "platform/base/file_replace.h"
#include "platform/net/http_fetch.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/base/program_folder.h"
#include "platform/forms.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/dialog_look.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/own_texts.h"
#include "ui/unit9_painters.h"

namespace Unit34 {
platform::LateForm<TForm34> Form34;
bool cancflag = false;
std::uint16_t lk = 0;
}  // namespace Unit34

namespace {
constexpr int kBlock = 1024;

TLabel* add_label(TForm34* f, int top) {
  auto* l = new TLabel(f);
  l->Parent = f;
  l->AutoSize = false;
  l->SetBounds(5, top, 605, 16);
  return l;
}

AnsiString fns(int id) {
  AnsiString s;
  Lg::FNS(id, s);
  return s;
}

// Why a download failed, for the result line: the server's or the system's words, or ours.
AnsiString cause_of(const platform::DownloadFailure& f) {
  using Kind = platform::DownloadFailure::Kind;
  switch (f.kind) {
    case Kind::None: return AnsiString();
    case Kind::Network: return AnsiString::FromUtf8(f.text);
    case Kind::Status: return "HTTP " + IntToStr(f.status) + (f.text.empty() ? AnsiString() : " " + AnsiString(f.text));
    case Kind::TooManyRedirects: return ui::own_text(ui::OwnText::DownloadTooManyRedirects);
    case Kind::NoAnswer: return ui::own_text(ui::OwnText::DownloadNoAnswer);
    case Kind::Cut: return ui::own_text(ui::OwnText::DownloadCut);
    case Kind::Malformed: return ui::own_text(ui::OwnText::DownloadMalformed);
  }
  return AnsiString();
}

// The progress picture filled with the theme's colour; its canvas.
TCanvas* fill_background(TImage* image) {
  TCanvas* c = image->Canvas;
  c->Brush->Color = Lg::formback;
  c->Pen->Color = Lg::formback;
  c->FillRect(TRect(0, 0, image->Width, image->Height));
  return c;
}

// A name that cannot be a file of its own: nothing after the last slash, "." or "..".
bool names_no_file(const std::string& target) {
  const std::string leaf = std::filesystem::path(target).filename().string();
  return leaf.empty() || leaf == "." || leaf == "..";
}
}  // namespace

TForm34::TForm34(TComponent* AOwner) : TForm(AOwner) {
  ui::set_dialog_window(this, 614, 205);
  BorderStyle = bsSingle;
  BorderIcons = TBorderIcons() << biSystemMenu << biMinimize;
  FormStyle = fsStayOnTop;
  Label1 = add_label(this, 8);
  Label3 = add_label(this, 28);
  Image1 = new TImage(this);
  Image1->Parent = this;
  Image1->SetBounds(5, 50, 605, 41);
  Label2 = add_label(this, 98);
  Label4 = add_label(this, 118);
  Label5 = add_label(this, 138);
  Panel1 = ui::add_button_panel(this, 290, 168, 155, 29, 16);
  Panel2 = ui::add_button_panel(this, 452, 168, 155, 29, 18);
  Panel1->OnClick = platform::method(this, &TForm34::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm34::Panel2Click);
  OnKeyDown = platform::method(this, &TForm34::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm34::FormKeyUp);
}

AnsiString TForm34::GetAddZero(const AnsiString& s) { return s.Length() < 2 ? "0" + s : s; }

AnsiString TForm34::GetTimeFromSec(std::uint32_t se) {
  if (se == 0) return "00:00:00";
  return GetAddZero(AnsiString(std::to_string(se / 3600))) + ":" + GetAddZero(IntToStr(int(se / 60 % 60))) + ":" +
         GetAddZero(IntToStr(int(se % 60)));
}

void TForm34::draw_progress(int progress, std::int64_t total, const AnsiString& length_text) {
  TCanvas* c = fill_background(Image1);
  const int w = Image1->Width, h = Image1->Height;
  Unit9::DrRound2(c, 0, 0, progress * (w - 1) / 1000, h - 1, false, 48, 111, 160, true);
  Unit9::DrLabelStrokeBd(c, AnsiString(std::to_string(total / 1024)) + fns(11) + " / " + length_text + fns(11), w / 2,
                         h / 2, 18, 255, 255, 255, 0, 0, 0, 9);
  Image1->Repaint();
}

void TForm34::clear_progress() {
  fill_background(Image1);
  Image1->Repaint();
}

void TForm34::show_speed(const net::Speed& speed) {
  Label2->Caption = ui::gr_text(727) + AnsiString(std::to_string(speed.value)) + ui::gr_text(724 + speed.unit);
}

void TForm34::StartDownload(const AnsiString& url, const AnsiString& filnam) {
  // A second download would share this window and the cancel flag with the running one.
  if (m_running) {
    Show();
    BringToFront();
    return;
  }
  m_running = true;
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{m_running};
  Label2->Font->Style = TFontStyles();
  Unit34::cancflag = false;
  // The program's exit ends the download as Cancel does, then exits.
  const platform::Job job(platform::JobInput::Free, [] { Unit34::cancflag = true; });
  Label1->Caption = ui::gr_text(728) + url;
  Label3->Caption = ui::gr_text(729) + filnam;
  // Mended: the previous download's result line and bar stayed while this one waited for its
  // server, read as this one's.
  Label2->Caption = "";
  Label4->Caption = "";
  Label5->Caption = "";
  clear_progress();
  Show();
  Application->ProcessMessages();

  const std::string target = filnam.ToUtf8();
  enum class End { Complete, Failed, Cancelled };
  AnsiString cause;   // why it failed, after the count
  const auto finish = [&](End end, std::int64_t total) {
    Panel2->Font->Color = clBlack;
    const AnsiString said = end == End::Complete ? ui::gr_text(732)
                            : end == End::Failed ? ui::gr_text(733)
                                                 : (Lg::CurLang == 0 ? "Скачивание отменено "_a : "Downloading cancelled "_a);
    Label2->Caption = said + "(" + AnsiString(std::to_string(total)) + fns(10) + ")" +
                      (end == End::Failed && !cause.IsEmpty() ? ": " + cause : AnsiString());
    Label2->Font->Style = TFontStyles() << fsBold;
  };
  if (names_no_file(target)) {
    finish(End::Failed, 0);
    return;
  }
  const auto cancelled = [] { return Unit34::cancflag; };
  // The address goes to the HTTP service as an address, never through a command line.
  const std::unique_ptr<platform::HttpDownload> source =
      platform::http_service().open(url.ToUtf8(), platform::executable_name(), cancelled);
  // An error status is a failure too, not a file to keep.
  bool error = !source->opened();
  if (error) cause = cause_of(source->failure());
  const std::int64_t length = error ? -1 : source->length();
  const AnsiString length_text = length >= 0 ? AnsiString(std::to_string(length / 1024)) : ui::gr_text(731);

  // The data go to a file of their own beside the target, which takes the target's name only
  // when the download is complete or cancelled: a failure leaves neither a partial file nor a
  // damaged older one under that name.
  platform::FileReplacement out(target);
  // Mended: a file that cannot be made (a read-only folder) is the user's error, said on the
  // result line as a full disk is, not the crash window's.
  if (!out.ok()) {
    if (!error) cause = AnsiString::FromUtf8(out.error());
    finish(Unit34::cancflag && !source->opened() ? End::Cancelled : End::Failed, 0);
    return;
  }

  const std::uint32_t start = GetTickCount();
  std::int64_t total = 0;
  net::Speed speed;
  int progress = 0;
  std::uint32_t last_refresh = 0;
  bool refreshed = false;
  while (!error) {
    char block[kBlock];
    const std::int64_t got = source->read(block, kBlock, cancelled);
    // A broken connection or a short body is an error, never a complete file.
    if (got < 0) {
      error = true;
      cause = cause_of(source->failure());
    }
    if (got > 0) {
      if (!out.write(block, std::size_t(got))) {
        error = true;
        cause = AnsiString::FromUtf8(out.error());   // a full disk, say
      }
      total += got;
    }
    const std::uint32_t now = GetTickCount();
    speed = net::download_speed(total, now - start);
    progress = net::download_progress(progress, total, length);
    if (!refreshed || now - last_refresh > 1000) {
      refreshed = true;
      const std::uint32_t elapsed = (now - start) / 1000;
      Label4->Caption = ui::gr_text(735) + GetTimeFromSec(elapsed);
      if (length >= 0 && total > 0) {
        const std::optional<std::uint32_t> left = net::remaining_seconds(elapsed, total, length);
        // A time too long to write is shown as unknown.
        Label5->Caption = ui::gr_text(736) + (left ? GetTimeFromSec(*left) : AnsiString("--:--:--"));
      }
      last_refresh = now;
      draw_progress(progress, total, length_text);
      show_speed(speed);
    }
    Application->ProcessMessages();
    if (got <= 0 || Unit34::cancflag) break;
  }
  draw_progress(progress, total, length_text);
  show_speed(speed);
  // A cancelled download keeps what was received: the user chose the name and stopped it. When
  // nothing was, an older file stays as it was and no empty one is made.
  const bool nothing_kept = Unit34::cancflag && total == 0;
  if (!error && !nothing_kept && !out.commit()) {
    error = true;
    cause = AnsiString::FromUtf8(out.error());
  }
  // Cancelled before the answer came, there was nothing to keep, and nothing failed.
  const bool stopped = Unit34::cancflag && (!error || !source->opened());
  finish(stopped ? End::Cancelled : error ? End::Failed : End::Complete, total);
}

void TForm34::Panel1Click(TObject*) {
  Unit34::cancflag = true;
  Hide();
}

void TForm34::Panel2Click(TObject*) {
  if (Panel2->Font->Color == clBlack) Hide();
}

void TForm34::FormKeyDown(TObject*, WORD& Key, TShiftState) { Unit34::lk = Key; }

void TForm34::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  if (Key != Unit34::lk) return;
  if (Key == VK_RETURN) Panel2Click(Panel2);
  if (Key == VK_ESCAPE) Panel1Click(Panel1);
}
