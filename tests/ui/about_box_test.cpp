// The About box and the quick course close on Enter and on their OK buttons; the version
// histories keep their format.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "platform/image.h"
#include "platform/std_controls.h"
#include "support/program_folder_guard.h"
#include "ui/dialog_driving.h"
#include "ui/form18.h"
#include "ui/form29.h"
#include "ui/version_history.h"

namespace {
using namespace dialogs_test;

// Both forms must exist before the table is built, because each row copies the form pointer as it
// is at that moment.
TEST(AboutBox, EnterAndTheOkButtonCloseWithResultOne) {
  support::ModalAnswersGuard answers;
  made(Unit18::Form18);
  made(Unit29::Form29);
  const struct {
    const char* name;
    TForm* form;
    std::function<void()> act;
  } rows[] = {
      {"About box, Enter", Form18, [] { active(Form18); tap(VK_RETURN); }},
      {"About box, OK pressed", Form18, [] { press(Form18->Panel2); }},
      {"About box, OK icon pressed", Form18, [] { press(Form18->Image2); }},
      {"quick course, Enter", Form29, [] { active(Form29); tap(VK_RETURN); }},
      {"quick course, OK released", Form29, [] { click(Form29->Panel2); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    answer(mrCancel, r.act);   // a window the action leaves open would end with Cancel
    // ShowModal returns only once the window has closed, so the row's action has to be queued
    // before this call.
    EXPECT_EQ(r.form->ShowModal(), mrOk);
  }
}

TEST(AboutBox, OtherKeysLeaveTheQuickCourseOpen) {
  support::ModalAnswersGuard answers;
  made(Unit29::Form29);
  // The mrCancel expected below is the queued result, used because the window is still open after
  // the three keys; mrOk would mean that one of them had accepted it.
  answer(mrCancel, [] { active(Form29); tap(VK_ESCAPE); tap(VK_SPACE); tap('Q'); });
  EXPECT_EQ(Form29->ShowModal(), mrCancel);
}

TEST(VersionHistory, BothLanguagesFollowTheReleaseNoteFormat) {
  const std::regex date(R"(\d{1,2}\.\d{1,2}\.\d{4})"), version(R"(v\d+\.\d+\.\d+\.\d+)");
  for (const char* name : {"HISTRU", "histen"}) {
    SCOPED_TRACE(name);
    const std::string text = ui::history_resource(name).ToUtf8();
    ASSERT_FALSE(text.empty());
    // Compares the first line end only: with CR at 5, LF must be at 6. Without any CR LF, npos + 1
    // wraps to 0 and the check fails.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF line ends";
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l.back() == '\r' ? l.substr(0, l.size() - 1) : l);
    // Releases: date, version, then headings ending in ":" and notes starting "- ".
    bool release_start = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      // An empty line ends a release, so the next line with text must be a date; several empty
      // lines in a row change nothing.
      if (l.empty()) {
        release_start = true;
        continue;
      }
      if (release_start) {
        EXPECT_TRUE(std::regex_match(l, date)) << l;
        // A date on the last line stops the test here, before ++i reads past the end. That
        // increment also consumes the version line, so the loop goes on with the first heading or
        // note.
        ASSERT_LT(i + 1, lines.size());
        EXPECT_TRUE(std::regex_match(lines[++i], version)) << lines[i];
        release_start = false;
        continue;
      }
      // rfind with position 0 is a prefix test. Empty lines were skipped above, so back() has a
      // character to read.
      EXPECT_TRUE(l.rfind("- ", 0) == 0 || l.back() == ':') << l;
    }
  }
  EXPECT_TRUE(ui::history_resource("HISTDE").IsEmpty());
}
}  // namespace
