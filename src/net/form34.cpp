// TForm34: the download window and its download loop.
#include "net/form34.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <fstream>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/dialog_look.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/unit9_painters.h"

namespace Unit34 {
TForm34* Form34 = nullptr;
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
}  // namespace

TForm34::TForm34(TComponent* AOwner) : TForm(AOwner) {
  ui::set_dialog_window(this, 614, 205);
  BorderStyle = bsSingle;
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
  TCanvas* c = Image1->Canvas;
  const int w = Image1->Width, h = Image1->Height;
  c->Brush->Color = Lg::formback;
  c->Pen->Color = Lg::formback;
  c->FillRect(TRect(0, 0, w, h));
  Unit9::DrRound2(c, 0, 0, progress * (w - 1) / 1000, h - 1, false, 48, 111, 160, true);
  Unit9::DrLabelStrokeBd(c, AnsiString(std::to_string(total / 1024)) + fns(11) + " / " + length_text + fns(11), w / 2,
                         h / 2, 18, 255, 255, 255, 0, 0, 0, 9);
  Image1->Repaint();
}

void TForm34::show_speed(std::int64_t speed, int unit) {
  Label2->Caption = ui::gr_text(727) + AnsiString(std::to_string(speed)) + ui::gr_text(724 + unit);
}

void TForm34::StartDownload(const AnsiString& url, const AnsiString& filnam) {
  Label2->Font->Style = TFontStyles();
  Unit34::cancflag = false;
  bool error = false;
  Label1->Caption = ui::gr_text(728) + url;
  Label3->Caption = ui::gr_text(729) + filnam;
  Label4->Caption = "";
  Label5->Caption = "";
  Show();
  Application->ProcessMessages();

  // The address goes to the network layer as an address, never through a command line.
  QNetworkAccessManager manager;
  QNetworkRequest request(QUrl(QString::fromStdString(url.ToUtf8()), QUrl::StrictMode));
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("morlinta"));   // the program's file name
  std::unique_ptr<QNetworkReply> reply(manager.get(request));
  // Opened once the headers or the first data arrived, or failed before that.
  bool opened = false;
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, [&opened] { opened = true; });
  while (!opened && !reply->isFinished() && reply->bytesAvailable() == 0) Application->HandleMessage();
  if (!opened && reply->error() != QNetworkReply::NoError && reply->bytesAvailable() == 0) error = true;

  std::int64_t length = -1;
  if (!error) {
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid()) length = announced.toLongLong();
  }
  const AnsiString length_text = length >= 0 ? AnsiString(std::to_string(length / 1024)) : ui::gr_text(731);

  std::ofstream out(filnam.ToUtf8(), std::ios::binary | std::ios::trunc);
  if (!out) throw EFCreateError("Cannot create file \"" + filnam + "\"");

  const std::uint32_t start = GetTickCount();
  std::int64_t total = 0, speed = 0;
  int unit = 0, progress = 0;
  std::uint32_t last_refresh = 0;
  bool refreshed = false;
  if (error) {
    draw_progress(0, 0, length_text);
    show_speed(0, 0);
  }
  while (!error) {
    // Wait for data or its end; the interface stays alive meanwhile.
    while (reply->bytesAvailable() == 0 && !reply->isFinished() && !Unit34::cancflag) Application->HandleMessage();
    char block[kBlock];
    const qint64 got = reply->read(block, kBlock);
    if (got > 0) {
      out.write(block, got);
      total += got;
    }
    const std::uint32_t now = GetTickCount();
    speed = now == start ? 0 : 1000 * total / std::int64_t(now - start);
    unit = 0;
    if (speed > 10240) {
      speed /= 1024;
      unit = 1;
      if (speed > 10240) {
        speed /= 1024;
        unit = 2;
      }
    }
    if (length < 0) {
      if (++progress > 1000) progress = 0;
    } else {
      progress = length > 0 ? int(total * 1000 / length) : 0;
    }
    if (!refreshed || now - last_refresh > 1000) {
      refreshed = true;
      const std::uint32_t elapsed = (now - start) / 1000;
      Label4->Caption = ui::gr_text(735) + GetTimeFromSec(elapsed);
      if (length >= 0 && total > 0)
        Label5->Caption = ui::gr_text(736) + GetTimeFromSec(std::uint32_t(elapsed * (length - total) / total));
      last_refresh = now;
      draw_progress(progress, total, length_text);
      show_speed(speed, unit);
    }
    Application->ProcessMessages();
    if (got <= 0 || Unit34::cancflag) break;
  }
  draw_progress(progress, total, length_text);
  show_speed(speed, unit);
  out.close();
  reply->abort();
  Panel2->Font->Color = clBlack;
  Label2->Caption = ui::gr_text(error ? 733 : 732) + "(" + AnsiString(std::to_string(total)) + fns(10) + ")";
  Label2->Font->Style = TFontStyles() << fsBold;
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
