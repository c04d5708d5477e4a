// The browser window driven without a mouse and by its drawn panel: hotkeys, scrolling and zoom,
// the keyboard mouse, the on-screen keyboard and the click into the address.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <map>
#include <string>
#include <utility>

#include "app/create_forms.h"
#include "net/browser/key_tables.h"
#include "net/form28.h"
#include "platform/bitmap.h"
#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "platform/virtual_pointer.h"
#include "platform/net/web_view.h"
#include "support/http_responder.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/lg.h"

namespace {
class BrowserKeys : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    app::create_forms();
    Lg::CurLang = Lg2::CurLang = 1;
    Unit28::mainmode = 0;
    Unit28::frmactive = true;
    Unit28::ckeyb = Unit28::clang = Unit28::cshift = 0;
    Form28->Show();
    // The offscreen platform keeps a hidden window as its focus window and then ignores a new
    // activation of it: another window takes the focus first.
    TForm other(nullptr);
    other.Show();
    other.BringToFront();
    support::pump_until([&] { return other.Active(); }, 1000);
    other.Hide();
    Form28->BringToFront();
    support::pump_until([] { return Form28->Active(); });
    Form28->FormResize(Form28);
  }
  void TearDown() override {
    platform::clear_held_keys();
    Unit28::mousmode = false;
    Unit28::wfk = Unit28::wfr = false;
    Unit28::ckeyb = Unit28::clang = Unit28::cshift = 0;
    Unit28::cspd = 0;
    Unit28::curzoom = 100;
    Unit28::frmactive = false;
    Form28->Timer1->Enabled = false;
    Form28->Timer2->Enabled = false;
    Form28->Hide();
  }
  bool load(const std::string& address) {
    int loads = 0;
    const auto complete = Unit28::wb->OnDocumentComplete;
    Unit28::wb->OnDocumentComplete = [&loads, complete](TObject* s) {
      ++loads;
      complete(s);
    };
    Unit28::wb->Navigate(AnsiString(address));
    const bool done = support::pump_until([&] { return loads > 0 && !Unit28::wb->Busy(); }, 20000);
    Unit28::wb->OnDocumentComplete = complete;
    return done;
  }
  // The page puts the answer of an expression into its title (the engine's own script world
  // runs also while the page's scripts are off).
  std::string ask_page(const std::string& expression) {
    Unit28::wb->ExecScript("document.title = 'answer:' + (" + expression + ");");
    std::string answer;
    support::pump_until([&] {
      const std::string t = Unit28::wb->LocationName().c_str();
      if (t.rfind("answer:", 0) != 0) return false;
      answer = t.substr(7);
      return true;
    });
    Unit28::wb->ExecScript("document.title = '';");
    support::pump_until([] { return std::string(Unit28::wb->LocationName().c_str()).rfind("answer:", 0) != 0; });
    return answer;
  }
  void tick3() { Form28->Timer3Timer(Form28->Timer3); }
  void hold(int vk, bool down) { platform::set_key_held_for_test(vk, down); }
  // The centre of the on-screen key at position p of row j.
  static TPoint key_centre(double p, int j) {
    const double u = Unit28::w / 14.0, r = Unit28::h / 4.0;
    return TPoint(int((p + 0.5) * u), int((j + 0.5) * r) + Unit28::skd);
  }
  void click(TPoint at) {
    Form28->kbMouseDown(Form28->kb, mbLeft, TShiftState(), at.x, at.y);
    Form28->kbMouseUp(Form28->kb, mbLeft, TShiftState(), at.x, at.y);
    Application->ProcessMessages();
  }

  support::TempProgramFolder folder;
};

TEST_F(BrowserKeys, AHeldHotkeyActsOncePerPress) {
  support::HttpResponder server(std::map<std::string, std::string>{{"/p.htm", "<html><body>p</body></html>"}});
  ASSERT_TRUE(load(server.root() + "p.htm"));
  for (int press = 1; press <= 2; ++press) {
    hold(VK_F5, true);
    for (int i = 0; i < 4; ++i) tick3();
    hold(VK_F5, false);
    tick3();
    ASSERT_TRUE(support::pump_until([&] { return server.requests_for("/p.htm") == 1 + press && !Unit28::wb->Busy(); }, 20000));
  }
  support::pump_until([] { return false; }, 300);
  EXPECT_EQ(server.requests_for("/p.htm"), 3);
}

// The click that takes the focus from the page into the address selects it, so that an address
// typed then replaces it; the next click places the caret.
TEST_F(BrowserKeys, TheClickThatTakesTheFocusIntoTheAddressSelectsIt) {
  Form28->FormSh();
  Form28->Timer3->Enabled = false;
  const AnsiString address = "http://a.example.org/page";
  Form28->Edit1->Text = address;
  Unit28::wb->SetFocus();
  ASSERT_TRUE(support::pump_until([] { return Unit28::wb->Focused(); }));
  // As the window system sends it: to the window.
  QWidget* top = Form28->widget()->window();
  for (const int x : {20, 60}) {
    const QPointF at(Form28->Edit1->widget()->mapTo(top, QPoint(x, 10)));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, at, top->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(top->windowHandle(), &e);
    }
    EXPECT_TRUE(Form28->Edit1->Focused());
    EXPECT_EQ(int(Form28->Edit1->SelLength), x == 20 ? address.Length() : 0) << "click at " << x;
  }
}

TEST_F(BrowserKeys, CtrlShiftDownInTheLineReachesTheEndOfALongPageInOneTick) {
  support::HttpResponder server(std::map<std::string, std::string>{
      {"/long.htm", "<html><body><div style=\"height:4500px\">top</div>end</body></html>"}});
  ASSERT_TRUE(load(server.root() + "long.htm"));
  Form28->Edit1->SetFocus();
  ASSERT_TRUE(support::pump_until([] { return Form28->Edit1->Focused(); }));
  WORD key = VK_DOWN;
  Form28->FormKeyDown(Form28, key, TShiftState() << ssCtrl << ssShift);
  EXPECT_EQ(Unit28::cspd, 100);
  EXPECT_TRUE(Form28->Timer2->Enabled);
  Form28->Timer2Timer(Form28->Timer2);
  EXPECT_EQ(ask_page("window.scrollY + window.innerHeight >= document.body.scrollHeight"), "true");
  key = VK_DOWN;
  Form28->FormKeyUp(Form28, key, TShiftState());
  EXPECT_EQ(Unit28::cspd, 0);
  EXPECT_FALSE(Form28->Timer2->Enabled);

  // Plain Down: 40 * 40 * 40 / 5000 = 12 pixels a tick; Ctrl+Down 102.
  Unit28::wb->ExecScript("window.scrollTo(0, 0);");
  key = VK_DOWN;
  Form28->FormKeyDown(Form28, key, TShiftState() << ssCtrl);
  EXPECT_EQ(Unit28::cspd, 80);
  Form28->Timer2Timer(Form28->Timer2);
  EXPECT_EQ(ask_page("window.scrollY"), "102");
}

TEST_F(BrowserKeys, ShiftWithTheKnobAtTopZoomsTo600AndAtBottomBackTo100) {
  support::HttpResponder server(std::map<std::string, std::string>{{"/z.htm", "<html><body>zoom</body></html>"}});
  ASSERT_TRUE(load(server.root() + "z.htm"));
  Form28->RepaintKeyboard();
  const int strip_x = int(Unit28::w * 13.5 / 14);
  hold(VK_SHIFT, true);
  struct Row {
    int y, speed, zoom;
  } rows[] = {{Unit28::pry, -100, 600}, {Unit28::pry + Unit28::prh, 100, 100}, {Unit28::pry - 30, -100, 600}};
  for (const Row& r : rows) {
    Form28->kbMouseDown(Form28->kb, mbLeft, TShiftState() << ssShift, strip_x, r.y);
    EXPECT_EQ(Unit28::cspd, r.speed);
    EXPECT_TRUE(Form28->Timer2->Enabled);
    Form28->Timer2Timer(Form28->Timer2);
    EXPECT_EQ(Unit28::curzoom, r.zoom);
    EXPECT_EQ(ask_page("document.body.style.zoom"), std::to_string(r.zoom / 100));
    Form28->kbMouseUp(Form28->kb, mbLeft, TShiftState(), strip_x, r.y);
    EXPECT_EQ(Unit28::cspd, 0);
    EXPECT_FALSE(Form28->Timer2->Enabled);
  }
}

TEST_F(BrowserKeys, KeyboardMouseMovesItsOwnPointerAndClicksInsideThePage) {
  support::HttpResponder server(std::map<std::string, std::string>{
      {"/form.htm", "<html><body style=\"margin:0\"><form action=\"/sent.htm\"><input type=\"hidden\" name=\"v\" "
                    "value=\"1\"><input type=\"submit\" value=\"Go\" style=\"position:absolute;left:0;top:0;"
                    "width:300px;height:200px\"></form></body></html>"},
      {"/sent.htm", "<html><body>sent</body></html>"}});
  ASSERT_TRUE(load(server.root() + "form.htm"));
  // Ctrl+M toggles once both keys are released.
  hold(VK_CONTROL, true);
  hold('M', true);
  tick3();
  tick3();
  EXPECT_FALSE(Unit28::mousmode);
  hold(VK_CONTROL, false);
  hold('M', false);
  tick3();
  ASSERT_TRUE(Unit28::mousmode);
  ASSERT_NE(Form28->pointer, nullptr);
  EXPECT_TRUE(Form28->pointer->Visible());

  const TPoint start = Form28->pointer->Position();
  hold(VK_RIGHT, true);
  const int expected[] = {1, 0, 0, 0, 1, 2, 3, 4, 5, 6};
  int x = start.x;
  for (int step : expected) {
    tick3();
    x += step;
    EXPECT_EQ(Form28->pointer->Position().x, x);
  }
  EXPECT_EQ(Form28->pointer->Position().x - start.x, 22);
  hold(VK_RIGHT, false);
  tick3();
  EXPECT_EQ(Unit28::curspd, 0);

  // Typing in the line does nothing meanwhile.
  Form28->Edit1->Text = "";
  Form28->Edit1->SetFocus();
  platform::post_typed_key('A', "a", false);
  Application->ProcessMessages();
  EXPECT_EQ(AnsiString(Form28->Edit1->Text), "");

  // The button is laid out and the page has drawn a frame before the click: on a busy machine a
  // click that reaches the engine earlier can land nowhere.
  Unit28::wb->ExecScript("requestAnimationFrame(() => requestAnimationFrame(() => { window.drawnForTest = 1; }));");
  ASSERT_TRUE(support::pump_until(
      [&] {
        return ask_page("window.drawnForTest === 1 && "
                        "document.querySelector('input[type=submit]').getBoundingClientRect().width === 300") == "true";
      },
      20000));
  // Space over the page's button presses and releases the left button there: one submission.
  Form28->pointer->SetPosition(Unit28::wb->Left + 50, Unit28::wb->Top + 50);
  hold(VK_SPACE, true);
  tick3();
  EXPECT_EQ(Unit28::ldown, 1);
  tick3();
  hold(VK_SPACE, false);
  tick3();
  EXPECT_EQ(Unit28::ldown, 0);
  EXPECT_TRUE(support::pump_until([&] { return server.requests_for("/sent.htm?v=1") == 1; }, 20000));
  support::pump_until([] { return false; }, 300);
  EXPECT_EQ(server.requests_for("/sent.htm?v=1"), 1);

  hold(VK_CONTROL, true);
  hold('M', true);
  tick3();
  hold(VK_CONTROL, false);
  hold('M', false);
  tick3();
  EXPECT_FALSE(Unit28::mousmode);
  EXPECT_FALSE(Form28->pointer->Visible());
}

TEST_F(BrowserKeys, OnScreenKeyboardTypesItsOwnTableIntoTheLine) {
  click(key_centre(0, 1));   // the keyboard toggle, left half of the first cell of row 1
  ASSERT_EQ(Unit28::ckeyb, 1);
  Form28->Edit1->Text = "";
  Form28->Edit1->SetFocus();
  ASSERT_TRUE(support::pump_until([] { return Form28->Edit1->Focused(); }));

  click(key_centre(0, 0));   // q
  click(key_centre(12.5, 2));   // the language key (double width)
  EXPECT_EQ(Unit28::clang, 1);
  click(key_centre(0, 0));   // й
  click(key_centre(0, 2));   // one-shot Shift
  EXPECT_EQ(Unit28::cshift, 1);
  click(key_centre(0.5, 1));   // Ф
  EXPECT_EQ(Unit28::cshift, 0);
  click(key_centre(12.5, 2));
  click(key_centre(0, 2));
  click(key_centre(0.5, 1));   // A
  click(key_centre(5.5, 3));   // Space
  click(key_centre(7, 3));     // 6
  ASSERT_TRUE(support::pump_until([] { return AnsiString(Form28->Edit1->Text).Length() == 6; }));
  EXPECT_EQ(AnsiString(Form28->Edit1->Text), "qйФA 6"_a);

  // A press in the gap between two keys types nothing.
  const TPoint q = key_centre(0, 0), w = key_centre(1, 0);
  const int gap_x = (Unit28::w / 14) + Unit28::hs / 2 - 1;
  ASSERT_LT(q.x, gap_x);
  ASSERT_LT(gap_x, w.x);
  click(TPoint(gap_x, q.y));
  Application->ProcessMessages();
  EXPECT_EQ(AnsiString(Form28->Edit1->Text), "qйФA 6"_a);

  // Held 1.2 s: once at the press, once after 500 ms, then every 50 ms (14 more). The ticks are
  // the test's: the window's timer, running meanwhile, would add a key of its own wherever the
  // machine took 50 ms between two of them.
  Form28->Edit1->Text = "";
  const TPoint z = key_centre(1, 2);
  const TNotifyEvent repeat = std::exchange(Form28->Timer1->OnTimer, nullptr);
  Form28->kbMouseDown(Form28->kb, mbLeft, TShiftState(), z.x, z.y);
  EXPECT_TRUE(Form28->Timer1->Enabled);
  EXPECT_EQ(int(Form28->Timer1->Interval), 500);
  for (int elapsed = 500; elapsed <= 1200; elapsed += 50) {
    Form28->Timer1Timer(Form28->Timer1);
    EXPECT_EQ(int(Form28->Timer1->Interval), 50);
  }
  Form28->kbMouseUp(Form28->kb, mbLeft, TShiftState(), z.x, z.y);
  Form28->Timer1->OnTimer = repeat;
  EXPECT_FALSE(Form28->Timer1->Enabled);
  ASSERT_TRUE(support::pump_until([] { return AnsiString(Form28->Edit1->Text).Length() == 16; }))
      << AnsiString(Form28->Edit1->Text).ToUtf8();
  EXPECT_EQ(AnsiString(Form28->Edit1->Text), AnsiString(std::string(16, 'z')));
}

TEST(KeyTables, CharactersNamesAndLoadTimes) {
  struct Row {
    int code, lang;
    bool shifted;
    AnsiString text;
  } rows[] = {{81, 0, false, "q"},      {81, 1, false, "й"_a},   {81, 1, true, "Й"_a},    {220, 1, true, "/"},
              {186, 0, true, ":"},      {192, 1, false, "ё"_a},  {191, 0, false, "/"},    {52, 1, true, ";"},
              {51, 1, true, "№"_a},     {54, 0, true, "^"},      {187, 0, false, "="},    {32, 1, false, " "},
              {13, 0, false, ""},       {8, 0, false, ""},       {90, 1, false, "я"_a}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_EQ(net::char_of_code(r.code, r.lang, r.shifted), r.text);
  }
  EXPECT_EQ(net::special_key_name(net::SpecialKey::Language, 1, 0), "Rus");
  EXPECT_EQ(net::special_key_name(net::SpecialKey::Language, 0, 1), "Лат"_a);
  EXPECT_EQ(net::special_key_name(net::SpecialKey::Backspace, 0, 0), "Забой"_a);
  EXPECT_EQ(net::load_time_text(999), "0.99 s");
  EXPECT_EQ(net::load_time_text(2345), "2.34 s");
  EXPECT_EQ(net::load_time_text(0), "0.00 s");
}
}  // namespace

namespace {
using BrowserPanel = support::MainWindowFixture;

// A hidden window's panel is not painted (at start it would be a whole-screen picture nobody
// sees); the window paints it, at the panel's size, as it shows.
TEST_F(BrowserPanel, PaintedWhenTheWindowShowsNotWhileHidden) {
  app::create_forms();
  Unit28::mainmode = 0;
  Form28->Hide();
  Form28->kb->Picture->Bitmap = nullptr;
  Form28->SetBounds(0, 0, 640, 480);
  Form28->FormResize(Form28);
  Form28->RepaintKeyboard();
  EXPECT_TRUE(Form28->kb->Picture->Empty());
  EXPECT_EQ(Unit28::w, int(Form28->kb->Width));   // the panel's layout follows all the same

  Form28->Show();
  ASSERT_FALSE(Form28->kb->Picture->Empty());
  EXPECT_EQ(int(Form28->kb->Picture->Width), int(Form28->kb->Width));
  EXPECT_EQ(int(Form28->kb->Picture->Height), int(Form28->kb->Height));
  TBitmap* b = Form28->kb->Picture->Bitmap;
  bool drawn = false;   // the buttons' frames and captions on black
  for (int y = 0; y < b->Height && !drawn; ++y) {
    const auto* row = static_cast<const std::uint32_t*>(b->ScanLine[y]);
    for (int x = 0; x < b->Width && !drawn; ++x) drawn = (row[x] & 0xFFFFFFu) != 0;
  }
  EXPECT_TRUE(drawn);
  Form28->Hide();
}
}  // namespace
