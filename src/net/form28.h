// src/net/form28.h: TForm28, the browser and chat window. Each section is implemented in the
// file it names (src/net/browser/ unless said otherwise).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms.h"

class TEdit;
class TImage;
class TLabel;
class TTimer;
class TWebView;
class TMainMenu;
class TMenuItem;
class TCanvas;
namespace platform { class VirtualPointer; }
namespace net {
class IrcClient;
struct IrcUser;
struct IrcChannel;
}  // namespace net

class TForm28 : public TForm {
public:
  explicit TForm28(TComponent* AOwner);
  ~TForm28() override;

  TImage* kb = nullptr;        // fills the client area; the panel and the keyboard are drawn on it
  TEdit* Edit1 = nullptr;      // address line (browser) or input line (chat)
  TLabel* Label1 = nullptr;    // hidden: the title line, drawn by the panel painter
  TImage* Image1 = nullptr;    // hidden: the window icon in browser mode
  TImage* Image2 = nullptr;    // hidden: the window icon in chat mode
  TTimer* Timer1 = nullptr;    // panel auto-repeat, 500 ms then 50 ms
  TTimer* Timer2 = nullptr;    // scrolling and zoom, 40 ms
  TTimer* Timer3 = nullptr;    // hotkeys and keyboard mouse, 50 ms
  TTimer* Timer4 = nullptr;    // chat timers
  TTimer* Timer5 = nullptr;
  TTimer* SendTim = nullptr;   // chat log reload, 500 ms once
  TTimer* ListTim = nullptr;   // chat: the next channel of a listing, every 300 ms
  TMainMenu* MainMenu1 = nullptr;     // hidden menu bar holding maximiz1
  TMenuItem* maximiz1 = nullptr;      // F2
  net::IrcClient* IdIRC1 = nullptr;   // the chat's IRC client, owned by the window
  platform::VirtualPointer* pointer = nullptr;   // the keyboard mouse's pointer, inside the window

  // ---- form28.cpp: layout, preparing, closing, focus
  void FormResize(TObject* Sender);
  void FormSh();
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormHide(TObject* Sender);   // a press on the panel ends with the window
  void Defocus();

  // ---- browser_control.cpp: the page control, its events and the rebuild
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void CreateBrowser();
  void CreateWB();
  void DestroyBrowser();
  void Refreshwb();
  void nw2(TObject* Sender, const AnsiString& address);
  void bn(TObject* Sender, const AnsiString& address);
  void pca(TObject* Sender, int Progress, int ProgressMax);
  void csc(TObject* Sender, int Command, bool Enable);
  void dc(TObject* Sender);

  // ---- oxa_pages.cpp: the bookmarks page from "oxa.ini" (nothing without it) and the error
  // page with the last failure's message; both swallow their file errors.
  void ConvertToHtm();
  void ConvertToError();
  void ShowBookmarks();
  void AddBookmark();
  static bool IsNumeric(const AnsiString& s);

  // ---- commands.cpp: the routines of the panel buttons and the hotkeys
  void DoStop();
  void DoRefresh();
  void DoBackward();
  void DoForward();
  void DoBookmarkList();
  void DoBookmarkAdd();
  void DoExitA();
  void DoPics();
  void DoFlash();
  void DoJava();
  void DoScripts();
  static AnsiString GetStringCodes(const AnsiString& s);

  // ---- keys.cpp: activation, hotkeys, the keyboard mouse, scrolling and zoom, key handlers
  void FormActivate(TObject* Sender);
  void FormDeactivate(TObject* Sender);
  void Timer3Timer(TObject* Sender);
  void Timer2Timer(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void Edit1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void Edit1KeyPress(TObject* Sender, char& Key);
  void Edit1KeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void maximiz1Click(TObject* Sender);

  // ---- chat/chat_log.cpp: the chat log page; ChatLog is the only way chat text reaches it
  // A line the log file cannot take still shows; the first such failure is said in the chat.
  void ChatLog(const AnsiString& text, int kind);   // kind 0 Normal, -1 Status, -2 System, -3 Tavik
  void ChatWrite(const AnsiString& line);   // with the entries held before it; throws when it cannot
  // What the chat shows: the log file with the entries it did not take after it.
  std::string ChatPage() const;
  void NewChatLog();   // deletes the log and the entries held for it
  void SendTimTimer(TObject* Sender);

  // ---- chat/irc_events.cpp: the connection, the channels and one log line per IRC event
  void ConnectIrcEvents();
  void StartChat();   // banner, help, connect, auto-join
  void DoConnect();      // returns at once; the outcome is logged when it comes
  void connect_failed(const AnsiString& reason);
  void DoDisconnect();
  void DoJoin(const AnsiString& channel);
  void DoPart(const AnsiString& channel);
  static AnsiString RemoveEnters(const AnsiString& text);
  AnsiString GetChanStr();
  void CheckChanStr();
  void WaitForPause(int ms);   // runs the event loop meanwhile
  void Timer4Timer(TObject* Sender);
  void ListTimTimer(TObject* Sender);
  void DropListing();   // a listing being collected or written ends without a word
  void Timer5Timer(TObject* Sender);
  void IrcMessage(const net::IrcUser* user, const net::IrcChannel* channel, const std::string& content, bool action);
  void IrcNames(const net::IrcChannel& channel);

  // ---- chat/chat_input.cpp: Enter in the input line, style keys, sending with its echo
  void ChatKeyUp(WORD Key, TShiftState Shift);
  void ChatEnter();
  void BrowserEnter();
  void SayAndClear(const AnsiString& target, const AnsiString& text);
  void ActAndClear(const AnsiString& target, const AnsiString& text);
  void SendAndClear(const AnsiString& target, const AnsiString& text, bool action);
  void Edit1Change(TObject* Sender);

  // ---- panel.cpp: the control panel and the on-screen keyboard drawn on kb
  void InitKeyboard();
  void RepaintKeyboard();
  void DrawButton(TCanvas* v, const AnsiString& txt, int x1, int y1, int x2, int y2, int w1, int h1, int act);
  void ControlKeyboard(int x, int y, bool ndk);
  void kbMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void kbMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void EndPress();   // the press and its repeat end: the release's work without the repaint
  void kbMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Timer1Timer(TObject* Sender);
  void PressKey(int key);
  void CheckLayout();
};

namespace Unit28 {
extern platform::LateForm<TForm28> Form28;   // the one instance, made at start-up, alive until exit
extern TWebView* wb;      // the page control; rebuilt after a failure

// Download switches, 0 off and 1 on; applied to the next load (Refreshwb). Java and ActiveX
// have no engine counterpart here: they are kept and shown, nothing more.
extern int cimages;        // pictures load
extern int cdownactivex;   // ActiveX controls may be downloaded
extern int crunactivex;    // ActiveX controls may run
extern int cjava;          // Java applets may run
extern int cscript;        // scripts run
extern int csilent;        // the page's own dialog boxes are answered silently

extern AnsiString mlnfolder;     // the program folder with its trailing separator
extern bool needbooks;           // a new page control opens the bookmarks page
extern bool na;                  // the next completed page shows nas in the address line
extern AnsiString nas;           // the address that failed when the error page was made
extern int curstat;              // 0 idle, 1 a page is loading
extern std::uint32_t lstart;     // tick count when the last load started
extern std::uint32_t lfinish;    // tick count when the last load ended
extern int curprog, maxprog;     // load progress and its maximum
extern bool backenab, forwenab;  // going back / forward is possible
extern int curzoom;              // page zoom in percent, 100..600

extern int mainmode;             // 0 browser, 1 chat
extern int ckeyb;                // 1 while the on-screen keyboard is shown
extern int clang;                // keyboard language of the window: 0 English, 1 Russian
extern int curchan;              // chat: index of the current channel; -1 before any join, 0 when none is left
extern AnsiString invchan;       // chat: channel of the last invitation
extern int cinvis;               // chat: invisible user mode wanted
extern int showchat;             // chat: the log view is reloaded
extern AnsiString opcolor, vcolor, uscolor;   // chat: two-digit colours of op, voiced, plain nicks
extern AnsiString ircfont, ircsize, passw;    // chat: font, font size, NickServ password
extern AnsiString chanstr;       // chat: the channel line the input line last saw
extern int tim5count;            // chat: identification timer ticks since connecting
extern bool manualuserlist;      // chat: the next names reply was asked for
extern std::vector<std::string>* clist;   // chat: channels of a listing in progress
extern AnsiString brklist;       // chat: the input line when the listing began
extern AnsiString searchhost;    // browser: host of the web search

extern int cspd;                 // page scroll speed -100..100 (negative up), 0 still
extern bool mousmode;            // keyboard-driven mouse on
extern int ldown, rdown;         // the keyboard mouse holds the left / right button
extern bool frmactive;           // the window is the active one
extern bool wfk;                 // a hotkey fired: nothing more until wfkey is released
extern int wfkey;
extern bool wfr;                 // Ctrl+M pressed: the keyboard mouse toggles at its release
extern int curspd;               // keyboard mouse acceleration, 0..20
extern int altrep;               // 1 while the panel shows each button's hotkey
extern int cshift;               // on-screen Shift: 0 off, 1 one-shot, 2 caps

// The panel's grid and press state (panel.cpp).
extern int kbl, divf, w, h, skd, hs, vs;
extern bool np, lsta;
extern int px, py, pry, prh;
}  // namespace Unit28
using Unit28::Form28;
