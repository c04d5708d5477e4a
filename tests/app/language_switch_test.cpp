// The language switch: every caption of every window in the language in use, and back again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/create_forms.h"
#include "canvas/form1.h"
#include "canvas/display/form10.h"
#include "canvas/picture/form2.h"
#include "canvas/cursor/form24.h"
#include "canvas/unit1_globals.h"
#include "platform/com_controls.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "sound/form31.h"
#include "support/program_folder_guard.h"
#include "text/unit11.h"
#include "ui/form29.h"
#include "ui/form9.h"
#include "ui/lg.h"

namespace {
std::string utf8(const AnsiString& s) { return s.ToUtf8(); }

// One line per caption of every window, its menus and controls, with the control's visibility.
void dump_component(TComponent* c, const std::string& path, std::vector<std::string>& out) {
  std::string caption;
  bool has = true;
  if (auto* l = dynamic_cast<TLabel*>(c)) caption = utf8(l->Caption) + (l->Visible ? "" : " [hidden]");
  else if (auto* p = dynamic_cast<TPanel*>(c)) caption = utf8(p->Caption);
  else if (auto* g = dynamic_cast<TGroupBox*>(c)) caption = utf8(g->Caption);
  else if (auto* b = dynamic_cast<TButton*>(c)) caption = utf8(b->Caption);
  else if (auto* k = dynamic_cast<TCheckBox*>(c)) caption = utf8(k->Caption);
  else if (auto* t = dynamic_cast<TTabSheet*>(c)) caption = utf8(t->Caption);
  else if (auto* m = dynamic_cast<TMenuItem*>(c)) caption = utf8(m->Caption) + (m->Checked ? " [x]" : "");
  else if (auto* f = dynamic_cast<TForm*>(c)) caption = utf8(f->Caption);
  else has = false;
  if (has) out.push_back(path + " " + caption);
  for (int i = 0; i < c->ComponentCount(); ++i) dump_component(c->Components(i), path + "/" + std::to_string(i), out);
}

std::vector<std::string> dump_all() {
  std::vector<std::string> out;
  const auto& forms = Application->forms();
  for (std::size_t i = 0; i < forms.size(); ++i) dump_component(forms[i], "form" + std::to_string(i), out);
  return out;
}

class LanguageSwitch : public testing::Test {
protected:
  void SetUp() override {
    if (!Form1) app::create_forms();
    Lg::CurLang = Lg2::CurLang = 0;
    Form1->N10->Checked = true;
    Form1->English1->Checked = false;
    Unit1::Recreation();   // as the start-up does in Russian
  }
  void TearDown() override {
    Lg::CurLang = Lg2::CurLang = 0;
    Unit1::OldMode = false;
  }
  support::TempProgramFolder folder;
};

TEST_F(LanguageSwitch, TwoSwitchesGiveBackEveryCaption) {
  const std::vector<std::string> russian = dump_all();
  Form1->N10Click(Form1->N10);
  const std::vector<std::string> english = dump_all();
  Form1->English1Click(Form1->English1);
  EXPECT_EQ(dump_all(), russian);
  // The switch really changed captions in many windows, not just in one.
  ASSERT_EQ(english.size(), russian.size());
  int changed = 0;
  for (std::size_t i = 0; i < russian.size(); ++i) changed += english[i] != russian[i];
  EXPECT_GT(changed, 250);
}

TEST_F(LanguageSwitch, EitherItemFlipsTheLanguageAndTheMarksFollow) {
  const struct {
    TMenuItem* TForm1::*item;
    int lang;
  } clicks[] = {{&TForm1::N10, 1}, {&TForm1::N10, 0}, {&TForm1::English1, 1}, {&TForm1::English1, 0}};
  for (const auto& c : clicks) {
    (Form1->*c.item)->Click();
    EXPECT_EQ(Lg::CurLang, c.lang);
    EXPECT_EQ(Lg2::CurLang, c.lang);
    EXPECT_EQ(bool(Form1->N10->Checked), c.lang == 0);
    EXPECT_EQ(bool(Form1->English1->Checked), c.lang == 1);
  }
}

TEST_F(LanguageSwitch, CaptionsOfSeveralWindowsInBothLanguages) {
  const auto check = [](const char* where, const AnsiString& caption, const char* russian, const char* english) {
    EXPECT_EQ(utf8(caption), Lg::CurLang == 0 ? russian : english) << where;
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "Russian" : "English");
    check("File menu", Form1->N1->Caption, "Файл", "File");
    check("Help menu", Form1->N36->Caption, "Помощь", "Help");
    check("lens title", Form1->Label20->Caption, "Лупа 11x11", "Zoom 11x11");
    check("language menu", Form1->Language1->Caption, "Язык/Language", "Язык/Language");
    check("new-picture dialog", Form2->Caption, "Создать файл", "Create file");
    check("new-picture Cancel", Form2->Panel1->Caption, "Отмена (ESC)", "Cancel (ESC)");
    check("list menu OK", Form9->Panel2->Caption, "Ок (ENTER)", "Ok (ENTER)");
    check("quick course", Form29->Caption, "Обучение", "Training");
    check("quick course button", Form29->Panel2->Caption, "Хорошо (ENTER)", "Okaaay (ENTER)");
    check("quick course space key", Form29->Label52->Caption, "Пробел", "Spacebar");
    check("preview texture switch", Form10->Panel6->Caption, "Текстура (Т)", "Tile mode(T)");
    check("cursor panel spiral", Form24->Label6->Caption, "Спираль:", "Spiral:");
    check("main window Q-mode", Form1->Label37->Caption, "Q-режим:", "Q-mode:");
    check("sound editor", Form31->Caption, "Редактор звука Wubra", "Wubra sound editor");
    // The Cyrillic letters of the angle keys show only in Russian.
    for (TLabel* l : {Form29->Label4, Form29->Label10, Form29->Label16, Form29->Label22})
      EXPECT_EQ(bool(l->Visible), Lg::CurLang == 0);
    Form1->N10Click(Form1->N10);
  }
}

TEST_F(LanguageSwitch, ConditionalCaptionsAndThePasteAnchorFollowTheStateAtTheSwitch) {
  Lg::CurLang = Lg2::CurLang = 1;
  for (const bool eight : {true, false}) {
    Unit1::OldMode = eight;
    Form1->UNI11->Checked = eight;
    Unit11::horisanchor = 0;
    Unit11::vertanchor = 1;
    Unit1::Recreation();
    EXPECT_EQ(utf8(Form1->Label18->Caption), eight ? "8 bit" : "24 bit");
    EXPECT_EQ(utf8(Form1->Label59->Caption), eight ? "Simple" : "Super");
    EXPECT_EQ(Unit11::horisanchor, 2);
    EXPECT_EQ(Unit11::vertanchor, 2);
  }
}
}  // namespace
