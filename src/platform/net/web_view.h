// TWebView: a page control on Qt WebEngine, for every window that shows web pages. The engine
// starts on first use (the control first shown, a capture or a script), and is loaded then:
// windows created at start-up cost nothing until they show a page; an address given earlier
// loads then. An engine that cannot be loaded is reported as an exception.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/controls.h"

class TBitmap;
namespace platform {
class WebEngineParts;
class WebPageEvents;
}

class TWebView : public TWinControl {
public:
  explicit TWebView(TComponent* AOwner);
  ~TWebView() override;

  // Applied from the next load on: pictures load by themselves, scripts run, and silent mode,
  // where the page's own alert, confirm and prompt boxes are answered without showing (as
  // cancelled) instead of asking the user.
  void SetSwitches(bool images, bool scripts, bool silent);
  bool silent() const { return m_silent; }
  // Empty: the engine's own user agent. Applies from the next request on.
  void SetUserAgent(const std::string& agent);

  // An address as typed (code page 1251); "about:blank" and the like included.
  void Navigate(const AnsiString& address);
  // A local file (UTF-8 path): the file URL is built from the path, never glued together. A name
  // that holds no regular file that opens (a pipe, a device, a folder) is refused without a load:
  // false, with the reason in *why when given.
  bool NavigateFile(const std::string& path, std::string* why = nullptr);
  // A page that is not on disk (code page 1251, at most 2 MB), shown as if it were the file at
  // path (UTF-8): its relative addresses resolve there.
  void NavigateHtml(const AnsiString& html, const std::string& path);
  void Stop();
  void Reload();
  void GoBack();
  void GoForward();
  // A page or one of its frames is loading.
  bool Busy() const;
  AnsiString LocationURL() const;    // the address on show, readable form
  AnsiString LocationName() const;   // the page title, or the address when it has none
  // Runs a script in the page on show; its result is dropped, its errors stay in the page.
  void ExecScript(const std::string& script);
  // The view as it shows now, into a 32-bit bitmap of its size.
  void CaptureTo(TBitmap* bmp);
  // Lets the page's scripts put plain text on the system clipboard through
  // window.clipboardData.setData("Text", s), from the next load on.
  void SetClipboardBridge(bool on);
  bool clipboard_bridge() const { return m_clipboard; }
  // From the next load on, OnTitleChange reports each title a page's script sets, as it sets
  // it and in order (the engine's own title notices may come late and merged); titles that only
  // the page's markup gives are then not reported. One at a time: titles set while the handler
  // runs (it may let messages run) wait for it to return, and are reported from the event loop.
  void SetScriptTitles(bool on);
  bool script_titles() const { return m_script_titles; }
  // Waits, letting messages run, until the renderer has painted what the page's scripts changed
  // so far (at most max_ms); false when it did not say so in time.
  bool WaitForPaint(int max_ms = 3000);
  // The page's renderer process, 0 while there is none (tests end it to see the error path).
  long long RendererProcessId() const;
  // Ends the page, whatever its scripts do (an endless loop included), and its renderer: the
  // view goes on with a fresh, blank page, with the same switches and bridges. Titles not yet
  // reported are dropped; a WaitForPaint under way returns false.
  void Renew();

  // Events. OnBeforeNavigate: the view (or a frame) starts loading address. OnNewWindow: the
  // page asked for a new window at address; the view then loads it itself, no window opens.
  // OnProgressChange(progress, max): load progress. OnCommandStateChange(command, enable):
  // -1 the busy state changed (read Busy), 1 going forward, 2 going back became possible or
  // not. OnDocumentComplete: a load ended (also a frame's, also a failed one). A renderer that
  // dies is reported as an exception through Application->OnException, from the event loop;
  // the view stays usable and loads again.
  std::function<void(TObject* Sender, const AnsiString& address)> OnBeforeNavigate, OnNewWindow;
  std::function<void(TObject* Sender, int progress, int max)> OnProgressChange;
  std::function<void(TObject* Sender, int command, bool enable)> OnCommandStateChange;
  TNotifyEvent OnDocumentComplete;
  // OnTitleChange: the document's title changed to title. OnAlert: the page called alert(text);
  // when set, it stands in for the engine's own box (also in silent mode).
  std::function<void(TObject* Sender, const AnsiString& title)> OnTitleChange, OnAlert;

  // For the platform layer: starts the engine when it is not running yet.
  platform::WebEngineParts& engine();
  // The engine's view needs an OpenGL window: made so before the form's window is mapped.
  void form_showing() override;

  // For the page's notices: a title a script set, reported in its turn.
  void queue_script_title(const AnsiString& title);

private:
  platform::WebEngineParts* m_engine = nullptr;
  platform::WebPageEvents* m_events = nullptr;
  std::deque<AnsiString> m_titles;   // script titles not yet reported
  bool m_title_due = false;          // a report is asked of the event loop
  bool m_in_title = false;           // OnTitleChange runs
  int m_page_number = 0;             // counts Renew
  std::shared_ptr<char> m_life = std::make_shared<char>();   // tells a handler that the view went
  void report_title();
  void ask_title_report();
  bool m_images = false, m_scripts = false, m_silent = true, m_clipboard = false, m_script_titles = false;
  void install_page_scripts();
  void load_url(const std::string& url);   // fully encoded
  std::string m_agent;
  std::string m_pending;   // address to load once the engine starts (UTF-8 URL text)
  std::string m_pending_html;   // or the page to show there (NavigateHtml), when not empty
};

namespace platform {
// The file URL of a local path (UTF-8), percent-encoded: "file:///tmp/a%20b/x.htm".
std::string file_url(const std::string& path);
// Tests: the folder where the web pages' data (cookies, site storage) lives for the whole
// process, instead of "oxa_data" in the program folder the first view finds (a test's folder,
// removed when the test ends while the engine goes on writing there).
void set_web_data_folder_for_test(const std::string& folder);
}  // namespace platform
