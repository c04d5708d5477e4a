// The user's files outside the sound editor, damaged or on a disk that refuses them: every open,
// save, batch and settings file ends in the program's own message naming the cause, never in the
// crash trap. Each command runs as the event loop runs a handler, with the trap replaced by a
// recorder; a failing write is a name that leads to /dev/full (a full disk) or into a folder
// that is a file.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "imaging/picture_files_fixture.h"
#include "formats/codecs/gif_codec.h"
#include "formats/codecs/image.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/codecs/png_codec.h"
#include "app/form4.h"
#include "formats/form32.h"
#include "formats/video/avi_codes.h"
#include "formats/video/video_reader.h"
#include "music/form23.h"
#include "net/form28.h"
#include "net/form30.h"
#include "platform/base/file_read.h"
#include "platform/base/program_folder.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/rich_edit.h"
#include "platform/timer.h"
#include "platform/strings.h"
#include "soundsrc/form39.h"
#include "soundsrc/form40.h"
#include "soundsrc/form43.h"
#include "sound/store/work_files.h"
#include "support/dialog_answers.h"
#include "support/temp_files.h"
#include "text/mlfont.h"
#include "text/form11.h"
#include "tools/form37.h"
#include "tools/form41.h"
#include "ui/lg_helpers.h"

namespace {

namespace fs = std::filesystem;

// What reached the crash trap while it lives: the application's handler of escaped exceptions
// is a recorder, given back at the end.
class CrashTrapWatch {
public:
  // The old handler is copied before the body replaces it. The new one holds this object's
  // address, so the watch must stay where it was built, as a local around the command it watches.
  CrashTrapWatch() : m_saved(Application->OnException) {
    Application->OnException = [this](TObject*, Exception* e) { m_reached.push_back(e->Message.ToUtf8()); };
  }
  ~CrashTrapWatch() { Application->OnException = m_saved; }
  const std::vector<std::string>& reached() const { return m_reached; }

private:
  TExceptionEvent m_saved;
  std::vector<std::string> m_reached;
};

// While it lives, a write past `bytes` of any file fails ("File too large") and the signal that
// would end the process for it is ignored: a failing write for a file that must be readable.
class FileSizeLimit {
public:
  // The signal is ignored before the limit drops. In the other order a write in between could end
  // the process, while with the signal ignored it just fails with the "File too large" error. The
  // limit holds for the whole process, so the object should live only around the command under
  // test.
  explicit FileSizeLimit(rlim_t bytes) : m_old_handler(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit small = m_old;
    // Only the soft limit is lowered. The hard one stays, which lets the destructor raise the soft
    // limit again without special rights.
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    // The limit goes back first, while the signal is still ignored, the reverse of the
    // constructor's order.
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_old_handler);
  }
  // A copy would put back the limit and the handler a second time, possibly while another object
  // still needs them.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit m_old{};
  void (*m_old_handler)(int);
};

// One command with its surroundings, run by drive. Rows of one test share the temporary folder and
// the windows, so a file left by one row is still there for the next.
struct Row {
  const char* what;
  // Queues its answers in the order the command opens its windows. A wrong order gives an answer
  // to the wrong window.
  std::function<void()> prepare;   // the files, and the answers of the windows the command shows
  std::function<void()> command;
  // Looked for in all the row's messages joined together, so it may be part of any one of them.
  std::string says;                // a piece of a message shown (UTF-8); empty: none is shown
};

// Base of the tests here: drive runs a table of rows, message records what the program says, and
// give_back undoes changes to windows that live on. The parameter is the bool given at the end of
// the file.
class UserFileErrors : public PictureFilesFixture {
protected:
  void SetUp() override {
    PictureFilesFixture::SetUp();
    if (!Unit6::Form6) Application->CreateForm(Unit6::Form6);
    if (!Unit13::Form13) Application->CreateForm(Unit13::Form13);
    make_picture(8, 6);
    // The caption is copied now, when the entry is made, and not when it runs.
    give_back.push_back([caption = AnsiString(Form9->Caption)] { Form9->Caption = caption; });   // list menus title it
  }
  void TearDown() override {
    // Undone from the last to the first, so a change made on top of another is taken off before
    // it. This comes before the base class ends its own part, while what the entries touch is
    // still as the test left it.
    for (auto it = give_back.rbegin(); it != give_back.rend(); ++it) (*it)();
    PictureFilesFixture::TearDown();
  }
  // What rows changed in windows that outlive the test, given back at its end in reverse order.
  std::vector<std::function<void()>> give_back;

  // The messages the row's command shows, in order; a message box expected where another window
  // came is recorded as such.
  std::vector<std::string> messages;
  // Queues the answer to one message box and notes its text when it shows. Called from a row's
  // prepare at the place in the order where the box is expected, once for each box.
  void message() {
    support::answer_window(
        [this] { messages.push_back(Form12->Visible ? AnsiString(Form12->Label1->Caption).ToUtf8() : "(another window)"); },
        1);
  }

  // Runs the rows one by one. Three things are checked for each: nothing reached the trap, each
  // queued answer was used, and the messages contain the row's text, or there were none if that
  // text is empty.
  void drive(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      SCOPED_TRACE(r.what);
      // New for each row, so an answer left unused by one row is not given to a window of the
      // next.
      support::ModalAnswersGuard answers;
      messages.clear();
      // Runs before the trap is watched, so only what escapes from the command itself is recorded.
      r.prepare();
      CrashTrapWatch trap;
      // Passes an escaped exception to the application's handler, as the event loop would, so it
      // lands in the recorder and the remaining rows still run.
      platform::guarded(r.command);
      EXPECT_EQ(trap.reached(), std::vector<std::string>());
      EXPECT_EQ(answers.remaining(), 0) << "a window the command should have shown did not come";
      std::string all;
      for (const std::string& m : messages) all += m + "\n";
      if (r.says.empty()) EXPECT_EQ(all, "");   // a damaged line keeps what came before it, silently
      else EXPECT_NE(all.find(r.says), std::string::npos) << all;
    }
  }

  // ---- files

  static void put(const std::string& path, const std::vector<std::uint8_t>& bytes, std::size_t keep = SIZE_MAX) {
    // Writes at most keep bytes, which is how the tests cut files short. The default keeps them
    // all, since the smaller of keep and the size is taken.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(std::min(keep, bytes.size())));
  }
  // Binary mode keeps the bytes as given, so the line ends in the rows reach the file unchanged.
  static void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static formats::Image32 picture() {
    formats::Image32 img;
    img.width = 8, img.height = 6;
    // The 48 pixels are 8 times 6. The factor puts i, 2i and 3i into the three low bytes, so pixel
    // 10 is 0x0A141E. The largest part is 3 times 47, or 141, so nothing carries into the next
    // byte.
    for (int i = 0; i < 48; ++i) img.pixels.push_back(std::uint32_t(0x10203 * i));
    return img;
  }
  // A whole one-frame GIF, 8 by 6, with indexes running from 0 to 6. Rows that need a damaged one
  // pass a smaller keep to put.
  static std::vector<std::uint8_t> gif_bytes() {
    formats::IndexImage img(8, 6);
    for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = std::uint8_t(i % 7);
    return formats::write_gif(img, core::Palette768{}, formats::GifWriteOptions{}).bytes;
  }
  // A name whose writes find a full disk.
  std::string full(const std::string& name) {
    const std::string p = path(name);
    // Opening /dev/full succeeds and each write to it fails, so the command gets past the open and
    // meets the error while writing. Making the link throws if the name is taken, so a name can be
    // used once in a test.
    fs::create_symlink("/dev/full", p);
    return p;
  }
  // A folder holding the letter file 65.bmp (4 by 5); its path.
  std::string letter_file(const std::string& folder) {
    // 65 is the character code of "A", and the number in the file name says which letter the
    // picture is.
    fs::create_directory(path(folder));
    TBitmap letter;
    letter.SetSize(4, 5);
    letter.SaveToFile(AnsiString(path(folder + "/65.bmp")));
    return path(folder + "/65.bmp");
  }
  // A folder of numbered GIF frames, the second cut short.
  std::string gif_frames(const std::string& folder) {
    fs::create_directory(path(folder));
    // The first frame is whole, so a command has to get through it before it meets the damaged
    // second one. The returned path ends in a slash, ready for a file name.
    put(path(folder + "/1.gif"), gif_bytes());
    put(path(folder + "/2.gif"), gif_bytes(), 30);
    return path(folder + "/");
  }
};

// The system's own text for a full disk, which the messages carry as their reason.
const std::string kFullDisk = "No space left on device";

TEST_P(UserFileErrors, DamagedPicturesAndPictureBatches) {
  const std::string open_error = ui::ert_text(6).ToUtf8();
  // Shared by the plain picture rows: the same menu command opens every format, so only the file
  // differs.
  const auto open_picture = [this] { f->N6RealClick(f->N6Real); };
  // Makes a prepare step: write the first keep bytes, choose that file in the dialog, expect one
  // message. The bytes are held by value, since the step runs later, inside drive.
  const auto damaged = [this](const char* name, std::vector<std::uint8_t> bytes, std::size_t keep) {
    return [this, name, bytes, keep] {
      put(path(name), bytes, keep);
      support::answer_file(path(name));
      message();
    };
  };
  std::vector<std::uint8_t> bmp;
  {
    // The program's own bitmap writer makes the whole file, which is read back so that the rows
    // below can cut it.
    TBitmap b;
    b.SetSize(8, 6);
    b.SaveToFile(AnsiString(path("whole.bmp")));
    bmp = support::read_file(fs::path(path("whole.bmp")));
  }
  // The cuts leave the start of a file valid where that matters, so the decoder begins and then
  // runs out. In the WBMP row the header says 8 by 2, which needs one byte for each of two lines,
  // and only one follows. The palette row has 700 bytes, where 256 colours of three bytes need
  // 768.
  const std::vector<Row> rows = {
      {"PNG cut short", damaged("cut.png", formats::write_png(picture()).bytes, 40), open_picture, open_error},
      {"GIF cut short", damaged("cut.gif", gif_bytes(), 20), open_picture, open_error},
      {"JPEG cut short", damaged("cut.jpg", formats::write_jpeg(picture(), 90).bytes, 100), open_picture,
       open_error},
      {"BMP cut short", damaged("cut.bmp", bmp, 70), open_picture, open_error},
      {"ICO of junk", damaged("junk.ico", {1, 2, 3, 4, 5, 6, 7}, 7), open_picture, open_error},
      {"WBMP cut short", damaged("cut.wbmp", {0, 0, 8, 2, 0xFF}, 5), open_picture, open_error},
      {"a folder chosen as the picture",
       [this] {
         // Linux opens a folder for reading and fails only at the read, so this reaches a later
         // step than a missing file does.
         fs::create_directory(path("folder.png"));
         support::answer_file(path("folder.png"));
         message();
       },
       open_picture, "Cannot read the file " + path("folder.png") + ": Is a directory"},   // the system's reason
      {"animated GIF split, not a GIF",
       [this] {
         put(path("anim.gif"), "not a gif");
         support::answer_file(path("anim.gif"));
         choose(0);
         message();
       },
       [this] { f->GIF3Click(f); }, open_error},
      {"animated GIF assembly, a frame cut short",
       [this] {
         // The answers follow the command's windows: the first frame, the file to write, a list
         // row, the loop count, then the message. The text expected starts with 2, the number of
         // the frame that is cut short.
         const std::string folder = gif_frames("assemble");
         support::answer_file(folder + "1.gif");
         support::answer_file(folder + "anim.gif");
         support::answer_row(0);
         support::answer_window([] {}, mrOk);   // the loop count
         message();
       },
       [this] { f->animGIFGIF1Click(f); }, "2" + ui::gr_text(337).ToUtf8()},
      {"GIF frames to BMP, a frame cut short",
       [this] {
         // Only frame 1 is chosen. The command finds 2.gif itself, and the message has to name
         // that one.
         support::answer_file(gif_frames("tobmp") + "1.gif");
         message();
       },
       [this] { f->GIFBMP1Click(f); }, open_error + " 2.gif"},
      {"batch crop over BMP frames, the second cut short",
       [this, bmp] {
         // The batch is started from 1.bmp, which is whole, so the error comes when the batch is
         // already under way.
         fs::create_directory(path("batch"));
         put(path("batch/1.bmp"), bmp);
         put(path("batch/2.bmp"), bmp, 70);
         support::answer_file(path("batch/1.bmp"));
         message();
       },
       [this] { f->N132Click(f); }, open_error},
      {"MPO of junk", damaged("junk.mpo", {0xFF, 0xD8, 0xFF, 0xE1, 0, 2}, 6), [this] { f->MPO2Click(f); },
       open_error},
      {"JPS cut short", damaged("cut.jps", formats::write_jpeg(picture(), 90).bytes, 90), [this] { f->JPS1Click(f); },
       open_error},
      {"L/R pair, the right frame cut short",
       [this] {
         // Only the left picture is chosen. The right one is found from its name, and the message
         // gives the path of the file that failed, not of the one chosen.
         put(path("pairL.png"), formats::write_png(picture()).bytes);
         put(path("pairR.png"), formats::write_png(picture()).bytes, 50);
         support::answer_file(path("pairL.png"));
         message();
       },
       [this] { f->LR3Click(f); }, open_error + " " + path("pairR.png")},
      {"raw bytes of a folder",
       [this] {
         // The row and the numbers are asked for before the folder is read, so their answers come
         // ahead of the message.
         fs::create_directory(path("raw"));
         support::answer_file(path("raw"));
         support::answer_row(0);
         support::answer_numbers(0);
         message();
       },
       [this] { f->Binary1Click(f); }, open_error},
      {"AVI of junk", damaged("junk.avi", std::vector<std::uint8_t>(64, 7), 64),
       [this] { f->AVIBMPJPG1Click(f); }, "I cannot open this"},
      {"rename list that cannot be read",
       [this] {
         fs::create_directory(path("rename.rnl"));
         support::answer_file(path("rename.rnl"));
         message();
       },
       [this] { f->Nxxx1Click(f); }, "Cannot read the file"},
      {"tile layout of junk", damaged("junk.tlo", {'x', '\r', '\n'}, 3), [] { Form32->load_layout(); },
       "The layout was not loaded"},
      {"palette file cut short", damaged("short.pal", std::vector<std::uint8_t>(700, 9), 700),
       [this] { f->PAL1Click(f); }, "shorter than 768 bytes"},
      {"random drawing settings that cannot be read",
       [this] {
         // Row 0 of the settings menu loads a file. After the message the menu opens once more,
         // and without the last answer that window would have none.
         support::answer_row(0);
         support::answer_file(path("missing.rng"));
         message();
         support::answer_window([] {}, mrCancel);   // the settings menu again
       },
       [this] { f->N154Click(f); }, "Cannot read the file"},
      {"MLF font of junk", damaged("junk.mlf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, 10),
       [this] { f->N59Click(f); }, ui::gr_text(293).ToUtf8()},
  };
  drive(rows);
}

TEST_P(UserFileErrors, PictureSavesToAFullDisk) {
  // Here the extra windows come after the file dialog, so then queues its answers between the file
  // and the message. The link is made when the row runs, not when the table is built.
  const auto to_full = [this](const char* name, std::function<void()> then = {}) {
    return [this, name, then] {
      support::answer_file(full(name));
      if (then) then();
      message();
    };
  };
  // Run first by the two rows that save a pair, so that they have a copied picture to work with
  // besides the open one.
  const auto pair = [this] {
    f->ResetSelBorders();
    f->CopyToCB();
  };
  const std::vector<Row> rows = {
      {"BMP", to_full("full.bmp"), [this] { f->BMP241Click(f); }, kFullDisk},
      {"PNG", to_full("full.png", [] { support::answer_row(0); }), [this] { f->PNG1Click(f); }, kFullDisk},
      {"JPEG", to_full("full.jpg", [] { support::answer_force(90); }), [this] { f->JPG1Click(f); }, kFullDisk},
      {"WBMP", to_full("full.wbmp"), [this] { f->WBMP2Click(f); }, kFullDisk},
      {"ICO",
       [this] {
         // For an ICO the picker opens before the file dialog. In the HTM row below it opens after
         // it.
         support::answer_picker(-1, 0);
         support::answer_file(full("full.ico"));
         message();
       },
       [this] { f->ICO1Click(f); }, kFullDisk},
      {"HTM",
       [this] {
         support::answer_file(full("full.htm"));
         support::answer_picker(-1, 0);
         support::answer_force(1);
         support::answer_force(1);
         message();
       },
       [this] { f->HTM1Click(f); }, kFullDisk},
      {"PAL", to_full("full.pal"), [this] { f->PAL2Click(f); }, kFullDisk},
      {"MPO",
       [this, pair] {
         pair();
         support::answer_file(full("full.mpo"));
         support::answer_force(90);
         message();
       },
       [this] { f->MPO1Click(f); }, kFullDisk},
      {"L/R BMP pair",
       [this, pair] {
         pair();
         // The link stands under the left picture's name, while the dialog is answered with the
         // name without the L.
         full("fullL.bmp");
         support::answer_file(path("full.bmp"));
         message();
       },
       [this] { f->BMP4Click(f); }, kFullDisk},
      {"animated GIF split into a folder whose first frame finds a full disk",
       [this] {
         // The GIF itself is whole and readable. The link waits under the name of the first frame,
         // so the split fails on writing and not on decoding.
         fs::create_directory(path("split"));
         put(path("split/anim.gif"), gif_bytes());
         fs::create_symlink("/dev/full", path("split/1.gif"));
         support::answer_file(path("split/anim.gif"));
         choose(0);
         message();
       },
       [this] { f->GIF3Click(f); }, kFullDisk},
  };
  drive(rows);
}

TEST_P(UserFileErrors, ToolFilesThatCannotBeReadOrWritten) {
  // Here before runs ahead of the file dialog, the other way round from the picture saves, because
  // these tools show a menu first or need their window set up. Nothing creates the file, so the
  // open fails.
  const auto missing = [this](const char* name, std::function<void()> before = {}) {
    return [this, name, before] {
      if (before) before();
      support::answer_file(path(name));
      message();
    };
  };
  const auto to_full = [this](const char* name, std::function<void()> before = {}) {
    return [this, name, before] {
      if (before) before();
      support::answer_file(full(name));
      message();
    };
  };
  const auto text_menu = [](int row) { return [row] { support::answer_row(row); }; };
  // The play style menu depends on the chosen instrument type, which is a global. It is set to the
  // piano for the row, and the old value is kept for the end of the test.
  const auto style_menu = [this](int row) {
    return [this, row] {
      give_back.push_back([was = Unit39::instype] { Unit39::instype = was; });
      Unit39::instype = noteinput::kPiano;
      support::answer_row(row);
    };
  };
  // Opens the program pane if it is hidden. The click toggles it, so a pane already open is left
  // alone, and one opened here gets a second click at the end. The text is kept before the early
  // return, because rows change it in both cases.
  const auto rondu_pane = [this] {
    give_back.push_back([text = AnsiString(Form41->RichEdit1->Text)] { Form41->RichEdit1->Text = text; });
    if (Form41->Panel19->Visible) return;
    Form41->Panel15Click(Form41);
    give_back.push_back([] { Form41->Panel15Click(Form41); });
  };
  // Loading and saving change the text, the current file and the label that shows it, so all three
  // are given back together.
  const auto script_text = [this] {
    give_back.push_back([text = AnsiString(Form37->RichEdit1->Text), file = Unit37::curfil] {
      Form37->RichEdit1->Text = text;
      Unit37::curfil = file;
      Form37->Label1->Caption = file;
    });
    Form37->RichEdit1->Text = "<html>";
  };
  const std::vector<Row> rows = {
      {"text tool: RTF that cannot be read", missing("missing.rtf", text_menu(5)),
       [] { Form11->menu1Click(Form11); }, "RTF loading error"},
      {"text tool: a folder chosen as the RTF",
       [this] {
         fs::create_directory(path("folder.rtf"));
         support::answer_row(5);
         support::answer_file(path("folder.rtf"));
         message();
       },
       [] { Form11->menu1Click(Form11); }, "RTF loading error"},
      {"text tool: DOS text that cannot be read", missing("missing.txt", text_menu(4)),
       [] { Form11->menu1Click(Form11); }, "RTF loading error"},
      {"text tool: RTF to a full disk", to_full("full.rtf", text_menu(6)), [] { Form11->menu1Click(Form11); },
       "RTF saving error"},
      {"play style that cannot be read", missing("missing.wps", style_menu(1)), [] { Form39->boy1Click(Form39); },
       "I can't read this play-style file."},
      {"play style to a full disk", to_full("full.wps", style_menu(2)), [] { Form39->boy1Click(Form39); },
       "I can't save this play-style file."},
      {"sound path of junk",
       [this] {
         put(path("junk.spa"), "junk\r\n");
         support::answer_file(path("junk.spa"));
         message();
       },
       [] { Form40->open_path(); }, "The path file is damaged (line 1)"},
      {"sound path to a full disk", to_full("full.spa"), [] { Form40->save_path(); }, "I can't save this path file."},
      {"speech text damaged",
       [this] {
         put(path("bad.tts"), "voice\r\nnot a number\r\n");
         support::answer_file(path("bad.tts"));
         message();
       },
       [] { Form43->opntts1Click(Form43); }, "The TTS file is damaged: line 2"},
      {"speech text to a full disk", to_full("full.tts"), [] { Form43->savtts1Click(Form43); },
       "I can't save this file."},
      {"3D program that cannot be read", missing("missing.rdu", rondu_pane),
       [] { Form41->Panel19Click(Form41); }, "Cannot read the file " + path("missing.rdu") + ": No such file or directory"},
      {"3D program too large to hold (a sparse file of a terabyte)",
       [this, rondu_pane] {
         rondu_pane();
         platform::set_file_reasons_language(1);   // whatever the tests before left
         put(path("huge.rdu"), "");
         // Growing an empty file this way takes up almost no disk. Its size is 2 to the 40th
         // bytes, 4096 times the 256 MB limit, and the reader must refuse it by its size without
         // trying to hold it. The file has to exist first, hence the empty put.
         fs::resize_file(path("huge.rdu"), std::uintmax_t(1) << 40);
         support::answer_file(path("huge.rdu"));
         message();
       },
       [] { Form41->Panel19Click(Form41); },
       "Cannot read the file " + path("huge.rdu") + ": Too large to be read whole (more than 256 MB)"},
      {"3D program to a full disk",
       to_full("full.rdu",
               [rondu_pane] {
                 // The pane's text is kept first and only then replaced, otherwise the "N" would
                 // be what is given back.
                 rondu_pane();
                 Form41->RichEdit1->Text = "N";
               }),
       [] { Form41->Panel20Click(Form41); },
       "I can't save this RDU-program"},
      {"painting script that cannot be read", missing("missing.htm"), [] { Form37->Panel5Click(Form37); },
       "I can't open this script"},
      {"painting script: a folder chosen",
       [this] {
         fs::create_directory(path("folder.htm"));
         support::answer_file(path("folder.htm"));
         message();
       },
       [] { Form37->Panel5Click(Form37); }, "I can't open this script"},
      {"painting script to a full disk", to_full("full.htm", script_text),
       [] { Form37->Panel6Click(Form37); },
       "I can't save this script"},
      {"tile layout to a full disk", to_full("full.tlo"), [] { Form32->save_layout(); }, kFullDisk},
      {"random drawing settings to a full disk",
       [this] {
         // Row 1 of the same menu saves where row 0 loads, and the menu comes back after the
         // message here too.
         support::answer_row(1);
         support::answer_file(full("full.rng"));
         message();
         support::answer_window([] {}, mrCancel);
       },
       [this] { f->N154Click(f); }, kFullDisk},
      {"generated song as MIDI to a full disk", to_full("full.mid"), [] { Form23->Button5Click(Form23->Button5); },
       ui::gr_text(374).ToUtf8() + " " + path("full.mid")},
      {"generated song as a WBR program to a full disk", to_full("full.wbr"),
       [] { Form23->Button6Click(Form23->Button6); }, "I can't save this WBR-program"},
      {"MLF font unpacked into a folder whose letter finds a full disk",
       [this] {
         // A font of height 1 with the one letter "A", 2 pixels wide.
         put(path("a.mlf"), std::vector<std::uint8_t>{1, 0, 'A', 0, 2, 0, 1, 0, 3, 0});
         // The letter "A" is unpacked to 65.bmp beside the font, so the link has to be there
         // before the command runs.
         full("65.bmp");
         support::answer_file(path("a.mlf"));
         message();
         // The font loaded for the unpacking is global and would stay for the tests that follow.
         give_back.push_back([] { mlfont::UnloadMLF(); });
       },
       [this] { f->N63Click(f); }, "Cannot write the file " + path("65.bmp") + ": " + kFullDisk},
      {"letters packed into an MLF font on a full disk",
       [this] {
         // This row does not make any.bmp. The command still goes on to write the font, and the
         // message names the font file.
         support::answer_file(path("any.bmp"));
         support::answer_file(full("full.mlf"));
         support::answer_force(0);
         message();
       },
       [this] { f->N64Click(f); }, path("full.mlf")},
      {"letters processed in place on a disk that takes no more",
       [this] {
         support::answer_file(letter_file("letters"));
         support::answer_row(0);     // rows at the top
         support::answer_force(1);
         message();
       },
       [this] {
         // Set inside the command, after prepare has written the letter in full. A 4 by 5 bitmap
         // has 54 bytes of headers and five lines of at least 4 bytes, 74 or more, so it cannot be
         // written again within 64.
         FileSizeLimit limit(64);
         f->BMP6Click(f);
       },
       "Cannot write the file " + path("letters/65.bmp") + ": File too large"},
      {"letters packed on a disk that takes no more: the closing letter is said",
       [this] {
         // Two files fail one after the other in this row, so two messages are queued. The text
         // looked for is in the first.
         support::answer_file(letter_file("pack"));
         support::answer_file(path("pack/packed.mlf"));
         support::answer_force(0);
         message();   // the closing letter 0.bmp
         message();   // the font
       },
       [this] {
         FileSizeLimit limit(64);
         f->N64Click(f);
       },
       "Cannot write the file " + path("pack/0.bmp") + ": File too large"},
      {"access log that cannot be read", missing("missing.log"), [this] { f->RAW1Click(f); },
       "Cannot read the file " + path("missing.log")},
      {"access log's report on a disk that takes no more: the cause is said",
       [this] {
         std::string log;
         for (int i = 0; i < 20; ++i) log += "192.0.2.1 - - [10/Jul/2013:10:00:00 +0000] \"GET / HTTP/1.1\" 200 5 \"-\" \"curl\"\n";
         put(path("access.log"), log);
         // An earlier report for the command to replace. The check after drive reads it again.
         put(platform::program_folder() + "rawlog.htm", "the older report");
         support::answer_file(path("access.log"));
         support::answer_window([] {}, mrCancel);   // no filter
         message();
       },
       [this] {
         // The log was written before the limit and reading is not affected by it, so only the
         // report fails.
         FileSizeLimit limit(64);
         f->RAW1Click(f);
       },
       "Cannot write the file " + platform::program_folder() + "rawlog.htm: File too large"},
  };
  drive(rows);
  // The refused report left the older one whole and no temporary beside it.
  const std::vector<std::uint8_t> report = support::read_file(fs::path(platform::program_folder() + "rawlog.htm"));
  // A row checks only messages, so what is left on the disk is checked here, once all the rows are
  // done.
  EXPECT_EQ(std::string(report.begin(), report.end()), "the older report");
  for (const auto& e : fs::directory_iterator(platform::program_folder()))
    EXPECT_EQ(e.path().filename().string().find(".rawlog.htm."), std::string::npos) << e.path();
}

TEST_P(UserFileErrors, SettingsBookmarksAndTheSession) {
  const std::string folder = platform::program_folder();
  if (!Form4) Application->CreateForm(Unit4::Form4);
  // The returned step refers to folder and does not copy it, which holds because folder outlives
  // drive. The lines are no settings and one byte is not valid UTF-8, yet the loaders must stay
  // silent.
  const auto junk = [&folder](const char* name) { return [&folder, name] { put(folder + name, "junk\r\n\xFF\r\n"); }; };
  const std::vector<Row> rows = {
      {"main settings of junk", junk("mln.ini"), [] { Form4->LoadMlnIni(); }, ""},
      {"generator settings of junk", junk("vrib.ini"), [] { Form4->LoadVribIni(); }, ""},
      {"session read back from damaged files",
       [&folder] {
         TBitmap b;
         b.SetSize(5, 5);
         b.SaveToFile(AnsiString(folder + "bm.bmp"));
         // A real bitmap is written first and then cut to 80 bytes, so its header is right and its
         // pixels run out. The palette file beside it is junk from its first byte.
         fs::resize_file(folder + "bm.bmp", 80);
         put(folder + "pal256.bmp", "junk");
       },
       [this] { f->N50Click(f); }, ""},
      {"a bookmark into a file that is a folder",
       [this, &folder] {
         // Whatever stands at the name is removed first, since a file there would keep the folder
         // from being made.
         fs::remove_all(folder + "oxa.ini");
         fs::create_directory(folder + "oxa.ini");
         message();
       },
       [] { Form28->AddBookmark(); }, "Cannot write the file " + folder + "oxa.ini"},
      {"chat settings into a file that is a folder",
       [this, &folder] {
         fs::remove_all(folder + "chat.ini");
         fs::create_directory(folder + "chat.ini");
         message();
       },
       [] { Form30->Panel1Click(Form30); }, "Cannot write the file " + folder + "chat.ini"},
      {"session saved to a full disk",
       [this, &folder] {
         // An earlier row left a cut bm.bmp here, and the link cannot be made while that name is
         // taken.
         fs::remove(folder + "bm.bmp");
         fs::create_symlink("/dev/full", folder + "bm.bmp");
         message();
       },
       [this] { f->N49Click(f); }, "bm.bmp: " + kFullDisk},
  };
  drive(rows);
}

// A pipe at the name of a file a command reads, the user's or one in the program's folder: never
// opened (an open waited for a writer, and the program froze for good), and the command says what
// it says of a file it cannot read; the settings readers throw their open error with the reason.
TEST_P(UserFileErrors, PipesAtTheNamesOfFilesItReads) {
  const std::string folder = platform::program_folder();
  if (!Form4) Application->CreateForm(Unit4::Form4);
  Lg::CurLang = Lg2::CurLang = 1;   // whatever the tests before left
  platform::set_file_reasons_language(1);
  // Wraps a settings reader that must throw. The exception is caught here, so it reaches neither
  // the trap nor a message, and the row's text is empty. A reader that returns normally is
  // reported as a failure.
  const auto refused = [](std::function<void()> load) {
    return [load] {
      try {
        load();
        ADD_FAILURE() << "read";
      } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Reason, "Not a regular file");
      }
    };
  };
  const auto chosen = [this](const char* name) {
    return [this, name] {
      support::answer_file(path(name));
      message();
    };
  };
  // Undone only when the test ends, not after the row, so the row that uses it has to be the last.
  const auto in_russian = [this] {
    Lg::CurLang = Lg2::CurLang = 0;
    platform::set_file_reasons_language(0);
    give_back.push_back([] {
      Lg::CurLang = Lg2::CurLang = 1;
      platform::set_file_reasons_language(1);
    });
  };
  give_back.push_back([] { Form28->SendTim->Enabled = false; });   // the chat log's view reload
  // Like Row, with the name at which the pipe is made. That name may be the chosen file or one the
  // command opens by itself in the program's folder.
  const struct {
    const char* what;
    std::string pipe;
    std::function<void()> prepare;
    std::function<void()> command;
    std::string says;
  } rows[] = {
      {"main settings", folder + "mln.ini", [] {}, refused([] { Form4->LoadMlnIni(); }), ""},
      {"music generator settings", folder + "vrib.ini", [] {}, refused([] { Form4->LoadVribIni(); }), ""},
      {"chat settings", folder + "chat.ini", [] {}, refused([] { Form4->LoadChatIni(); }), ""},
      {"bookmarks made into their page", folder + "oxa.ini", [] {}, [] { Form28->ConvertToHtm(); }, ""},
      {"chat log", folder + "chat.htm", [] {}, [] { Form28->ChatLog("hello", 0); }, ""},
      {"access log", path("x.log"), chosen("x.log"), [this] { f->RAW1Click(f); },
       "Cannot read the file " + path("x.log") + ": Not a regular file"},
      {"access log's report", folder + "rawlog.htm",
       [&] {
         // The log is an ordinary file and only the report's name is a pipe, so the command reads
         // all its input before it is refused.
         put(path("z.log"), "127.0.0.1 - - [10/Oct/2020:13:55:36 +0000] \"GET / HTTP/1.1\" 200 2326\r\n");
         chosen("z.log")();
       },
       [this] { f->RAW1Click(f); }, "Cannot write the file " + folder + "rawlog.htm: Not a regular file"},
      {"MLF font", path("x.mlf"), chosen("x.mlf"), [this] { f->N59Click(f); }, "MLF-font loading error occured!"},
      // the page's engine opens it by name itself: one of its threads waited there for good
      {"page opened in the browser", path("x.htm"), chosen("x.htm"), [this] { f->Oxa1Click(f); },
       "Cannot read the file " + path("x.htm") + ": Not a regular file"},
      {"AVI video", path("x.avi"), [] {},
       [this] { EXPECT_EQ(formats::avi::VideoReader().open(path("x.avi")), formats::avi::kFileOpen); }, ""},
      {"sound work file copied", path("wavedata.tmp"), [] {},
       [this] {
         // The first copy only reports that it failed, while the second also gives the reason, so
         // both results are checked in the command and no message is expected.
         EXPECT_FALSE(sound::copy_file(AnsiString(path("wavedata.tmp")), AnsiString(path("copy.wav"))));
         std::string why;
         EXPECT_FALSE(sound::copy_scratch(AnsiString(path("wavedata.tmp")), AnsiString(path("scratch.tmp")), &why));
         EXPECT_EQ(why, "Not a regular file");
       },
       ""},
      {"access log, in Russian (the language stays to the end)", path("y.log"),
       [&] {
         in_russian();
         chosen("y.log")();
       },
       [this] { f->RAW1Click(f); }, "Не удалось прочитать файл " + path("y.log") + ": Не является обычным файлом"},
  };
  for (const auto& r : rows) {
    const support::NamedPipe pipe(r.pipe);
    // Without the pipe the command would meet a missing file and the row would prove nothing, so
    // the test stops here.
    ASSERT_TRUE(pipe.ok()) << r.pipe;
    // opened_by runs the command and tells whether anything opened the pipe meanwhile. Drive gets
    // a table of this one row, so the messages and the trap are checked as in the other tests.
    drive({{r.what, r.prepare, [&] { EXPECT_FALSE(pipe.opened_by(r.command)) << "the pipe was opened"; }, r.says}});
    // Removed before the next row, whose command may use the same file in the program's folder.
    fs::remove(r.pipe);
  }
}

// The files of the 8-bit mode: GIF into and out of the index plane, the 8-bit BMP.
class IndexPlaneFileErrors : public UserFileErrors {
protected:
  void TearDown() override {
    // The main window outlives the test: its menus go back to those of the 24-bit mode.
    Unit1::OldMode = false;
    // show_mode brings the menus in line with OldMode, so the flag has to be changed first. The
    // base class follows last and finds the window back in the 24-bit mode.
    f->show_mode();
    UserFileErrors::TearDown();
  }
};

TEST_P(IndexPlaneFileErrors, GifOpenAndSavesToAFullDisk) {
  const std::vector<Row> rows = {
      {"GIF into the index plane, cut short",
       [this] {
         // 25 bytes end inside the file's opening tables, before any picture data could be
         // decoded.
         put(path("plane.gif"), gif_bytes(), 25);
         support::answer_file(path("plane.gif"));
         message();
       },
       [this] { f->GIF1Click(f); }, ui::ert_text(6).ToUtf8()},
      {"8-bit BMP",
       [this] {
         support::answer_file(full("full8.bmp"));
         message();
       },
       [this] { f->BMP2Click(f); }, kFullDisk},
      {"GIF",
       [this] {
         // Saving a GIF asks for the table and the picker before the file, so the answers are
         // queued in that order.
         choose(0);   // the table of all 256 entries
         support::answer_picker(-1, 0);
         support::answer_file(full("full.gif"));
         message();
       },
       [this] { f->GIF2Click(f); }, kFullDisk},
  };
  drive(rows);
}

// The parameter chooses the mode the fixture sets up: false here for the 24-bit picture.
INSTANTIATE_TEST_SUITE_P(TrueColour, UserFileErrors, testing::Values(false));
// True gives the 8-bit mode. Tests are bound to the fixture they name, so this runs the index
// plane test alone and does not repeat those of UserFileErrors.
INSTANTIATE_TEST_SUITE_P(EightBit, IndexPlaneFileErrors, testing::Values(true));

}  // namespace
