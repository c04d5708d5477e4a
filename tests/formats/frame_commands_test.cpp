// The frame sequence commands on the real main window: the batches over numbered frames, rename to
// numbers and back, shift/copy and freeze frame, with every dialog answered by script.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "canvas/form1.h"
#include "canvas/picture/form2.h"
#include "canvas/unit1_globals.h"
#include "codec_test_support.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/frame_globals.h"
#include "imaging/rng_globals.h"
#include "platform/bitmap.h"
#include "platform/edits.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/form5.h"
#include "ui/form6.h"
#include "ui/form7.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/unit9.h"

using namespace codec_test;
namespace fs = std::filesystem;

namespace {

// Answers are queued before the command is called and used up in order, so a test lists them in
// the sequence in which the command shows its dialogs. This one answers a file dialog with OK and
// a name.
void answer_file(const std::string& name) {
  platform::ModalAnswer a;
  a.result = 1;
  a.file_name = name;
  platform::queue_modal_answer(a);
}
// The action does what the user would do in the window before closing it with the given result,
// such as filling in its fields.
void answer(int result, std::function<void()> act = {}) { platform::queue_modal_answer({result, std::move(act), "", 0}); }
// The value goes straight into the variable that the slider window reports through, not through
// the control.
void slider(int v) { answer(mrOk, [v] { Unit7::cur = v; }); }
// A negative option closes the question with Cancel and leaves the earlier selection as it was.
void choose(int option) {
  answer(option < 0 ? mrCancel : mrOk, [option] {
    if (option >= 0) Unit6::sela = option;
  });
}
// The title is copied while the window is up, as it can be different by the time the command
// returns. The caption pointer is used only then, so the string must outlive the command.
void list_row(int row, AnsiString* caption = nullptr) {
  answer(mrOk, [row, caption] {
    if (caption) *caption = Form9->Caption;
    Unit9::L.si = 0, Unit9::L.sp = row;
  });
}
void numbers(int a, int b) {
  answer(mrOk, [a, b] {
    Form13->SpinEdit1->Value = a;
    Form13->SpinEdit2->Value = b;
  });
}
// Stores the text that the message window shows. The string stays empty if no message comes up,
// which is what the tests look at afterwards; it must live until the command has run.
void message(AnsiString* seen) { answer(1, [seen] { *seen = Form12->Label1->Caption; }); }

std::string content(const std::string& path) {
  const std::vector<std::uint8_t> b = read_bytes(path);
  return std::string(b.begin(), b.end());
}
void put(const std::string& path, const std::string& text) {
  write_bytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The seed shifts red and blue, so frames differ from each other and a mix-up of two numbers shows
// in the pixels.
void jpeg_frame(const std::string& path, int seed) {
  core::Image32 img;
  img.width = 40;
  img.height = 30;
  for (int i = 0; i < 40 * 30; ++i) img.pixels.push_back(core::rgb(i * 7 + seed * 40, i / 40 * 6, seed * 25));
  write_bytes(path, formats::write_jpeg(img, 90).bytes);
}
// Decoded pixels are compared instead of file bytes, so only the picture counts and not how the
// file around it is laid out.
std::vector<std::uint32_t> jpeg_pixels(const std::string& path) {
  const std::vector<std::uint8_t> b = read_bytes(path);
  return formats::read_jpeg(b).image.pixels;
}

// Nothing is drawn into the picture: the tests that use it look at its size afterwards, or at
// whether something was drawn over it.
void bmp_frame(const std::string& path, int w, int h) {
  TBitmap b;
  b.PixelFormat = pf32bit;
  b.SetSize(w, h);
  b.SaveToFile(AnsiString::FromUtf8(path));
}

// Gives each test the main window, the dialogs that the frame commands use, a folder of its own
// for the frames and a guard for the queued answers.
class FrameCommands : public support::MainWindowFixture {
protected:
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    f = Unit1::Form1;
    // The forms are kept in global pointers and may be there from an earlier test, so each is
    // created only if missing.
    if (!Unit5::Form5) Application->CreateForm(Unit5::Form5);
    if (!Unit6::Form6) Application->CreateForm(Unit6::Form6);
    if (!Unit7::Form7) Application->CreateForm(Unit7::Form7);
    if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
    if (!Unit13::Form13) Application->CreateForm(Unit13::Form13);
    // The tests compare one window title with its English text, so the language is set for both
    // tables.
    Lg::CurLang = Lg2::CurLang = 1;
  }
  // Every command has to put these shared flags back, also after a cancel or an unreadable frame.
  // One left set would change what the next command does, for instance by opening a preset file
  // without asking.
  void TearDown() override {
    EXPECT_FALSE(Unit1::preopn);
    EXPECT_FALSE(Unit1::press);
    EXPECT_FALSE(Unit5::clicko);
    EXPECT_EQ(Unit1::addst, "");
  }
  std::string frame(int k, const char* ext = ".jpg") const { return dir.file(std::to_string(k) + ext); }

  // Each of frames 1..n as one single Brightness run at quality 100 would leave it, into
  // expected/k.jpg.
  void single_runs(const std::vector<int>& ks, int value) {
    // These must be made before the batch runs, as the batch writes its results over the same
    // source frames.
    fs::create_directory(dir.file("expected"));
    for (int k : ks) {
      // With the preset on, the open command takes the path from preopnfil and shows no file
      // dialog, so no file answer is queued here.
      Unit1::preopn = true;
      Unit1::preopnfil = AnsiString::FromUtf8(frame(k));
      f->N6Click(Unit1::Form1);
      // Queued for the click below: effect number 6 in the first window, then the slider value.
      answer(1, [] { Form5->SpinEdit1->Value = 6; });
      slider(value);
      f->Image4Click(nullptr);
      // The save command takes its path by the same preset, which now points to the result folder
      // instead of the source frame.
      Unit1::preopn = true;
      Unit1::preopnfil = AnsiString::FromUtf8(dir.file("expected/" + std::to_string(k) + ".jpg"));
      f->JPG1Click(Unit1::Form1);
      // Cleared by hand, since TearDown expects the flag to be off.
      Unit1::preopn = false;
    }
  }

  support::TempProgramFolder home;
  support::ModalAnswersGuard answers;
  TempDir dir;
  // Borrowed from Unit1::Form1 in SetUp; the fixture does not delete it.
  TForm1* f = nullptr;
};

}  // namespace

// Frame 6 is missing, so the run is 1 to 5 and frames 7 to 9 are out of reach. The file picked is
// the last of the run, and in another letter case, yet the work starts at frame 1.
TEST_F(FrameCommands, BatchBrightnessTreatsTheRunUpToTheGapOnce) {
  for (int k : {1, 2, 3, 4, 5, 7, 8, 9}) jpeg_frame(frame(k), k);
  const std::vector<std::uint8_t> beyond[3] = {read_bytes(frame(7)), read_bytes(frame(8)), read_bytes(frame(9))};
  single_runs({1, 2, 4, 5}, 50);
  // 3.jpg is cut short: reported, left as it is, and the run goes on.
  std::vector<std::uint8_t> cut = read_bytes(frame(3));
  // Half a file still has a valid start, so the failure comes from the picture data and not from
  // an unknown format.
  cut.resize(cut.size() / 2);
  write_bytes(frame(3), cut);

  answer_file(dir.file("5.JPG"));
  // One slider value and one confirmation serve the whole run; a command that asked again for each
  // frame would find no answer for it.
  slider(50);
  choose(0);   // "Yes, its ok"
  AnsiString seen;
  message(&seen);
  f->N33Click(f->N33);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(seen.IsEmpty());
  for (int k : {1, 2, 4, 5}) {
    SCOPED_TRACE(k);
    // Equal to a single run from the untouched source: a frame treated twice, or compressed once
    // more on the way, would differ.
    EXPECT_EQ(jpeg_pixels(frame(k)), jpeg_pixels(dir.file("expected/" + std::to_string(k) + ".jpg")));
  }
  // The unreadable frame has to stay the same byte for byte, cut end included.
  EXPECT_EQ(read_bytes(frame(3)), cut);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read_bytes(frame(7 + i)), beyond[i]);
  // The last frame of the run remains the open file, under the name on disk (.jpg) and not as it
  // was picked (.JPG).
  EXPECT_EQ(AnsiString(Unit1::curopndfile).ToUtf8(), frame(5));
}

// Each block leaves the command at another point, and the two files must be unchanged after each,
// so trying out a setting may not touch the disk.
TEST_F(FrameCommands, CancelsBeforeAnyFrameIsWritten) {
  for (int k : {1, 2}) jpeg_frame(frame(k), k);
  const std::vector<std::uint8_t> before[2] = {read_bytes(frame(1)), read_bytes(frame(2))};
  // Checks the answers as well as the files: one left over would mean that an expected dialog
  // never came up, and it would also spoil the next block.
  const auto unchanged = [&] {
    EXPECT_EQ(read_bytes(frame(1)), before[0]);
    EXPECT_EQ(read_bytes(frame(2)), before[1]);
    EXPECT_EQ(answers.remaining(), 0);
  };
  {
    SCOPED_TRACE("slider cancelled");
    answer_file(frame(1));
    answer(mrCancel);
    f->N33Click(f->N33);
    unchanged();
  }
  {
    SCOPED_TRACE("Apply? cancelled after one change");
    answer_file(frame(1));
    slider(50);
    // This answer leads back to the slider, so a second value and a second question follow before
    // the cancel.
    choose(1);   // "No, change it": asked again
    slider(-30);
    choose(-1);
    f->N33Click(f->N33);
    unchanged();
  }
  {
    SCOPED_TRACE("Extender list cancelled: no question follows");
    answer_file(frame(1));
    answer(mrCancel);
    f->N122Click(f->N122);
    unchanged();
  }
  {
    SCOPED_TRACE("another extension does nothing");
    // The content does not matter, since the command gives up on the extension: the file answer is
    // the only one used.
    put(dir.file("1.png"), "x");
    answer_file(dir.file("1.png"));
    f->N30Click(f->N30);
    unchanged();
  }
}

// The list, the repeat count and the question are answered once, on the trial with frame 1. The
// frames have different sizes, so 12 by 8 and 10 by 10 show that each was enlarged from its own
// picture and did not receive the trial's result.
TEST_F(FrameCommands, BatchExtenderReplaysTheTrialsChoiceOnEveryFrame) {
  bmp_frame(frame(1, ".bmp"), 6, 4);
  bmp_frame(frame(2, ".bmp"), 5, 5);
  answer_file(frame(1, ".bmp"));
  list_row(4);   // an enlarger that asks only its repeat count
  slider(1);
  choose(0);
  f->N122Click(f->N122);
  EXPECT_EQ(answers.remaining(), 0);
  const int sizes[2][2] = {{12, 8}, {10, 10}};
  for (int k : {1, 2}) {
    TBitmap b;
    b.LoadFromFile(AnsiString::FromUtf8(frame(k, ".bmp")));
    EXPECT_EQ(b.Width, sizes[k - 1][0]);
    EXPECT_EQ(b.Height, sizes[k - 1][1]);
  }
}

// Covers two ways into a batch, an effect and the raster size. Both open the first frame, report
// the palette and stop, with the frame untouched.
TEST_F(FrameCommands, EightBitModeWithoutTheUniPaletteIsRefused) {
  jpeg_frame(frame(1), 1);
  const std::vector<std::uint8_t> before = read_bytes(frame(1));
  // Palette and mode are globals that other tests use as well, so both are kept here and put back
  // at the end.
  const core::Palette768 palette = Unit1::Palette;
  const bool mode = Unit1::OldMode;
  Unit1::OldMode = true;
  for (int i = 0; i < 768; ++i) Unit1::Palette[std::size_t(i)] = i % 251;   // no UNI palette
  for (const bool raster : {false, true}) {
    SCOPED_TRACE(raster ? "raster size" : "effect");
    answer_file(frame(1));
    list_row(canvas::kCurrentExact);   // the colour matching of the first open keeps the palette
    AnsiString seen;
    message(&seen);
    if (raster) f->N133Click(f->N133);
    else f->N33Click(f->N33);
    EXPECT_EQ(answers.remaining(), 0);
    // The exact text matters: any other message, such as one about a file that cannot be read,
    // would also have used up the answer.
    EXPECT_EQ(seen, ui::ert_text(0));
    EXPECT_EQ(read_bytes(frame(1)), before);
  }
  // EXPECT failures do not leave the test, so this is reached even when a check in the loop fails.
  Unit1::Palette = palette;
  Unit1::OldMode = mode;
}

// Frame 1 cannot be read, so the settings are asked on frame 2 and then used for frame 3 too.
// Frame 1 is reported twice, once in the search for a frame to ask about and once in the run
// itself.
TEST_F(FrameCommands, BatchRasterSizeGivesEveryFrameTheFirstReadableFramesChoice) {
  put(frame(1, ".bmp"), "not a picture");
  bmp_frame(frame(2, ".bmp"), 20, 10);
  bmp_frame(frame(3, ".bmp"), 30, 30);
  answer_file(frame(3, ".bmp"));
  AnsiString seen;
  message(&seen);   // the first open of frame 1
  message(&seen);   // frame 1 in the run
  list_row(0);      // Simple
  answer(mrOk, [] {
    Form2->SpinEdit1->Value = 8;
    Form2->SpinEdit2->Value = 6;
  });
  f->N133Click(f->N133);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(content(frame(1, ".bmp")), "not a picture");
  for (int k : {2, 3}) {
    TBitmap b;
    b.LoadFromFile(AnsiString::FromUtf8(frame(k, ".bmp")));
    // 20 by 10 and 30 by 30 both end at 8 by 6: the size is taken as given, not as a scale of each
    // frame.
    EXPECT_EQ(b.Width, 8);
    EXPECT_EQ(b.Height, 6);
  }
}

// The files are named .BMP and the pick says .bmp. Crop takes its area from the selection, so no
// answer but the file is queued.
TEST_F(FrameCommands, BatchCropFindsFramesWhateverTheirLetterCase) {
  bmp_frame(frame(1, ".BMP"), 20, 10);
  bmp_frame(frame(2, ".BMP"), 12, 12);
  // Columns 2 to 6 and rows 3 to 6, which lie inside both frames, 20 by 10 as well as 12 by 12.
  Unit1::SelX = 2, Unit1::SelY = 3, Unit1::SelW = 5, Unit1::SelH = 4;
  answer_file(frame(2, ".bmp"));
  f->N132Click(f->N132);
  EXPECT_EQ(answers.remaining(), 0);
  for (int k : {1, 2}) {
    TBitmap b;
    b.LoadFromFile(AnsiString::FromUtf8(frame(k, ".BMP")));
    EXPECT_EQ(b.Width, 5);
    EXPECT_EQ(b.Height, 4);
    // This check needs a file system that tells upper from lower case; elsewhere both names would
    // find the same file.
    EXPECT_FALSE(fs::exists(frame(k, ".bmp")));   // written back under the name it has
  }
}

// A frame that cannot be read shows its message in the middle of a batch; a key that comes
// after it (Ctrl+N, a new picture) still waits for the batch's end.
TEST_F(FrameCommands, AKeyAfterAMessageInTheMiddleOfABatchWaitsForItsEnd) {
  bmp_frame(frame(1, ".bmp"), 20, 10);
  put(frame(2, ".bmp"), "not a picture");
  bmp_frame(frame(3, ".bmp"), 12, 12);
  Unit1::SelX = 2, Unit1::SelY = 3, Unit1::SelW = 5, Unit1::SelH = 4;
  answer_file(frame(1, ".bmp"));
  AnsiString seen;
  message(&seen);
  // Asking for the id makes Qt create the native window. Without it windowHandle() could be null,
  // and the keys below would have no receiver.
  f->widget()->window()->winId();   // a window the keys can come to
  // The form's own handler is kept and called first, so the progress bar works as usual. It must
  // be put back after the command, as the lambda refers to local variables of this test.
  const auto old = f->pb->OnChange;
  bool typed = false;
  f->pb->OnChange = [&](TObject* sender) {
    old(sender);
    // Position 3 comes after the message about frame 2, so the key arrives with the batch under
    // way again. The flag lets it through once, even if the position is reported more than once.
    if (typed || f->pb->Position != 3) return;   // the third frame comes up
    typed = true;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent e(type, Qt::Key_N, Qt::ControlModifier);
      // sendEvent delivers at once, inside the batch, whereas a posted event would wait for the
      // next turn of the event loop. It goes to the window, not to a widget, so it takes the way
      // of a real key press.
      QCoreApplication::sendEvent(f->widget()->window()->windowHandle(), &e);
    }
  };
  f->N132Click(f->N132);
  f->pb->OnChange = old;
  EXPECT_TRUE(typed);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(seen.IsEmpty());
  TBitmap b;
  b.LoadFromFile(AnsiString::FromUtf8(frame(3, ".bmp")));
  // The third frame was still cropped and saved, although Ctrl+N came while it was being handled.
  EXPECT_EQ(std::pair(int(b.Width), int(b.Height)), std::pair(5, 4));
}

// The drawing settings come from the globals set here, so the file is the only thing asked.
TEST_F(FrameCommands, RandomDrawingOverFramesAsksNothing) {
  bmp_frame(frame(1, ".bmp"), 16, 12);
  bmp_frame(frame(2, ".bmp"), 16, 12);
  const std::vector<std::uint8_t> before = read_bytes(frame(2, ".bmp"));
  const auto flags = Unit1::rngflags;
  const int iter = Unit1::rngiter;
  Unit1::rngflags.fill(0);
  // The flags start at tool number 4, so tool 6 is at index 2. The others are cleared, which
  // leaves the random choice a single tool and makes the result predictable.
  Unit1::rngflags[6 - 4] = 1;   // Fill
  Unit1::rngiter = 3;
  Unit1::FC = 0x00FF00;
  answer_file(frame(1, ".bmp"));
  f->N158Click(f->N158);
  Unit1::rngflags = flags;
  Unit1::rngiter = iter;
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_NE(read_bytes(frame(2, ".bmp")), before);
  TBitmap b;
  b.LoadFromFile(AnsiString::FromUtf8(frame(1, ".bmp")));
  EXPECT_EQ(b.pixel_color(0, 0), TColor(0x00FF00));   // a fill covers the plain frame
}

// A number is the file's place in the sorted folder, other extensions included: b.txt takes place
// 2 and keeps its name, so c.jpg becomes 3.jpg.
TEST_F(FrameCommands, RenameToNumbersAndBackByTheList) {
  put(dir.file("a.jpg"), "A");
  put(dir.file("b.txt"), "B");
  put(dir.file("c.jpg"), "C");
  answer_file(dir.file("a.jpg"));
  f->N124Click(f->N124);
  EXPECT_EQ(content(frame(1)), "A");
  EXPECT_EQ(content(frame(3)), "C");
  EXPECT_EQ(content(dir.file("b.txt")), "B");
  // Two lines for each renamed file, the old name and then the new one, with CR LF ends. The way
  // back reads the same pairs, so files that kept their names must not be listed.
  EXPECT_EQ(content(dir.file("rename.rnl")), "a.jpg\r\n1.jpg\r\nc.jpg\r\n3.jpg\r\n");
  answer_file(dir.file("rename.rnl"));
  f->Nxxx1Click(f->Nxxx1);
  EXPECT_EQ(content(dir.file("a.jpg")), "A");
  EXPECT_EQ(content(dir.file("c.jpg")), "C");
  EXPECT_FALSE(fs::exists(frame(1)));
  EXPECT_EQ(answers.remaining(), 0);
}

TEST_F(FrameCommands, RenameNeverReplacesAndKeepsCyrillicNames) {
  // "!a" and "#b" sort before "2": #b.jpg would become 2.jpg, which holds a frame already.
  put(dir.file("!a.jpg"), "A");
  put(dir.file("#b.jpg"), "B");
  // At place 2 this file is still there, so #b.jpg keeps its name. It comes third itself and moves
  // to 3.jpg, without #b.jpg getting a second try at the free number.
  put(frame(2), "old 2");
  put(dir.file("Кадр.jpg"), "K");
  put(dir.file("я\n.jpg"), "Z");   // a name the list could not hold keeps it
  answer_file(dir.file("!a.jpg"));
  f->N124Click(f->N124);
  EXPECT_EQ(content(dir.file("я\n.jpg")), "Z");
  EXPECT_EQ(content(frame(1)), "A");
  EXPECT_EQ(content(dir.file("#b.jpg")), "B");
  EXPECT_EQ(content(frame(3)), "old 2");
  EXPECT_EQ(content(frame(4)), "K");
  answer_file(dir.file("rename.rnl"));
  f->Nxxx1Click(f->Nxxx1);
  EXPECT_EQ(content(dir.file("!a.jpg")), "A");
  EXPECT_EQ(content(dir.file("#b.jpg")), "B");
  // The list holds the move from 2 to 3 like any other, so the frame that already had a number
  // gets its old one back.
  EXPECT_EQ(content(frame(2)), "old 2");
  EXPECT_EQ(content(dir.file("Кадр.jpg")), "K");
}

// The list is a text file and can hold any names. A pair is used only if both names are plain ones
// in the list's own folder; the others are passed over and the reading goes on.
TEST_F(FrameCommands, ARenameListReachesNothingOutsideItsFolder) {
  const std::string seq = dir.file("seq/"), sibling = dir.file("sibling/");
  fs::create_directories(seq + "sub");
  fs::create_directory(sibling);
  put(sibling + "s.jpg", "S");
  put(seq + "sub/x", "X");
  put(seq + "1.jpg", "one");
  put(seq + "2.jpg", "two");
  // Pairs of the name to restore and the present name. Five of the six have a relative path, an
  // absolute path, a subfolder or the parent folder on one side; the usable pair stands after four
  // of them, so a reader that stopped at the first bad one would miss it.
  const std::string list = "../x\r\n1.jpg\r\n" + sibling + "s.jpg\r\n2.jpg\r\ny\r\n../sibling/s.jpg\r\nz\r\nsub/x\r\n"
                           "back.jpg\r\n2.jpg\r\n..\r\n1.jpg\r\n";
  put(seq + "rename.rnl", list);
  answer_file(seq + "rename.rnl");
  f->Nxxx1Click(f->Nxxx1);
  EXPECT_EQ(content(sibling + "s.jpg"), "S");
  EXPECT_EQ(content(seq + "sub/x"), "X");
  EXPECT_EQ(content(seq + "1.jpg"), "one");
  EXPECT_EQ(content(seq + "back.jpg"), "two");   // the one plain pair
  EXPECT_FALSE(fs::exists(dir.file("x")));
  // An unreadable list is reported.
  AnsiString seen;
  answer_file(seq + "missing.rnl");
  message(&seen);
  f->Nxxx1Click(f->Nxxx1);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(seen.IsEmpty());
}

// Frames 1 to 10 move up by two, so frame 1 becomes 3. Only 11 needs a question: 12 is free, and 3
// to 10 are numbers that the shift itself vacates.
TEST_F(FrameCommands, ShiftAsksBeforeReplacingAndStopKeepsWhatWasWritten) {
  for (int k = 1; k <= 10; ++k) put(frame(k, ".bmp"), "f" + std::to_string(k));
  put(frame(11, ".bmp"), "old 11");
  answer_file(frame(1, ".bmp"));
  numbers(1, 10);
  numbers(1, 3);
  choose(0);   // Shift
  AnsiString title;
  list_row(0, &title);   // "Rewrite it"
  f->N75Click(f->N75);
  EXPECT_EQ(answers.remaining(), 0);
  // The title names the target that is in the way, not the frame being moved.
  EXPECT_EQ(title, "File 11.bmp exists already!");
  EXPECT_FALSE(fs::exists(frame(1, ".bmp")));
  EXPECT_FALSE(fs::exists(frame(2, ".bmp")));
  for (int k = 3; k <= 12; ++k) EXPECT_EQ(content(frame(k, ".bmp")), "f" + std::to_string(k - 2));

  // Copying 3..12 back by two writes 1 and 2, then meets 3: stopping keeps those two.
  answer_file(frame(3, ".bmp"));
  // The range 3 to 12, then the pair saying that frame 3 is to become 1, which is a step of two
  // down.
  numbers(3, 12);
  numbers(3, 1);
  choose(1);   // Copy
  answer(mrCancel);   // closing the question counts as "Stop and cancel!"
  f->N75Click(f->N75);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(content(frame(1, ".bmp")), "f1");
  EXPECT_EQ(content(frame(2, ".bmp")), "f2");
  // Frame 3 still has its own content, since the stop came before anything was written over it.
  EXPECT_EQ(content(frame(3, ".bmp")), "f1");
}

TEST_F(FrameCommands, ShiftSkipsNumbersBelowOneAndPresetsSkipTheDialogs) {
  for (int k = 3; k <= 5; ++k) put(frame(k, ".bmp"), "f" + std::to_string(k));
  // With file and numbers preset the command shows no dialog, and none is queued. The sender
  // matters: the form keeps the presets, the menu item below drops them.
  Unit1::sh_prefile = true;
  Unit1::sh_prefilename = AnsiString::FromUtf8(frame(3, ".bmp"));
  Unit1::sh_prevals = true;
  Unit1::sh_preval1 = 3, Unit1::sh_preval2 = 5, Unit1::sh_preval3 = 0, Unit1::sh_preval4 = 0;
  f->N75Click(Unit1::Form1);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(fs::exists(frame(0, ".bmp")));
  // The whole range goes down by three: 4 becomes 1 and 5 becomes 2, while 3 has no valid target
  // and stays.
  EXPECT_EQ(content(frame(3, ".bmp")), "f3");   // its target would have been 0
  EXPECT_EQ(content(frame(1, ".bmp")), "f4");
  EXPECT_EQ(content(frame(2, ".bmp")), "f5");
  // The menu item clears the presets and asks.
  answer(0);   // the open dialog, cancelled
  f->N75Click(f->N75);
  EXPECT_FALSE(Unit1::sh_prefile);
  EXPECT_FALSE(Unit1::sh_prevals);
}

TEST_F(FrameCommands, FreezeFrameFillsTheRangeWithItsFirstFrame) {
  for (int k = 1; k <= 10; ++k) put(frame(k, ".BMP"), "f" + std::to_string(k));
  answer_file(frame(3, ".BMP"));
  numbers(3, 10);
  // Frames 4 to 10 all exist, and this one answer covers all seven; asking for each would run out
  // of answers.
  list_row(2);   // "Rewrite'em all": asked once
  f->N129Click(f->N129);
  EXPECT_EQ(answers.remaining(), 0);
  for (int k = 3; k <= 10; ++k) EXPECT_EQ(content(frame(k, ".BMP")), "f3");
  EXPECT_EQ(content(frame(2, ".BMP")), "f2");
}
