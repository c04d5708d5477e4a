// The multibuffer window: browsing, ordering, deleting, loading and saving its pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/bitmap_image.h"
#include "formats/codecs/ico.h"
#include "formats/form21.h"
#include "formats/tile_files.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "support/main_form.h"
#include "support/dialog_answers.h"
#include "support/program_folder_guard.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

using support::answer_file;
using support::answer_message;

// Drives the multibuffer form through its click and key handlers and checks the globals behind it:
// bufr holds the pictures, bufc their number and curb the zero-based slot on show. The fixture's
// own bitmap plays the clipboard picture that Panel3Click adds.
class Multibuffer : public support::MainWindowFixture {
protected:
  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
  TForm1* f = nullptr;
  TBitmap clip;

  void SetUp() override {
    support::MainWindowFixture::SetUp();
    f = Unit1::Form1;
    if (!Unit12::Form12) Unit12::Form12 = new TForm12(Application);
    if (!Unit21::Form21) Application->CreateForm(Unit21::Form21);
    Lg::CurLang = 1;
    // The list is global and outlives a test, so it is emptied both before and after each one.
    Form21->Panel5Click(Form21);
    Unit21::curb = 0;
    clip.SetSize(3, 2);
    // The form reads the clipboard through this pointer, and wascb tells it that a picture is
    // there.
    Unit21::cbmh = &clip;
    Unit21::wascb = true;
    // A key marked as held by another test would otherwise still count as held here.
    platform::clear_held_keys();
  }
  void TearDown() override {
    Form21->Panel5Click(Form21);
    // The bitmap goes away with the fixture, so the global pointer must not outlive it.
    Unit21::cbmh = nullptr;
    Unit21::wascb = false;
  }
  // n slots, slot i a 1 by 1 picture of colour i + 1.
  void fill(int n) {
    // The same bitmap is repainted for each slot, which works because adding stores a copy.
    // Afterwards the clipboard picture is 1 by 1 instead of 3 by 2.
    for (int i = 0; i < n; ++i) {
      clip.SetSize(1, 1);
      clip.row32(0)[0] = platform::pixel_of(TColor(i + 1));
      Form21->Panel3Click(Form21);
    }
  }
  // Reads the top left pixel of a slot, which after fill() tells which picture the slot holds. The
  // slot must not be empty.
  static int colour(int slot) { return int(platform::color_of(Unit21::bufr[std::size_t(slot)]->row32(0)[0])); }
  static AnsiString label() { return Form21->Label1->Caption; }
  void key(WORD k, TShiftState s = TShiftState()) {
    WORD key = k;
    Form21->FormKeyDown(Form21, key, s);
  }
};

TEST_F(Multibuffer, BrowsingAndMovingWrap) {
  fill(3);
  // The label counts from 1 and the last picture added is the one shown, so 3/3 means curb is 2.
  EXPECT_EQ(label(), "3/3");
  Unit21::curb = 0;
  key(VK_LEFT);
  EXPECT_EQ(label(), "3/3");
  key(VK_RIGHT);
  EXPECT_EQ(label(), "1/3");
  // The shown picture travels with the cursor: right from the last slot swaps with slot 0.
  Unit21::curb = 2;
  // The ends are exchanged, not rotated: 1, 2, 3 becomes 3, 2, 1, whereas a rotation would leave 2
  // in the last slot.
  key(VK_OEM_PERIOD);
  EXPECT_EQ(Unit21::curb, 0);
  EXPECT_EQ(colour(0), 3);
  EXPECT_EQ(colour(2), 1);
  // The same step to the left wraps from slot 0 to slot 2 and restores 1, 2, 3.
  key(VK_OEM_COMMA);
  EXPECT_EQ(Unit21::curb, 2);
  EXPECT_EQ(colour(2), 3);
  EXPECT_EQ(Form21->Image1->Picture->Bitmap->Width, 1);
}

TEST_F(Multibuffer, DeletingShowsTheRightSlot) {
  fill(1);
  key('D');
  EXPECT_EQ(label(), "0/0");
  EXPECT_EQ(Unit21::curb, 0);
  fill(5);
  // Deleting the last of five leaves no slot 4, so the view steps back to the new last slot, shown
  // as 4/4.
  Unit21::curb = 4;
  key('D');
  EXPECT_EQ(label(), "4/4");
  // Deleting in the middle closes the gap: 1, 2, 3, 4 becomes 1, 3, 4, so slot 1 now holds 3 and
  // the freed slot 3 is null.
  Unit21::curb = 1;
  key('D');
  EXPECT_EQ(Unit21::bufc, 3);
  EXPECT_EQ(colour(1), 3);
  EXPECT_EQ(Unit21::bufr[3], nullptr);
  // Only the key's own Ctrl makes D delete all, not a Ctrl the key table still thinks held.
  platform::set_key_held_for_test(VK_CONTROL, true);
  key('D');
  EXPECT_EQ(Unit21::bufc, 2);
  key('D', TShiftState() << ssCtrl);
  EXPECT_EQ(label(), "0/0");
}

TEST_F(Multibuffer, AddCopiesTheClipboardAndRefusesPastTheLastSlot) {
  Form21->Panel3Click(Form21);
  Form21->Panel3Click(Form21);
  EXPECT_EQ(label(), "2/2");
  // Two adds of the same clipboard picture must give two bitmaps, or deleting one slot would
  // destroy the picture of the other.
  EXPECT_NE(Unit21::bufr[0], Unit21::bufr[1]);
  EXPECT_EQ(Unit21::bufr[1]->Width, 3);
  // Two pictures are in already, so 998 more fill the list to its limit of 1000.
  for (int i = 2; i < 1000; ++i) Form21->Panel3Click(Form21);
  EXPECT_EQ(Unit21::bufc, 1000);
  AnsiString seen;
  answer_message(&seen);
  Form21->Panel3Click(Form21);
  EXPECT_EQ(Unit21::bufc, 1000);
  EXPECT_TRUE(seen.str().starts_with("The multibuffer is full")) << seen.str();
  // Without a clipboard picture: the message of an empty clipboard.
  Unit21::wascb = false;
  answer_message(&seen);
  Form21->Panel3Click(Form21);
  EXPECT_EQ(seen, ui::ert_text(4));
}

// A key that comes while the pictures load (Ctrl+D, delete all) waits for the end of the load:
// it would free the slots the load is filling.
TEST_F(Multibuffer, AKeyDuringTheLoadActsOnNothingUntilItEnds) {
  TBitmap a;
  a.SetSize(4, 3);
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) a.SaveToFile(AnsiString::FromUtf8(folder.file(name)));
  // Several chosen files are passed as one answer, separated by line feeds.
  answer_file(folder.file("a.bmp") + "\n" + folder.file("b.bmp") + "\n" + folder.file("c.bmp"));
  // Asking for winId makes Qt create the native window; before that windowHandle() can be null and
  // there would be nothing to send the keys to.
  Form21->widget()->window()->winId();   // a window the keys can come to
  bool typed = false;
  QTimer::singleShot(0, [&typed] {   // after the first picture: the load lets messages run
    typed = true;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      // Sent to the QWindow rather than the widget, so the key enters where keys from the platform
      // do and meets whatever holds input back during the load.
      QKeyEvent e(type, Qt::Key_D, Qt::ControlModifier);
      QCoreApplication::sendEvent(Form21->widget()->window()->windowHandle(), &e);
    }
  });
  Form21->Panel7Click(Form21);
  // Proves that the key really came during the call. Had the timer never fired, the three pictures
  // below would prove nothing.
  EXPECT_TRUE(typed);
  EXPECT_EQ(Unit21::bufc, 3);
  EXPECT_EQ(label(), "1/3");
}

TEST_F(Multibuffer, LoadSkipsBrokenFilesAndSaveWritesNumberedFiles) {
  TBitmap a;
  a.SetSize(4, 3);
  a.SaveToFile(AnsiString::FromUtf8(folder.file("a.bmp")));
  // Just the JPEG start marker and one stray byte: the file exists and looks like a JPEG but holds
  // no picture.
  ASSERT_TRUE(formats::write_file(folder.file("broken.jpg"), std::vector<std::uint8_t>{0xFF, 0xD8, 0x00}));
  core::Image32 icon;
  icon.width = icon.height = 5;
  icon.pixels.assign(25, core::rgb(10, 20, 30));
  const formats::Encoded ico = formats::write_ico24(icon, std::nullopt);
  ASSERT_TRUE(ico.ok());
  ASSERT_TRUE(formats::write_file(folder.file("c.ico"), ico.bytes));
  answer_file(folder.file("a.bmp") + "\n" + folder.file("broken.jpg") + "\n" + folder.file("c.ico"));
  Form21->Panel7Click(Form21);
  // The broken file takes no slot and leaves no gap, so the icon follows directly in slot 1. The
  // widths 4 and 5 tell the two apart.
  ASSERT_EQ(Unit21::bufc, 2);
  EXPECT_EQ(Unit21::bufr[0]->Width, 4);
  EXPECT_EQ(Unit21::bufr[1]->Width, 5);
  EXPECT_EQ(label(), "1/2");

  fill(1);
  const std::string out = folder.file("out/");
  std::filesystem::create_directory(out);
  // Only the folder of the chosen name counts; the files are named after their slots, counting
  // from 1.
  answer_file(out + "whatever.bmp");
  Form21->Panel8Click(Form21);
  for (const char* name : {"1.bmp", "2.bmp", "3.bmp"}) EXPECT_TRUE(std::filesystem::exists(out + name)) << name;
  EXPECT_FALSE(std::filesystem::exists(out + "whatever.bmp"));
  core::Image32 third;
  ASSERT_TRUE(formats::read_tile(out + "3.bmp", third));
  // The third slot came from fill(1), a single pixel of colour 1, so the file number matches the
  // slot order.
  EXPECT_EQ(third.pixels, std::vector<std::uint32_t>{1});
  const std::vector<std::uint8_t> bytes = [&] {
    std::vector<std::uint8_t> b;
    formats::read_file(out + "1.bmp", b);
    return b;
  }();
  ASSERT_GT(bytes.size(), 30u);
  // Offset 28 is the low byte of the bit depth in a BMP file, 14 bytes into the info header that
  // follows the 14-byte file header. The pictures are saved with 32 bits per pixel.
  EXPECT_EQ(bytes[28], 32);

  AnsiString seen;
  answer_file(folder.file("missing/x.bmp"));
  answer_message(&seen);
  Form21->Panel8Click(Form21);
  // The message names the first numbered file, not the x.bmp that was chosen.
  EXPECT_EQ(seen.str(), "Cannot write the file " + folder.file("missing/1.bmp") + ": No such file or directory");
}

TEST_F(Multibuffer, EnterOnAnEmptyListKeepsTheClipboardAndExitEmptiesTheList) {
  Lg::fo(Unit1::cbm);
  Unit1::cbm = Lg::TBC();
  Unit1::cbm->SetSize(2, 2);
  Unit1::wascb = true;
  Unit1::OldMode = false;
  TBitmap* before = Unit1::cbm;
  platform::ModalAnswer a;
  a.result = mrOk;
  // The action runs while the window is open, so Enter arrives when the list has no picture to
  // hand over. Even with the result mrOk the clipboard must keep its bitmap, the same object and
  // the same size.
  a.action = [this] { key(VK_RETURN); };
  platform::queue_modal_answer(a);
  f->Panel42Click(f);
  EXPECT_EQ(Unit1::cbm, before);
  EXPECT_EQ(Unit1::cbm->Width, 2);

  fill(2);
  // The handler empties the list with a null sender too, and clears the slots as well as the
  // count.
  Form21->Panel5Click(nullptr);
  EXPECT_EQ(Unit21::bufc, 0);
  EXPECT_EQ(Unit21::bufr[0], nullptr);
  // This clipboard picture belongs to the main window's globals, which the fixture's TearDown does
  // not reset.
  Lg::fo(Unit1::cbm);
  Unit1::wascb = false;
}

}  // namespace
