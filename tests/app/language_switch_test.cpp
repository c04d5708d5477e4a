// The language switch: every caption of every window in the language in use, and back again.
#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "app/create_forms.h"
#include "canvas/form1.h"
#include "canvas/display/form10.h"
#include "canvas/picture/form2.h"
#include "canvas/cursor/form24.h"
#include "canvas/unit1_globals.h"
#include "imaging/form3.h"
#include "platform/com_controls.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "sound/form31.h"
#include "support/all_windows.h"
#include "support/program_folder_guard.h"
#include "text/unit11.h"
#include "soundsrc/form39.h"
#include "tools/form41.h"
#include "ui/form29.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
// Flattens the component trees of the windows into lines of caption text, then compares those
// lines, or single captions, before and after language switches made mostly through the main
// form's own menu items. The fixture brings the windows up in Russian and puts the language and
// mode globals back afterwards. The language lives in two variables, Lg::CurLang and Lg2::CurLang,
// which are set together here. Tests that work in rounds switch as the last step of a round, so
// the next round meets the other language.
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
  // An empty caption still gives a line, so a text that is blank in one language does not shift
  // the lines after it. A component of another type gives no line, but its children are still
  // visited.
  if (has) out.push_back(path + " " + caption);
  // The path is the chain of component indexes, for example "form0/3/1", so a component that moves
  // changes the dump even when its caption stays the same.
  for (int i = 0; i < c->ComponentCount(); ++i) dump_component(c->Components(i), path + "/" + std::to_string(i), out);
}

// Forms are numbered by their place in the Application's list, so two dumps are comparable only
// while no form is added or removed between them.
std::vector<std::string> dump_all() {
  std::vector<std::string> out;
  const auto& forms = Application->forms();
  for (std::size_t i = 0; i < forms.size(); ++i) dump_component(forms[i], "form" + std::to_string(i), out);
  return out;
}

class LanguageSwitch : public testing::Test {
protected:
  void SetUp() override {
    support::all_windows_in_russian();
  }
  // These globals outlive the fixture, and a test may stop at a failed assertion while still in
  // English.
  void TearDown() override {
    Lg::CurLang = Lg2::CurLang = 0;
    Unit1::OldMode = false;
  }
  // As a member it is constructed before SetUp and destroyed after TearDown, so the temporary
  // folder exists while the windows are made and used.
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
  // The size assertion above must come first, since both lists are indexed by i. A line also
  // counts as changed when only its "[hidden]" or "[x]" mark differs.
  int changed = 0;
  for (std::size_t i = 0; i < russian.size(); ++i) changed += english[i] != russian[i];
  EXPECT_GT(changed, 250);
}

// A window made on its first use, once the language is chosen, comes up captioned as it would
// have been had it been made at start, in either language.
TEST_F(LanguageSwitch, AWindowMadeOnItsFirstUseComesUpInTheLanguageInUse) {
  // The holder is set to null after the delete so that it keeps no pointer to the destroyed window
  // and get() has to make a new one. The empty root path leaves the window's place among the forms
  // out of the comparison.
  const auto made_anew = [](auto& late) {
    std::vector<std::string> before, after;
    dump_component(late.made(), "", before);
    delete late.made();
    late = nullptr;
    dump_component(late.get(), "", after);
    // Guards against two nearly empty dumps passing as equal.
    EXPECT_GT(after.size(), 1u);
    EXPECT_EQ(after, before) << utf8(late->Caption);
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(Lg::CurLang == 0 ? "Russian" : "English");
    made_anew(Unit2::Form2);
    made_anew(Unit9::Form9);
    made_anew(Unit29::Form29);
    made_anew(Unit39::Form39);
    // Fixed texts are checked too, because the comparison above would also pass if both windows
    // held the same wrong language.
    EXPECT_EQ(utf8(Form2->Caption), Lg::CurLang == 0 ? "Создать файл" : "Create file");
    EXPECT_EQ(utf8(Form29->Panel2->Caption), Lg::CurLang == 0 ? "Хорошо (ENTER)" : "Okaaay (ENTER)");
    Form1->N10Click(Form1->N10);
  }
}

TEST_F(LanguageSwitch, EitherItemFlipsTheLanguageAndTheMarksFollow) {
  // Each item is clicked twice running, so the language goes 0, 1, 0, 1, 0: a click on English1
  // while in English goes back to Russian.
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
  // The expected text is chosen by the language in use at the call, not by the round number.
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
  // The language is set directly, without a menu click, so the captions change only when
  // Recreation() runs below.
  Lg::CurLang = Lg2::CurLang = 1;
  for (const bool eight : {true, false}) {
    Unit1::OldMode = eight;
    Form1->UNI11->Checked = eight;
    // Both start values differ from the expected 2, so an anchor that Recreation() left alone
    // would fail its check.
    Unit11::horisanchor = 0;
    Unit11::vertanchor = 1;
    Unit1::Recreation();
    EXPECT_EQ(utf8(Form1->Label18->Caption), eight ? "8 bit" : "24 bit");
    EXPECT_EQ(utf8(Form1->Label59->Caption), eight ? "Simple" : "Super");
    EXPECT_EQ(Unit11::horisanchor, 2);
    EXPECT_EQ(Unit11::vertanchor, 2);
  }
}

// Each captioned control of the main window, the new-picture dialog and the palette window
// against its text of the language in use, after every switch (not only after two).
TEST_F(LanguageSwitch, EachCaptionedControlHoldsItsTextOfTheLanguageInUse) {
  struct Entry {
    const char* name;
    // A function rather than a stored string, because the caption has to be read afresh after each
    // switch.
    std::function<AnsiString()> caption;
    int id;
  };
  // The inner lambda copies the pointer; a reference to the parameter would dangle once the outer
  // call returns.
  const auto label = [](TLabel* l) { return [l] { return AnsiString(l->Caption); }; };
  const auto panel = [](TPanel* p) { return [p] { return AnsiString(p->Caption); }; };
  TForm1* f = Form1;
  TForm3* p = Form3;
  const Entry table[] = {
      {"line weight heading", label(f->Label1), 25},  {"FC heading", label(f->Label3), 20},
      {"BC heading", label(f->Label4), 21},           {"selection heading", label(f->Label9), 30},
      {"effects heading", label(f->Label10), 31},     {"zoom heading", label(f->Label16), 36},
      {"commands heading", label(f->Label21), 45},    {"menu", label(f->Label24), 132},
      {"lens", label(f->Label20), 44},                {"rotation", label(f->Label13), 34},
      {"motion", label(f->Label15), 35},              {"spiral value", label(f->Label6), 215},
      {"Q-mode value", label(f->Label37), 236},       {"cursor", panel(f->Panel3), 27},
      {"focus", panel(f->Panel10), 211},              {"vector", panel(f->Panel11), 212},
      {"circle", panel(f->Panel7), 187},              {"bug", panel(f->Panel5), 33},
      {"marks", panel(f->Panel14), 225},              {"comparator", panel(f->Panel37), 239},
      {"acceleration", panel(f->Panel4), 29},         {"loop", panel(f->Panel2), 65},
      {"mouse", panel(f->Panel8), 202},               {"Q-mode", panel(f->Panel36), 236},
      {"spiral", panel(f->Panel13), 217},             {"return", panel(f->Panel12), 216},
      {"dialog heading", label(Form2->Label1), 10},   {"dialog width", label(Form2->Label2), 11},
      {"dialog height", label(Form2->Label3), 12},    {"dialog TAB hint", label(Form2->Label4), 86},
      {"palette Cancel", panel(p->Panel1), 16},       {"palette OK", panel(p->Panel2), 18},
      {"palette space", label(p->Label2), 19},        {"palette cut", panel(p->Panel23), 763},
      {"palette load", panel(p->Panel28), 769},       {"palette effects", panel(p->Panel30), 768},
      {"palette grid tab", [p] { return AnsiString(p->TabSheet1->Caption); }, 22},
      {"palette spectrum tab", [p] { return AnsiString(p->TabSheet2->Caption); }, 23},
  };
  // Three rounds check Russian, English and Russian again. The last switch leaves English on,
  // which TearDown undoes.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(Lg::CurLang == 0 ? "Russian" : "English");
    for (const Entry& e : table) EXPECT_EQ(utf8(e.caption()), utf8(ui::gr_text(e.id))) << e.name;
    Form1->N10Click(Form1->N10);
  }
}

// In English no shown caption of the main window or the new-picture dialog has a Cyrillic
// letter; the language menu's own "Русский" and "Язык/Language" are meant so. (The palette
// window's value lines are rewritten each time it opens; its fixed captions are in the table.)
void collect_shown_captions(TComponent* c, std::vector<std::string>& out) {
  // Returning here also leaves out everything a hidden item or label owns.
  if (auto* m = dynamic_cast<TMenuItem*>(c); m && !m->Visible) return;
  if (auto* l = dynamic_cast<TLabel*>(c); l && !l->Visible) return;
  std::vector<std::string> own;
  dump_component(c, "", own);   // its own caption, when it has one, comes first, without a path
  // With an empty path a component's own line starts with a space, as in " File", while a child's
  // starts with its index, as in "/3 File". When the component has no caption, own[0] is therefore
  // a child's line and is dropped; the child adds it in its own call.
  if (!own.empty() && own[0].rfind(" ", 0) == 0) out.push_back(own[0]);
  for (int i = 0; i < c->ComponentCount(); ++i) collect_shown_captions(c->Components(i), out);
}

TEST_F(LanguageSwitch, EnglishWindowsShowNoCyrillic) {
  // The 3D editor made in Russian: its panels' fixed Russian captions have English rows too.
  TForm* const rondu = Unit41::Form41.get();
  Form1->N10Click(Form1->N10);
  ASSERT_EQ(Lg::CurLang, 1);
  for (TForm* form : {(TForm*)Form1, (TForm*)Form2, rondu}) {
    std::vector<std::string> lines;
    collect_shown_captions(form, lines);
    // Without this, a form that yielded no captions would pass the loop below unchecked.
    EXPECT_GT(lines.size(), 10u);
    for (const std::string& line : lines) {
      if (line.find("Русский") != std::string::npos || line.find("Язык/Language") != std::string::npos) continue;
      bool cyrillic = false;
      // The range is the Unicode Cyrillic block, so a Cyrillic "Т" (0x0422) is caught even where
      // it looks just like a Latin "T" (0x0054).
      for (QChar ch : QString::fromStdString(line)) cyrillic |= ch.unicode() >= 0x0400 && ch.unicode() <= 0x04FF;
      EXPECT_FALSE(cyrillic) << line;
    }
  }
}
}  // namespace
