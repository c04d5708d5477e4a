// The update check: build numbers, the choice of offer, and the whole check against a web server
// on the loopback address.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/image.h"
#include "platform/modal_script.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "support/http_responder.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/form12.h"
#include "ui/form18.h"
#include "net/form34.h"
#include "ui/form33.h"
#include "ui/lg.h"
#include "ui/update_versions.h"

namespace {
// The rows also pin what happens when dots run short: "1360" and "2.1360" both give 1360, so the
// last field there is taken. Leading zeros are dropped, "007" giving 7.
TEST(UpdateVersions, BuildNumberIsTheFieldAfterTheThirdDot) {
  const struct {
    const char* text;
    int build;
  } rows[] = {{"1.5.2.1352", 1352}, {"1360", 1360}, {"2.1360", 1360}, {"0.1.0.1", 1}, {"1.5.2.007", 7}};
  for (const auto& r : rows) EXPECT_EQ(ui::build_number(r.text), r.build) << r.text;
  // A blank, tab or line break around the number is refused, not trimmed. "$550" is on the list
  // because Pascal number parsing reads it as hexadecimal, and it would then pass as 1360.
  // "1.5.2.1.7" fails because "1.7" is left after the third dot, and "1.5.2." because nothing is
  // left.
  for (const char* bad : {"1.5.3.1360\r\n", "1.5.3.1360 ", "1.5.3.1360\t", "1.5.3. 1360", "1.5.3.$550", "1.5.3.-",
                          "1.5.2.1.7", "<html>404</html>", "1.5.2.", "1.5.2.13a"})
    EXPECT_THROW(ui::build_number(bad), EConvertError) << bad;
}

// Newer is meant strictly: with own build 1352, a release and a beta of 1352 give no offer. A
// release of 1360 wins over a beta of 1355 and over one of 1360, while a release of 1300 with a
// beta of 1353 gives the beta.
TEST(UpdateVersions, OfferGoesToTheNewerAndATieToTheRelease) {
  using ui::UpdateOffer;
  const struct {
    int own, release, beta;
    UpdateOffer offer;
  } rows[] = {{1352, 1352, 1350, UpdateOffer::None},   {1352, 1352, 1352, UpdateOffer::None},
              {1352, 1360, 1360, UpdateOffer::Release}, {1352, 1360, 1355, UpdateOffer::Release},
              {1352, 1350, 1355, UpdateOffer::Beta},    {1352, 1300, 1353, UpdateOffer::Beta}};
  for (const auto& r : rows)
    EXPECT_EQ(ui::choose_update(r.own, r.release, r.beta), r.offer) << r.own << " " << r.release << " " << r.beta;
}

// A copy of what the message box held, taken while it was open, so the test can compare it after
// the box has closed.
struct Shown {
  std::string text, caption;
  // Whether Image3 of the box was visible; the rows expect it with the error messages and not with
  // the offers.
  bool stop = false;
};

// The windows, the language and the update site are globals shared with other tests. SetUp
// therefore sets what the check reads, and TearDown puts the language back to 0 and the site back
// to its former value.
class UpdateCheck : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();   // the download command the offer leads to
    // A window another test has already created is used again.
    if (!Form12) Application->CreateForm(Unit12::Form12);
    if (!Form18) Application->CreateForm(Unit18::Form18);
    if (!Form33) Application->CreateForm(Unit33::Form33);
    if (!Form34) Application->CreateForm(Unit34::Form34);   // the download command asks it first
    Lg::CurLang = Lg2::CurLang = 1;
    // The program's own version for every test here, so build 1352 is what each release and beta
    // is measured against.
    Unit18::versaupd = "1.5.2.1352";
    // A marker: an accepted offer writes the package's address over it, and with no download the
    // text must still be there.
    Form33->RichEdit1->Text = "untouched";
  }
  void TearDown() override {
    Lg::CurLang = Lg2::CurLang = 0;
    Unit18::updsite = m_site;
  }
  // Runs the check against root, answering the one message box with result; an accepted offer
  // then asks where to save the package, and that question is cancelled.
  Shown run(const std::string& root, int result, bool save_asked = false) {
    Unit18::updsite = AnsiString(root);
    Shown shown;
    platform::ModalAnswer a;
    a.result = result;
    // The action runs while the box is open, which is when its texts can be read. Taking shown by
    // reference holds because the click below returns before run does.
    a.action = [&shown] {
      shown.text = AnsiString(Form12->Label1->Caption).ToUtf8();
      shown.caption = AnsiString(Form12->Caption).ToUtf8();
      shown.stop = Form12->Image3->Visible;
    };
    // Answers are used in the order they are queued, so the one for the message box goes in ahead
    // of the one for the save question.
    platform::queue_modal_answer(a);
    bool saved_asked = false;
    if (save_asked) {
      platform::ModalAnswer save;
      save.result = 0;
      save.action = [&saved_asked] { saved_asked = true; };
      platform::queue_modal_answer(save);
    }
    // The whole check happens inside this call: both requests, the message box and, after a yes,
    // the save question.
    Form18->Panel3Click(Form18->Panel3);
    EXPECT_EQ(answers.remaining(), 0) << "exactly one message box, then the save question if offered";
    // With save_asked false no second answer was queued, so this fails only when an expected
    // question did not come.
    EXPECT_EQ(saved_asked, save_asked);
    return shown;
  }
  support::ModalAnswersGuard answers;
  // Filled when the fixture is constructed, which is before SetUp and before run first changes the
  // site.
  AnsiString m_site = Unit18::updsite;
};

TEST_F(UpdateCheck, EachAnswerOfTheSiteGivesItsMessage) {
  const std::string old_text = "You have old Morlinta Vestrel 1.5.2.1352";
  const struct {
    const char* name;
    const char* release;
    const char* beta;
    int answer;   // 1 yes, 7 no
    std::string text, caption;
    bool stop;
    const char* download;   // file offered, nullptr when none
  } rows[] = {
      {"own newest", "1.5.2.1352", "1.5.2.1350", 1, "You have newest Morlinta Vestrel 1.5.2.1352", "Check updates",
       false, nullptr},
      {"release newer, tie with beta", "1.5.2.1360", "1.5.2.1360", 1,
       old_text + ", but www.example.org has new version 1.5.2.1360! Download it?", "Check updates", false,
       "mln.zip"},
      {"beta newer", "1.5.2.1350", "1.5.2.1355", 1,
       old_text + ", but www.example.org has new BETA-version 1.5.2.1355! Download it?", "Check updates", false,
       "morlinta.exe"},
      {"offer declined", "1.5.2.1360", "1.5.2.1350", 7,
       old_text + ", but www.example.org has new version 1.5.2.1360! Download it?", "Check updates", false,
       nullptr},
      {"line break after the version", "1.5.3.1360\r\n", "1.5.2.1350", 1, "Version-checking error", "Fhtagn", true,
       nullptr},
      {"blank after the version", "1.5.3.1360 ", "1.5.2.1350", 1, "Version-checking error", "Fhtagn", true, nullptr},
      {"tab after the beta", "1.5.2.1350", "1.5.3.1360\t", 1, "Version-checking error", "Fhtagn", true, nullptr},
      {"error page instead of the beta", "1.5.2.1352", nullptr, 1, "Version-checking error", "Fhtagn", true,
       nullptr},
      {"empty beta file", "1.5.2.1360", "", 1, "Update site www.example.org is unreachable =(", "Fhtagn", true,
       nullptr},
  };
  // Every row has its own server, so the request count and the root address belong to that row
  // alone.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::map<std::string, std::string> files = {{"/mlnupd.ini", r.release}};
    // With no beta the name is not served at all, and the check gets the server's error page as
    // the file's text. An empty string is another case: the file is there with no bytes, and the
    // message is then the unreachable one.
    if (r.beta) files["/mlnbeta.ini"] = r.beta;
    support::HttpResponder server(files);
    // Set again for each row, because an accepted offer in an earlier row has left its address
    // here.
    Form33->RichEdit1->Text = "untouched";
    const Shown shown = run(server.root(), r.answer, r.download != nullptr);
    EXPECT_EQ(shown.text, r.text);
    EXPECT_EQ(shown.caption, r.caption);
    EXPECT_EQ(shown.stop, r.stop);
    // The count stays 2 even when the release text is unusable, so the beta is asked for before
    // the first answer is judged.
    EXPECT_EQ(server.requests(), 2) << "both files are asked for";
    const std::string carried = AnsiString(Form33->RichEdit1->Text).ToUtf8();
    EXPECT_EQ(carried, r.download ? server.root() + r.download : "untouched");
  }
}

// A port nobody listens on refuses the connection, so the message comes from the failed request
// and not from a bad answer.
TEST_F(UpdateCheck, ServerDownGivesTheUnreachableMessage) {
  const Shown shown = run("http://127.0.0.1:" + std::to_string(support::HttpResponder::closed_port()) + "/", 1);
  EXPECT_EQ(shown.text, "Update site www.example.org is unreachable =(");
  EXPECT_EQ(shown.caption, "Fhtagn");
  EXPECT_TRUE(shown.stop);
}

TEST_F(UpdateCheck, OnlyTheFirstHundredBytesAreRead) {
  // Read whole, the build would be 2000 and newer; its first 100 bytes end in the zeros.
  const std::string release = "1.5.2." + std::string(94, '0') + "2000";
  support::HttpResponder server({{"/mlnupd.ini", release}, {"/mlnbeta.ini", "1.5.2.1"}});
  // The 6 characters of "1.5.2." and the 94 zeros are exactly 100 bytes, so the release counts as
  // build 0 and, like the beta's 1, is below 1352. The answer 7 means that an offer, if one came
  // after all, would be declined and open no save question.
  const Shown shown = run(server.root(), 7);
  EXPECT_EQ(shown.text, "You have newest Morlinta Vestrel 1.5.2.1352");
}

TEST_F(UpdateCheck, RussianTextsInRussian) {
  // SetUp has chosen English, so the language has to be changed after it and before the check
  // runs.
  Lg::CurLang = Lg2::CurLang = 0;
  support::HttpResponder server({{"/mlnupd.ini", "1.5.2.1352"}, {"/mlnbeta.ini", "1.5.2.1352"}});
  const Shown shown = run(server.root(), 1);
  EXPECT_EQ(shown.text, "У тебя самая новая Morlinta Vestrel 1.5.2.1352");
  EXPECT_EQ(shown.caption, "Проверка обновлений");
}
}  // namespace
