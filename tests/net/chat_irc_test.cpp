// The chat over IRC: identification, the event lines, names and listings, the channel the
// input line talks to, the slash commands; a fake server on loopback sees every line sent.
// The browser's address line: searches and addresses against a loopback web server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/create_forms.h"
#include "net/chat/chat_markup.h"
#include "net/form28.h"
#include "net/form30.h"
#include "net/irc_client.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/edits.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "platform/net/web_view.h"
#include "support/http_responder.h"
#include "support/irc_peers.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "support/temp_files.h"
#include "ui/lg.h"

namespace {
AnsiString tx(int id) {
  AnsiString s;
  Lg::TVX(id, s);
  return s;
}

std::string count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return std::to_string(n);
}

class ChatIrc : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    app::create_forms();
    Lg::CurLang = Lg2::CurLang = 1;
    Unit28::mainmode = 1;
    Unit28::passw = "";
    Unit28::curchan = -1;
    Unit28::cinvis = 1;
    Unit28::showchat = 0;
    Unit28::opcolor = "09";
    Unit28::vcolor = "08";
    Unit28::uscolor = "00";
    Unit28::invchan = "";
  }
  void TearDown() override {
    Form28->DoDisconnect();
    Form28->DropListing();
    Form28->Timer4->Enabled = false;
    Form28->Timer5->Enabled = false;
    Form28->SendTim->Enabled = false;
    Form28->Edit1->Clear();
    Unit28::mainmode = 0;
    Unit28::passw = "";
    Unit28::showchat = 1;
  }
  // Connects to the fake server and registers as "tavik".
  void connect() {
    net::IrcClient& c = *Form28->IdIRC1;
    c.Host = "127.0.0.1";
    c.Port = server.port();
    c.SetNick("tavik");
    c.AltNick = "_tavik";
    Form28->DoConnect();
    ASSERT_TRUE(server.accept_client());
    server.send(":srv 001 tavik :Welcome\r\n");
    ASSERT_TRUE(support::pump_until([] { return Form28->IdIRC1->Connected(); }));
  }
  // Everything the client sent so far: its answer to a ping comes after all of it.
  std::string sent_so_far() {
    server.send("PING :sync" + std::to_string(++pings) + "\r\n");
    return server.received("sync" + std::to_string(pings));
  }
  std::string page() const { return support::read_file(folder.file("chat.htm")); }
  // True once the log shows text (as its markup).
  bool logged(const AnsiString& text, int ms = 5000) {
    const std::string markup = net::chat_markup(text.str());
    return support::pump_until([&] { return page().find(markup) != std::string::npos; }, ms);
  }
  std::size_t at(const AnsiString& text, std::size_t from = 0) const { return page().find(net::chat_markup(text.str()), from); }
  void enter(const char* line) {
    Form28->Edit1->Text = line;
    Form28->ChatEnter();
  }
  // The pixels of the painted stop button (column 0, row -4 of the panel).
  static std::vector<std::uint32_t> stop_button() {
    Form28->RepaintKeyboard();
    const TBitmap* b = Form28->kb->Picture->Bitmap;
    std::vector<std::uint32_t> px;
    for (int y = std::max(0, Unit28::skd - Unit28::h); y < Unit28::skd - 3 * Unit28::h / 4; ++y)
      px.insert(px.end(), b->row32(y), b->row32(y) + Unit28::w / 14);
    return px;
  }

  support::TempProgramFolder folder;
  support::FakeIrcServer server;
  int pings = 0;
  const AnsiString c3 = "\x03";
};

TEST_F(ChatIrc, APasswordIsSentOnceToNickServAndNeverLogged) {
  Unit28::passw = "pw";
  connect();
  QElapsedTimer clock;
  clock.start();
  const std::string sent = server.received("MODE tavik +i");
  const std::size_t identify = sent.find("PRIVMSG NickServ :identify pw\r\n");
  ASSERT_NE(identify, std::string::npos) << sent;
  EXPECT_LT(identify, sent.find("MODE tavik +i\r\n"));
  EXPECT_GE(clock.elapsed(), 400);   // the first identification tick is 500 ms after the welcome
  ASSERT_TRUE(support::pump_until([] { return !Form28->Timer5->Enabled; }));
  EXPECT_EQ(count_of(sent_so_far(), "identify"), "1");
  EXPECT_TRUE(logged(tx(3)));

  enter("/NS identify pw");
  EXPECT_NE(server.received("PRIVMSG nickserv :identify pw").find("PRIVMSG nickserv :identify pw\r\n"), std::string::npos);
  EXPECT_TRUE(logged(c3 + "13[" + tx(15) + "nickserv]: ****************" + c3));
  EXPECT_EQ(page().find("identify pw"), std::string::npos);
  EXPECT_EQ(Form28->Edit1->Text, "");
}

TEST_F(ChatIrc, WithoutAPasswordOnlyTheModeIsSent) {
  Unit28::cinvis = 0;
  connect();
  const std::string sent = server.received("MODE tavik -i");
  EXPECT_NE(sent.find("MODE tavik -i\r\n"), std::string::npos);
  EXPECT_EQ(sent.find("NickServ"), std::string::npos);
}

TEST_F(ChatIrc, NamesMessagesAndTheCurrentChannel) {
  connect();
  server.send(":tavik!u@h JOIN :#a\r\n:tavik!u@h JOIN :#x\r\n");
  server.send(":srv 353 tavik = #x :@bob +Al carl @Dan ann\r\n:srv 366 tavik #x :End of NAMES\r\n");
  ASSERT_TRUE(logged(c3 + "00carl" + c3));
  EXPECT_EQ(Unit28::curchan, 1);
  std::size_t last = at(c3 + "00" + tx(7) + "#x" + tx(8) + "5" + tx(9) + c3);
  ASSERT_NE(last, std::string::npos);
  for (const char* entry : {"09@bob", "09@Dan", "08+Al", "00ann", "00carl"}) {
    const std::size_t next = at(c3 + entry + c3, last);
    ASSERT_NE(next, std::string::npos) << entry;
    last = next;
  }

  // An operator's message on channel 2, a private one, an action, a CTCP query.
  server.send(":bob!b@h PRIVMSG #x :hello\r\n:Bob!b@h PRIVMSG tavik :hi\r\n:ann!a@h PRIVMSG #x :\x01" "ACTION waves\x01\r\n");
  EXPECT_TRUE(logged("[2.#x] " + c3 + "09@bob" + c3 + ":hello"));
  EXPECT_TRUE(logged(c3 + "13[" + tx(14) + "Bob]:hi" + c3));
  EXPECT_TRUE(logged("[2.#x] ann waves"));
  server.send(":bob!b@h PRIVMSG tavik :\x01VERSION\x01\r\n");
  EXPECT_NE(server.received("VERSION MLN Tavik IRC 1.0").find("NOTICE bob :\x01VERSION MLN Tavik IRC 1.0\x01"), std::string::npos);

  // Plain text goes to the current channel and shows as our own line there.
  enter("good day");
  EXPECT_NE(server.received("PRIVMSG #x :good day").find("PRIVMSG #x :good day\r\n"), std::string::npos);
  EXPECT_TRUE(logged("[2.#x] " + c3 + "00tavik" + c3 + ":good day"));

  // More than 100 names are shown only when asked for.
  std::string many;
  for (int i = 0; i < 101; ++i) many += " u" + std::to_string(i);
  server.send(":srv 353 tavik = #a :" + many.substr(1) + "\r\n:srv 366 tavik #a :End\r\n");
  ASSERT_TRUE(logged(tx(52)));
  EXPECT_NE(at(tx(51)), std::string::npos);
  EXPECT_EQ(at(c3 + "00u100" + c3), std::string::npos);
  Unit28::curchan = 0;
  enter("/NAMES");
  server.received("NAMES #a\r\n");
  server.send(":srv 353 tavik = #a :" + many.substr(1) + "\r\n:srv 366 tavik #a :End\r\n");
  EXPECT_TRUE(logged(c3 + "00u100" + c3));

  // Leaving the current channel 2 of 3 makes channel 1 current.
  server.send(":tavik!u@h JOIN :#c\r\n");
  ASSERT_TRUE(support::pump_until([] { return Unit28::curchan == 2; }));
  Unit28::curchan = 1;
  server.send(":tavik!u@h PART #x\r\n");
  ASSERT_TRUE(support::pump_until([] { return Form28->IdIRC1->Channels().size() == 2; }));
  EXPECT_EQ(Unit28::curchan, 0);
  EXPECT_TRUE(Form28->Timer4->Enabled);
  Form28->Timer4Timer(Form28->Timer4);
  EXPECT_EQ(Form28->Label1->Caption, "1.#a 2.#c ");
}

// The stop button shows the current channel's number, and "-" while no channel is joined: also
// once the last one was left, or F4 went round none (the index is 0 then).
TEST_F(ChatIrc, TheStopButtonShowsADashWhileNoChannelIsJoined) {
  Form28->Show();   // a hidden window's panel is not painted
  const std::vector<std::uint32_t> dash = stop_button();   // before any join
  ASSERT_FALSE(dash.empty());
  Form28->DoStop();
  EXPECT_EQ(Unit28::curchan, 0);
  EXPECT_TRUE(stop_button() == dash) << "F4 with no channel";
  connect();
  server.send(":tavik!u@h JOIN :#a\r\n");
  ASSERT_TRUE(support::pump_until([] { return Form28->IdIRC1->Channels().size() == 1; }));
  EXPECT_FALSE(stop_button() == dash) << "channel 1";
  server.send(":tavik!u@h PART #a\r\n");
  ASSERT_TRUE(support::pump_until([] { return Form28->IdIRC1->Channels().empty(); }));
  EXPECT_EQ(Unit28::curchan, 0);
  EXPECT_TRUE(stop_button() == dash) << "after leaving the last channel";
  Form28->Hide();
}

TEST_F(ChatIrc, TheListingIsSortedByUsersAndTypingStopsIt) {
  connect();
  enter("/LIST");
  server.received("LIST \r\n");
  server.send(":srv 321 tavik Channel :Users Name\r\n:srv 322 tavik #small 2 :a small one\r\n"
              ":srv 322 tavik #big 50 :the big one\r\n:srv 322 tavik #mid 10 :\r\n:srv 323 tavik :End\r\n");
  ASSERT_TRUE(logged(tx(37) + "3", 10000));
  const std::size_t big = at("1/3 " + c3 + "08#big" + c3);
  ASSERT_NE(big, std::string::npos);
  EXPECT_LT(big, at("2/3 " + c3 + "08#mid" + c3));
  EXPECT_LT(at("2/3 " + c3 + "08#mid" + c3), at("3/3 " + c3 + "08#small" + c3));
  EXPECT_NE(at(c3 + "0950" + tx(41) + c3), std::string::npos);
  EXPECT_NE(at(tx(42) + "the big one"), std::string::npos);
  EXPECT_NE(at("3" + tx(39)), std::string::npos);

  // Typing while a long listing comes in drops it.
  server.send(":srv 321 tavik Channel :Users Name\r\n");
  std::string batch;
  for (int i = 0; i < 45; ++i) batch += ":srv 322 tavik #c" + std::to_string(i) + " 1 :t\r\n";
  server.send(batch);
  ASSERT_TRUE(support::pump_until([&] { return count_of(page(), net::chat_markup(tx(40).str())) == "2"; }));
  Form28->Edit1->Text = "typing";
  server.send(":srv 323 tavik :End\r\n");
  EXPECT_TRUE(logged(tx(38)));
  EXPECT_EQ(Unit28::clist, nullptr);
}

// A server may send a long listing unasked. It is written at its own pace while the chat goes on:
// the server's next lines are handled meanwhile, and typing ends the listing.
TEST_F(ChatIrc, ALongListingLeavesTheChatAnswering) {
  connect();
  server.send(":tavik!u@h JOIN :#a\r\n");
  ASSERT_TRUE(support::pump_until([] { return Unit28::curchan == 0; }));
  constexpr int kRows = 3000;
  std::string rows = ":srv 321 tavik Channel :Users Name\r\n";
  for (int i = 0; i < kRows; ++i) rows += ":srv 322 tavik #c" + std::to_string(i) + " " + std::to_string(i) + " :t\r\n";
  // The same channels again in other letter case are counted once.
  for (int i = 0; i < 100; ++i) rows += ":srv 322 tavik #C" + std::to_string(i) + " " + std::to_string(i) + " :T\r\n";
  // Looked at from a timer, which also runs inside a handler that holds the chat up: a while
  // after the listing has begun to be written, the line after it has been shown; then typing.
  bool answered = false;
  QElapsedTimer since;
  QTimer look;
  look.setInterval(100);
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (!since.isValid()) {
      if (at(IntToStr(kRows) + tx(39)) != std::string::npos) since.start();
      return;
    }
    if (since.elapsed() < 1500) return;
    look.stop();
    answered = at(":after the list") != std::string::npos;
    Form28->Edit1->Text = "typed";
  });
  look.start();
  server.send(rows + ":srv 323 tavik :End\r\n:bob!b@h PRIVMSG #a :after the list\r\n");
  EXPECT_TRUE(logged(tx(38), 30000));
  EXPECT_TRUE(answered);
  EXPECT_NE(at("1/" + IntToStr(kRows) + " " + c3 + "08#c2999" + c3), std::string::npos);
  EXPECT_EQ(at(tx(37)), std::string::npos);
  EXPECT_EQ(Unit28::clist, nullptr);
  EXPECT_FALSE(Form28->ListTim->Enabled);
  Unit28::curchan = -1;
}

TEST_F(ChatIrc, SlashCommands) {
  connect();
  enter("/J #a,#b");
  EXPECT_NE(server.received("JOIN #a,#b").find("JOIN #a,#b\r\n"), std::string::npos);
  EXPECT_EQ(count_of(sent_so_far(), "JOIN"), "1");
  server.send(":tavik!u@h JOIN :#a\r\n");
  ASSERT_TRUE(support::pump_until([] { return Unit28::curchan == 0; }));
  enter("/W bob two words");
  EXPECT_NE(server.received("PRIVMSG bob :two words").find("PRIVMSG bob :two words\r\n"), std::string::npos);
  EXPECT_TRUE(logged(c3 + "13[" + tx(15) + "bob]: two words" + c3));
  enter("/P 2");
  EXPECT_TRUE(logged("2" + tx(11)));
  enter("/p 0009");
  EXPECT_TRUE(logged("9" + tx(11)));
  enter("/P 99999999999");
  EXPECT_TRUE(logged("99999999999" + tx(11)));
  enter("/ME smiles");
  EXPECT_NE(server.received("ACTION smiles").find("PRIVMSG #a :\x01" "ACTION smiles\x01"), std::string::npos);
  enter("/RAW PING x");
  EXPECT_NE(server.received("PING x\r\n").find("PING x\r\n"), std::string::npos);
  enter("/COLOR");
  EXPECT_TRUE(logged(c3 + "0,15 15 " + c3 + " =)"));
  server.send(":bob!b@h INVITE tavik :#party\r\n");
  EXPECT_TRUE(logged("bob" + tx(29) + "#party"));
  enter("/I");
  EXPECT_NE(server.received("JOIN #party").find("JOIN #party\r\n"), std::string::npos);
  enter("/part");
  EXPECT_NE(server.received("PART #a").find("PART #a\r\n"), std::string::npos);

  // Nothing goes out and nothing raises once the link is gone; plain text waits for a channel.
  Form28->DoDisconnect();
  ASSERT_TRUE(logged(tx(2)));
  const std::string before = page();
  enter("/W bob later");
  enter("/LIST");
  enter("/NICK other");
  EXPECT_EQ(page(), before);
  Unit28::curchan = -1;
  server.close_client();
}

TEST_F(ChatIrc, AutojoinWaitsForTheWelcome) {
  net::IrcClient& c = *Form28->IdIRC1;
  c.Host = "127.0.0.1";
  c.Port = server.port();
  c.SetNick("tavik");
  Form30->Edit5->Text = "#auto,#more";
  Form28->StartChat();
  Form30->Edit5->Text = "";
  ASSERT_TRUE(server.accept_client());
  EXPECT_NE(server.received("USER ").find("NICK tavik"), std::string::npos);
  EXPECT_EQ(count_of(sent_so_far(), "JOIN"), "0");
  server.send(":srv 001 tavik :Welcome\r\n");
  EXPECT_NE(server.received("JOIN #auto,#more").find("JOIN #auto,#more\r\n"), std::string::npos);
  EXPECT_EQ(count_of(sent_so_far(), "JOIN"), "1");
}

// A slash, a channel number and a blank make that channel current once the blank is released.
TEST_F(ChatIrc, SlashNumberAndBlankSwitchTheChannelAtKeyUp) {
  connect();
  server.send(":tavik!u@h JOIN :#a\r\n:tavik!u@h JOIN :#b\r\n");
  ASSERT_TRUE(support::pump_until([] { return Form28->IdIRC1->Channels().size() == 2; }));
  struct Row {
    const char* typed;
    int channel;          // current channel after it
    const char* logged;   // log line, or nullptr
    const char* left;     // the line after it
  } rows[] = {
      {"/1 ", 0, nullptr, ""},
      {"/2 ", 1, nullptr, ""},
      {"/3 ", 1, "3", ""},
      {"/99999999999 ", 1, "99999999999", ""},
      {"/1x ", 1, nullptr, "/1x "},
      {"/ ", 1, nullptr, "/ "},
  };
  // Keys come to the window, as the window system sends them, and go to the line with the focus.
  Form28->Edit1->widget()->setFocus();
  QWidget* top = Form28->widget()->window();
  top->winId();
  QWindow* line = top->windowHandle();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    Form28->Edit1->Text = AnsiString(std::string(r.typed).substr(0, std::strlen(r.typed) - 1));
    Form28->Edit1->SelStart = 99;
    QCoreApplication::sendEvent(line, &down);
    QCoreApplication::sendEvent(line, &up);
    EXPECT_EQ(Unit28::curchan, r.channel);
    EXPECT_EQ(Form28->Edit1->Text, r.left);
    if (r.logged) { EXPECT_TRUE(logged(AnsiString(r.logged) + tx(11))); }
  }
  Unit28::curchan = -1;
}

// Lines that come while one is handled wait for it: a burst never nests the handlers.
TEST_F(ChatIrc, ABurstOfMessagesIsShownWhole) {
  connect();
  server.send(":tavik!u@h JOIN :#a\r\n");
  ASSERT_TRUE(support::pump_until([] { return Unit28::curchan == 0; }));
  std::string burst;
  constexpr int kLines = 20000;
  for (int i = 1; i <= kLines; ++i) burst += ":bob!b@h PRIVMSG #a :line " + std::to_string(i) + "\r\n";
  server.send(burst);
  EXPECT_TRUE(logged(AnsiString(":line " + std::to_string(kLines)), 120000));
  EXPECT_NE(at(":line 1"), std::string::npos);
  EXPECT_LT(at(":line 19999"), at(":line 20000"));
  Unit28::curchan = -1;
}

TEST_F(ChatIrc, PlainTextWithoutAChannelStaysInTheLine) {
  connect();
  enter("hello");
  EXPECT_TRUE(logged(tx(10)));
  EXPECT_EQ(Form28->Edit1->Text, "hello");
}

TEST_F(ChatIrc, AFailedConnectionSaysWhy) {
  net::IrcClient& c = *Form28->IdIRC1;
  c.Host = "127.0.0.1";
  c.Port = support::HttpResponder::closed_port();
  Form28->DoConnect();
  EXPECT_TRUE(logged(tx(0) + "127.0.0.1:" + IntToStr(c.Port)));
  EXPECT_TRUE(logged(tx(1) + " ("));
  EXPECT_FALSE(c.Connected());
  EXPECT_FALSE(c.Connecting());
}

// A full disk: the chat goes on showing every line, the end of the connection included, says
// once why its log takes no more, and the log keeps whole entries; once the disk has room, the
// lines it missed go in first, in order.
TEST_F(ChatIrc, AFullDiskLeavesTheChatShowingEveryLineAndTheLogWhole) {
  connect();
  const auto said = [&](const char* text) { return c3 + "13[" + tx(14) + "bob]:" + text + c3; };
  const auto shown = [](const AnsiString& text) { return Form28->ChatPage().find(net::chat_markup(text.str())); };
  server.send(":bob!b@h PRIVMSG tavik :one\r\n");
  ASSERT_TRUE(logged(said("one")));
  const std::string before = page();
  const AnsiString full = "Cannot write the chat log chat.htm: File too large";
  {
    const support::FileSizeLimit disk(before.size() + 40);   // room for part of an entry
    server.send(":bob!b@h PRIVMSG tavik :two\r\n:bob!b@h PRIVMSG tavik :three\r\n");
    ASSERT_TRUE(support::pump_until([&] { return shown(said("three")) != std::string::npos; }));
    server.close_client();
    ASSERT_TRUE(support::pump_until([&] { return shown(tx(2)) != std::string::npos; }));
    EXPECT_EQ(page(), before);
    std::size_t last = shown(said("one"));
    for (const AnsiString& line : {said("two"), full, said("three"), tx(2)}) {
      SCOPED_TRACE(line.str());
      const std::size_t next = shown(line);
      ASSERT_NE(next, std::string::npos);
      EXPECT_GT(next, last);
      last = next;
    }
    EXPECT_EQ(count_of(Form28->ChatPage(), full.str()), "1");
  }
  Form28->ChatLog("four", 0);
  const std::string now = page();
  EXPECT_EQ(Form28->ChatPage(), now);
  EXPECT_EQ(now.rfind(before, 0), 0u);
  std::size_t last = 0;
  for (const AnsiString& line : {said("two"), full, said("three"), tx(2), AnsiString("four")}) {
    SCOPED_TRACE(line.str());
    const std::size_t next = at(line, last);
    ASSERT_NE(next, std::string::npos);
    last = next;
  }
  EXPECT_EQ(count_of(now, full.str()), "1");
}

class AddressLine : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    app::create_forms();
    Unit28::mainmode = 0;
    Unit28::cimages = Unit28::cscript = 0;
    Unit28::csilent = 1;
    Unit28::searchhost = AnsiString("127.0.0.1:" + std::to_string(web.port()));
    Form28->Refreshwb();
    Form28->Show();   // a page that was never shown does not start loading
  }
  void TearDown() override {
    Form28->Hide();
    Unit28::searchhost = "www.google.com";
  }
  void enter(const AnsiString& line) {
    Form28->Edit1->Text = line;
    Form28->BrowserEnter();
  }
  support::TempProgramFolder folder;
  support::HttpResponder web{{{"/page.htm", "<html><body>p</body></html>"}}};
};

TEST_F(AddressLine, SearchesAndAddresses) {
  enter("foo bar");
  const std::string search = "/search?q=%66%6F%6F%20%62%61%72";
  EXPECT_EQ(Form28->Edit1->Text.get().str(), "http://" + Unit28::searchhost.str() + search);
  // The engine sends unreserved letters unescaped: the same address.
  EXPECT_TRUE(support::pump_until([&] { return web.requests_for("/search?q=foo%20bar") > 0; }, 20000)) << [&] {
    std::string all;
    for (const std::string& p : web.paths()) all += p + " ";
    return all;
  }();
  const std::string root = "127.0.0.1:" + std::to_string(web.port());
  enter(AnsiString(root + "/page.htm"));
  EXPECT_EQ(Form28->Edit1->Text, AnsiString("http://" + root + "/page.htm"));
  EXPECT_TRUE(support::pump_until([&] { return web.requests_for("/page.htm") > 0; }, 20000)) << [&] {
    std::string all;
    for (const std::string& p : web.paths()) all += p + " ";
    return all;
  }();

  struct Row {
    AnsiString typed, address;
  } rows[] = {
      {"\xC0\xC1\xC2", "/search?q=%D0%90%D0%91%D0%92"},   // three Cyrillic letters
      {"g ab", "/search?q=%61%62"},
      {"word", "/search?q=%77%6F%72%64"},
      {"About:Blank", "About:Blank"},
      {"file:///tmp/a b.htm", "file:///tmp/a%20b.htm"},
  };
  for (const Row& r : rows) {
    enter(r.typed);
    const std::string shown = AnsiString(Form28->Edit1->Text).str();
    const std::string& want = r.address.str();
    EXPECT_TRUE(shown.size() >= want.size() && shown.compare(shown.size() - want.size(), want.size(), want) == 0) << shown;
  }
}
}  // namespace
