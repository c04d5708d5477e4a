// Services of the Extra and Help menus: file download, time synchronisation and the battery
// indicator.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <future>
#include <optional>
#include <string>
#include <utility>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "net/form34.h"
#include "net/sntp.h"
#include "platform/dialogs.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/devices/power_supply.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "ui/form12.h"
#include "ui/form33.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/own_texts.h"
#include "ui/unit9_painters.h"

namespace {
std::tm local_now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// The pieces between the "|" separators, as they stand.
std::vector<AnsiString> server_names(const AnsiString& list) {
  std::vector<AnsiString> out;
  const std::string s = list.Trim().ToUtf8();
  std::size_t from = 0;
  for (;;) {
    const std::size_t bar = s.find('|', from);
    out.push_back(AnsiString::FromUtf8(s.substr(from, bar == std::string::npos ? std::string::npos : bar - from)));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  return out;
}
}  // namespace

void TForm1::create_service_controls() {
  IdSNTP1 = new net::SntpClient;
  IdSNTP1->Port = 123;
  IdSNTP1->ReceiveTimeout = 20000;
}

AnsiString TForm1::GetAddZero(const AnsiString& s) { return s.Length() < 2 ? "0" + s : s; }

AnsiString TForm1::GetTimeText(const std::tm& d1) {
  return GetAddZero(IntToStr(d1.tm_hour)) + ":" + GetAddZero(IntToStr(d1.tm_min)) + ":" +
         GetAddZero(IntToStr(d1.tm_sec)) + " " + IntToStr(d1.tm_mday) + " " + ui::gr_text(742 + d1.tm_mon + 1) +
         " " + IntToStr(d1.tm_year + 1900);
}

namespace {
// A name lookup and a server that never answers take up to the receive time-out each: the
// windows keep painting meanwhile, and what is typed runs after the command.
net::SyncResult sync_off_the_window_thread(net::SntpClient& client) {
  const TApplication::InputHold hold;
  auto done = std::async(std::launch::async, [&client] { return client.SyncTime(); });
  while (done.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready) Application->ProcessMessages();
  return done.get();
}
}  // namespace

void TForm1::C1Click(TObject*) {
  if (!InputText(ui::gr_text(737), ui::gr_text(738), Unit1::lastntp, true)) return;
  Unit1::lastntp = Form33->RichEdit1->Text;
  for (const AnsiString& name : server_names(Unit1::lastntp)) {
    net::SyncResult r = net::SyncResult::NoAnswer;
    std::tm before{};
    try {
      IdSNTP1->Host = name.ToUtf8();
      before = local_now();
      r = sync_off_the_window_thread(*IdSNTP1);
    } catch (...) {
      continue;
    }
    if (r == net::SyncResult::NoAnswer) continue;
    const std::tm after = local_now();
    if (r == net::SyncResult::Synced) {
      Unit1::MsgBox(ui::gr_text(739) + name + "\r\n" + ui::gr_text(741) + GetTimeText(before) + "\r\n" + ui::gr_text(742) +
                        GetTimeText(after),
                    ui::gr_text(737));
      return;
    }
    // The server answered but this program may not set the clock: say so, with the offset,
    // rather than report a synchronisation that did not happen.
    char offset[64];
    std::snprintf(offset, sizeof offset, "%+.3f", IdSNTP1->LastOffset);
    Unit1::MsgBoxStop(ui::gr_text(740) + Unit1::lastntp + "\r\n" + name + ": " +
                          ui::own_text(ui::OwnText::ClockNotSet, offset),
                      ui::gr_text(737));
    return;
  }
  Unit1::MsgBoxStop(ui::gr_text(740) + Unit1::lastntp, ui::gr_text(737));
}

void TForm1::N148Click(TObject* Sender) {
  // One download at a time: it owns the window and the cancel flag until it ends.
  if (Form34->Downloading()) {
    Form34->Show();
    Form34->BringToFront();
    return;
  }
  // The update check puts the address into the text field itself and passes the canvas.
  if (Sender != Image1 && !InputText(ui::gr_text(722), ui::gr_text(723), Unit1::lasturl, true)) return;
  Unit1::lasturl = Form33->RichEdit1->Text;
  std::string name = Unit1::lasturl.str();
  name.erase(0, name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
  std::erase_if(name, [](char ch) { return ch == ':' || ch == '\\' || ch == '?'; });
  if (name == "." || name == "..") name.clear();  // an address ending so names no file
  TSaveDialog* d = save_dialog("???|*.*", "??? =>");
  d->FileName = AnsiString(name);
  Unit1::ld = true;
  if (!d->Execute()) return;
  Unit34::cancflag = false;
  Form34->Panel2->Font->Color = clGray;
  Unit34::lk = 0;
  Form34->StartDownload(Unit1::lasturl, d->FileName);
}

void TForm1::N146Click(TObject*) { GetBatteryStatus(); }

void TForm1::GetBatteryStatus() { show_battery_status(platform::read_power_status()); }

namespace {
// The battery state last shown and the line it wrote (the status line has other writers).
std::optional<std::pair<platform::PowerStatus, AnsiString>> g_battery_shown;
}  // namespace

void TForm1::recaption_battery_status() {
  if (g_battery_shown && Label23->Caption.get() == g_battery_shown->second) show_battery_status(g_battery_shown->first);
}

void TForm1::show_battery_status(const platform::PowerStatus& st) {
  AnsiString status;
  if (!st.has_battery) {
    status = ui::gr_text(715);
  } else if (st.seconds_left < 0) {
    status = st.ac_online ? ui::gr_text(712) : AnsiString("???");
  } else {
    const int s = st.seconds_left;
    status = ui::gr_text(713) + IntToStr(s / 3600) + ":" + GetAddZero(IntToStr(s / 60 % 60)) + ":" +
             GetAddZero(IntToStr(s % 60));
  }
  TCanvas* c = Image10->Canvas;
  const int w = Image10->Width, h = Image10->Height;
  c->Brush->Color = Lg::formback;
  c->Pen->Color = Lg::formback;
  c->FillRect(Rect(0, 0, w, h));
  if (st.has_battery) {
    Unit9::DrRound2(c, 0, 0, st.percent * (w - 1) / 100, h - 1, false, 48, 111, 160, true);
    Unit9::DrLabelStrokeBd(c, ui::gr_text(714) + IntToStr(st.percent) + " %", w / 2, h / 2, 18, 255, 255, 255, 0, 0, 0, 9);
  }
  Image10->Repaint();
  Label23->Caption = status;
  g_battery_shown = {st, status};
  Application->ProcessMessages();
}
