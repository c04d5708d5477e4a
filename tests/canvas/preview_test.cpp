// The preview window: opening on the picture, the clipboard picture, the texture and alpha
// views, scrolling and fitting.
#include <gtest/gtest.h>

#include "canvas/form1.h"
#include "canvas/display/form10.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/screen.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "ui/lg.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/lg_helpers.h"

namespace {

constexpr TColor kWhite = RGB(255, 255, 255), kGrey = RGB(128, 128, 128);

class PreviewTest : public support::MainWindowFixture {
protected:
  TForm1* f = nullptr;
  TForm10* p = nullptr;
  support::ModalAnswersGuard answers;

  void SetUp() override {
    support::MainWindowFixture::SetUp();
    f = Unit1::Form1;
    if (!Form10) Application->CreateForm(Unit10::Form10);
    p = Form10;
    picture(40, 30);
  }

  // A w by h true-colour picture, pixel (x, y) of colour RGB(x, y, 7).
  void picture(int w, int h) {
    Unit1::nfwi = w, Unit1::nfhi = h;
    f->N2Click(f->Image9);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) f->SetPica(x, y, RGB(x, y, 7));
  }

  // A clipboard picture of the picture's size whose grey level is 255 on the left half, 0 on
  // the right.
  void mask_clipboard() {
    f->CreateCB(Unit1::bm->Width, Unit1::bm->Height);
    for (int y = 0; y < Unit1::cbm->Height; ++y)
      for (int x = 0; x < Unit1::cbm->Width; ++x) f->SetCB(x, y, x < Unit1::cbm->Width / 2 ? 0xFFFFFF : 0);
  }

  void open() {
    platform::queue_modal_result(mrOk);
    f->N23Click(nullptr);
  }

  void key(WORD k, TShiftState shift = TShiftState()) { p->FormKeyDown(p, k, shift); }
};

TEST_F(PreviewTest, OpensOnThePictureCentredAndWithoutAClipboardKeepsIt) {
  open();
  ASSERT_EQ(p->Image1->Width, 40);
  EXPECT_EQ(p->Image1->Picture->Bitmap->pixel_color(5, 6), RGB(5, 6, 7));
  EXPECT_EQ(p->Image1->Left, (p->ClientWidth - 40) / 2);
  EXPECT_EQ(p->Image1->Top, (p->ClientHeight - 30) / 2);
  EXPECT_EQ(p->Width, Screen->Width);
  EXPECT_TRUE(p->Image1->Visible);
  EXPECT_FALSE(p->Image2->Visible);
  for (TPanel* pad : {p->Panel2, p->Panel3, p->Panel4, p->Panel5, p->Panel7, p->Panel8})
    EXPECT_EQ(pad->Font->Color, kGrey);
  EXPECT_EQ(p->Panel6->Font->Color, kWhite);

  for (WORD k : {'Z', 'Q', 'W', 'A', 'S', 'D'}) {
    SCOPED_TRACE(k);
    key(k);
    EXPECT_TRUE(Unit10::pictureshow);
    EXPECT_FALSE(Unit10::tilemod);
    EXPECT_TRUE(p->Image1->Visible);
  }
  EXPECT_EQ(p->Panel2->Caption, ui::gr_text(388));
  EXPECT_EQ(Unit1::bm->Width, 40);   // the picture model is untouched

  picture(12, 10);   // the preview button of the tool strip opens it too
  platform::queue_modal_result(mrOk);
  f->Panelprev->OnClick(f->Panelprev);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(p->Image1->Width, 12);
}

TEST_F(PreviewTest, LargePictureOpensAtTheTopLeftAndScrollsToJustOutside) {
  picture(Screen->Width + 30, 20);
  open();
  EXPECT_EQ(p->Image1->Left, 0);
  EXPECT_EQ(p->Image1->Top, (p->ClientHeight - 20) / 2);
  key(VK_RIGHT, TShiftState(ssShift));
  EXPECT_EQ(p->Image1->Left, -50);
  key(VK_LEFT);
  EXPECT_EQ(p->Image1->Left, -40);
  for (int k = 0; k < 200; ++k) key(VK_RIGHT, TShiftState(ssShift));
  EXPECT_EQ(p->Image1->Left, -p->Image1->Width);
  for (int k = 0; k < 200; ++k) key(VK_DOWN);
  EXPECT_EQ(p->Image1->Top, -20);

  key('F');   // fitted to the screen's width, keeping the aspect
  EXPECT_TRUE(Unit10::fitted);
  EXPECT_EQ(p->Image1->Width, p->ClientWidth);
  EXPECT_TRUE(p->Image1->Stretch);
  key('F');   // back to one to one, re-centred
  EXPECT_FALSE(Unit10::fitted);
  EXPECT_EQ(p->Image1->Width, Screen->Width + 30);
  EXPECT_EQ(p->Image1->Left, 0);
}

TEST_F(PreviewTest, ClipboardTextureAndAlphaViews) {
  mask_clipboard();
  open();
  EXPECT_EQ(p->Panel2->Font->Color, kWhite);
  EXPECT_EQ(p->Panel8->Font->Color, kWhite);

  key('Z');   // the clipboard picture
  EXPECT_FALSE(Unit10::pictureshow);
  EXPECT_TRUE(p->Image3->Visible);
  EXPECT_FALSE(p->Image1->Visible);
  EXPECT_EQ(p->Panel2->Caption, ui::gr_text(389));
  key('Z');
  EXPECT_TRUE(p->Image1->Visible);

  key('T');   // texture: the picture five times across and down
  ASSERT_TRUE(p->Image2->Visible);
  const TBitmap* tile = p->Image2->Picture->Bitmap;
  ASSERT_EQ(tile->Width, 200);
  ASSERT_EQ(tile->Height, 150);
  EXPECT_EQ(tile->pixel_color(4 * 40 + 3, 2 * 30 + 9), RGB(3, 9, 7));
  key('T');   // the same key switches it off
  EXPECT_FALSE(Unit10::tilemod);
  EXPECT_TRUE(p->Image1->Visible);

  // "D" steps black, white, chequered, off. Left half opaque: the picture; right half
  // transparent: the background.
  struct Step {
    int alpnum;
    TColor right_at_0_0, right_at_10_0;
  };
  const Step steps[] = {{0, RGB(0, 0, 0), RGB(0, 0, 0)},
                        {1, RGB(255, 255, 255), RGB(255, 255, 255)},
                        {2, RGB(200, 200, 200), RGB(255, 255, 255)}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.alpnum);
    key('D');
    EXPECT_EQ(Unit10::alpnum, s.alpnum);
    ASSERT_TRUE(p->Image2->Visible);
    const TBitmap* view = p->Image2->Picture->Bitmap;
    EXPECT_EQ(view->pixel_color(5, 6), RGB(5, 6, 7));
    EXPECT_EQ(view->pixel_color(20, 0), s.right_at_0_0);    // x mod 20 = 0: a grey square
    EXPECT_EQ(view->pixel_color(30, 0), s.right_at_10_0);   // x mod 20 = 10: white
  }
  key('D');
  EXPECT_EQ(Unit10::alpnum, -1);
  EXPECT_FALSE(Unit10::tilemod);
  EXPECT_TRUE(p->Image1->Visible);
}

TEST_F(PreviewTest, PadsActLikeTheirKeysAndSpaceHidesThem) {
  mask_clipboard();
  open();
  p->Panel2Click(p->Panel2);   // a click on the pad itself does nothing: it acts on mouse-down
  EXPECT_TRUE(Unit10::pictureshow);
  p->Panel2MouseDown(p->Panel2, mbLeft, TShiftState(), 0, 0);
  EXPECT_FALSE(Unit10::pictureshow);
  p->Image15MouseDown(p->Image15, mbLeft, TShiftState(), 0, 0);
  EXPECT_TRUE(Unit10::tilemod);
  EXPECT_EQ(Unit10::tiletype, 0);

  const int left = p->Image2->Left;
  p->Panel13MouseDown(p->Panel13, mbLeft, TShiftState(), 0, 0);   // right pad: one step, then the timer
  EXPECT_EQ(p->Image2->Left, left - 10);
  EXPECT_TRUE(p->Timer1->Enabled);
  p->Timer1Timer(p->Timer1);
  EXPECT_EQ(p->Image2->Left, left - 20);
  p->Image13MouseUp(p->Panel13, mbLeft, TShiftState(), 0, 0);
  EXPECT_FALSE(p->Timer1->Enabled);

  char space = ' ';
  p->FormKeyPress(p, space);
  EXPECT_FALSE(p->Panel1->Visible);
  EXPECT_FALSE(p->Panel9->Visible);
  p->FormKeyPress(p, space);
  EXPECT_TRUE(p->Panel13->Visible);
}

// On a wide screen the longest English pad texts, centred, clear the picture at the pad's left.
TEST_F(PreviewTest, PadTextsClearTheirPicturesOnAWideScreen) {
  const int lang = Lg::CurLang;
  Lg::CurLang = 1;
  p->caption_pads();
  p->ClientWidth = 1280;
  p->place_pads();
  for (TPanel* pad : {p->Panel3, p->Panel5, p->Panel4, p->Panel7}) {
    SCOPED_TRACE(AnsiString(pad->Caption).ToUtf8());
    ASSERT_EQ(pad->ControlCount(), 1);
    const int picture_right = pad->Controls(0)->Left + pad->Controls(0)->Width;
    TBitmap* probe = Lg::TBC();
    probe->Canvas->Font->Assign(pad->Font);
    const int text = probe->Canvas->TextWidth(pad->Caption);
    Lg::fo(probe);
    EXPECT_LE(picture_right + 4, (pad->Width - text) / 2);
  }
  Lg::CurLang = lang;
  p->caption_pads();
}
}  // namespace

// With a clipboard picture of the picture's size the stereo views are rendered by the stereo
// generator; the depth-map anaglyph leaves the picture and the clipboard as they were.
TEST_F(PreviewTest, StereoViewsFromThePictureAndTheClipboard) {
  mask_clipboard();   // also the depth map's buffer picture: white left half, black right half
  f->N85->Checked = true;
  f->Z4->Checked = false;
  f->N641Click(nullptr);
  open();
  for (TPanel* pad : {p->Panel3, p->Panel5, p->Panel4, p->Panel7}) EXPECT_EQ(pad->Font->Color, kWhite);
  key('Q');   // anaglyph: red of the picture, green and blue of the clipboard
  ASSERT_TRUE(p->Image2->Visible);
  const TBitmap* view = p->Image2->Picture->Bitmap;
  ASSERT_EQ(view->Width, 40);
  EXPECT_EQ(view->pixel_color(5, 6), RGB(5, 255, 255));
  EXPECT_EQ(view->pixel_color(30, 6), RGB(30, 0, 0));
  key('Q');
  key('A');   // the pair with its band of eye dots
  ASSERT_EQ(p->Image2->Picture->Bitmap->Width, 80);
  ASSERT_EQ(p->Image2->Picture->Bitmap->Height, 60);
  EXPECT_EQ(p->Image2->Picture->Bitmap->pixel_color(40 + 5, 30 + 6), RGB(255, 255, 255));
  key('A');
  // The picture as a depth map (grey levels below 128: the copies recede a pixel or two).
  key('W');
  ASSERT_EQ(p->Image2->Picture->Bitmap->Width, 40);
  EXPECT_EQ(Unit1::bm->pixel_color(5, 6), RGB(5, 6, 7));
  EXPECT_EQ(Unit1::cbm->pixel_color(30, 6), RGB(0, 0, 0));
  EXPECT_EQ(Unit1::cbm->pixel_color(5, 6), RGB(255, 255, 255));
}
