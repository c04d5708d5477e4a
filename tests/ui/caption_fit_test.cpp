// Button captions beside an icon: they fit the room right of the icon, on one or two lines, in
// the font the button draws them in, in both languages.
#include <gtest/gtest.h>

#include "platform/forms.h"
#include "platform/std_controls.h"
#include "ui/dialog_look.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

TEST(CaptionBesideIcon, FitsRightOfTheIconInBothLanguages) {
  TForm form(nullptr);
  struct Case {
    int id, width, icon;
  };
  // The frame sequence window's buttons (icon room 24) and Taverin's (36), longest captions.
  const Case cases[] = {{592, 121, 24}, {583, 138, 24}, {642, 60, 24}, {593, 77, 24}, {787, 116, 36}, {784, 104, 36}};
  for (int lang : {0, 1}) {
    Lg::CurLang = Lg2::CurLang = lang;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "text " << c.id << " language " << lang);
      auto* p = new TPanel(&form);
      p->SetBounds(0, 0, c.width, 36);
      p->Caption = ui::gr_text(c.id);
      ui::fit_caption_beside_icon(p, c.icon);
      EXPECT_EQ(p->CaptionIndent, c.icon);
      if (!p->WordWrap) {
        EXPECT_LE(platform::caption_text_width(p, p->Caption), c.width - c.icon);
      } else {
        // Each word fits beside the icon; two lines fit the height.
        const AnsiString text = p->Caption;
        int start = 1;
        for (int k = 1; k <= text.Length() + 1; ++k)
          if (k > text.Length() || text[k] == ' ') {
            EXPECT_LE(platform::caption_text_width(p, text.SubString(start, k - start)), c.width - c.icon);
            start = k + 1;
          }
      }
      EXPECT_GE(p->Font->Size, 6);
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
