// Button captions beside an icon: 8 points each, so a row of them shares one size; they fit the
// room right of the icon, on one or two lines, in the font the button draws them in, in both
// languages.
#include <gtest/gtest.h>

#include "platform/forms.h"
#include "platform/std_controls.h"
#include "support/caption_fit.h"
#include "ui/dialog_look.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

TEST(CaptionBesideIcon, EightPointsOnOneOrTwoLinesRightOfTheIconInBothLanguages) {
  TForm form(nullptr);
  struct Case {
    int id, width, icon;
  };
  // The frame sequence window's buttons (icon room 20) and Taverin's (36), longest captions.
  const Case cases[] = {{592, 121, 20}, {583, 138, 20}, {642, 60, 20}, {593, 77, 20}, {787, 116, 36}, {784, 104, 36}};
  for (int lang : {0, 1}) {
    Lg::CurLang = Lg2::CurLang = lang;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "text " << c.id << " language " << lang);
      auto* p = new TPanel(&form);
      p->Parent = &form;
      p->BevelInner = bvRaised;   // the buttons' own bevels, which take room from the caption
      p->BevelOuter = bvLowered;
      p->Alignment = taRightJustify;
      p->SetBounds(0, 0, c.width, 36);
      p->Caption = ui::gr_text(c.id);
      ui::fit_caption_beside_icon(p, c.icon);
      EXPECT_EQ(p->CaptionIndent, c.icon);
      EXPECT_EQ(p->Font->Size, 8);
      if (!p->WordWrap) { EXPECT_LE(platform::caption_text_width(p, p->Caption), c.width - c.icon); }
      // Cut by the panel's room: wider than it, or more lines than its height holds.
      for (const auto& f : support::caption_faults(&form)) ADD_FAILURE() << f.caption << " " << f.what << " " << f.where;
      delete p;
    }
  }
  Lg::CurLang = Lg2::CurLang = 1;
}

TEST(CaptionBesideIcon, AShortCaptionStaysOnOneLineAtEightPoints) {
  TForm form(nullptr);
  auto* p = new TPanel(&form);
  p->SetBounds(0, 0, 138, 36);
  p->Caption = "F2";
  ui::fit_caption_beside_icon(p, 24);
  EXPECT_FALSE(p->WordWrap);
  EXPECT_EQ(p->Font->Size, 8);
}

}  // namespace
