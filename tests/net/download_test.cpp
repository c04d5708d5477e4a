// The download window's loop over local addresses (no outside network), its result line and
// the command that asks for the address and the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/create_forms.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "net/form34.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "support/program_folder_guard.h"
#include "ui/form33.h"
#include "ui/lg.h"

namespace {
class Download : public testing::Test {
protected:
  void SetUp() override {
    app::create_forms();
    Lg::CurLang = Lg2::CurLang = 1;
  }
  void TearDown() override { Form34->Hide(); }
  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
};

TEST_F(Download, LocalFileArrivesWholeAndTheResultLineSaysSo) {
  std::string data(5000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7);
  std::ofstream(folder.file("source.bin"), std::ios::binary) << data;
  Form34->Panel2->Font->Color = clGray;
  Form34->StartDownload("file://" + AnsiString(folder.file("source.bin")), AnsiString(folder.file("copy.bin")));
  EXPECT_EQ(support::read_file(folder.file("copy.bin")), data);
  EXPECT_EQ(AnsiString(Form34->Label2->Caption), "Downloading complete (5000 bytes)");
  EXPECT_TRUE(TFontStyles(Form34->Label2->Font->Style).Contains(fsBold));
  EXPECT_EQ(Form34->Panel2->Font->Color, clBlack);
  EXPECT_EQ(AnsiString(Form34->Label1->Caption), "Downloading file file://" + AnsiString(folder.file("source.bin")));
  EXPECT_EQ(AnsiString(Form34->Label4->Caption).Pos("Elapsed time: "), 1);
}

TEST_F(Download, AddressThatCannotBeOpenedLeavesAnEmptyFileAndAnError) {
  for (const char* url : {"http://127.0.0.1:1/nothing", "nosuchscheme://x", "file://" }) {
    std::filesystem::remove(folder.file("out.bin"));
    Form34->StartDownload(url, AnsiString(folder.file("out.bin")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("out.bin"))) << url;
    EXPECT_EQ(std::filesystem::file_size(folder.file("out.bin")), 0u) << url;
    EXPECT_EQ(AnsiString(Form34->Label2->Caption), "Downloading error (0 bytes)") << url;
  }
  EXPECT_THROW(Form34->StartDownload("nosuchscheme://x", AnsiString(folder.file("no/such/folder/f"))), EFCreateError);
}

TEST_F(Download, TimeTexts) {
  const struct {
    std::uint32_t se;
    const char* text;
  } cases[] = {{0, "00:00:00"}, {61, "00:01:01"}, {3599, "00:59:59"}, {360000 + 62, "100:01:02"}, {4294967295u, "1193046:28:15"}};
  for (const auto& c : cases) EXPECT_EQ(Form34->GetTimeFromSec(c.se), c.text) << c.se;
}

TEST_F(Download, CommandProposesTheNameAfterTheLastSlashAndKeepsTheAddress) {
  std::ofstream(folder.file("a.txt"), std::ios::binary) << "abc";
  const struct {
    std::string url;
    const char* proposed;
  } cases[] = {{"file://" + folder.file("a.txt"), "a.txt"},
               {"http://h.example.org/dir/", ""},
               {"c:\\x?y", "cxy"},
               {"http://h.example.org/get?f=a:b", "getf=ab"}};
  for (const auto& c : cases) {
    platform::ModalAnswer input;
    input.action = [&c] { Form33->RichEdit1->Text = AnsiString(c.url); };
    input.result = mrOk;
    platform::queue_modal_answer(input);
    AnsiString proposed;
    platform::ModalAnswer save;
    save.action = [&proposed] { proposed = Form1->SaveDialog1->FileName; };
    save.result = c.proposed == std::string("a.txt") ? 1 : 0;
    save.file_name = folder.file("got.txt");
    platform::queue_modal_answer(save);
    Form1->N148->Click();
    EXPECT_EQ(proposed, c.proposed) << c.url;
    EXPECT_EQ(Unit1::lasturl, AnsiString(c.url));
    EXPECT_EQ(answers.remaining(), 0);
  }
  EXPECT_EQ(support::read_file(folder.file("got.txt")), "abc");

  Unit1::lasturl = "kept";
  platform::queue_modal_result(mrCancel);
  Form1->N148->Click();
  EXPECT_EQ(Unit1::lasturl, "kept");
}
}  // namespace
