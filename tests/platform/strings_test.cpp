// String lists: splitting text, CR LF files, index errors.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/base/program_folder.h"
#include "platform/strings.h"
#include "support/program_folder_guard.h"

// Pins how TStringList breaks text into lines and joins them again. CR, LF and CR LF each end a
// line, and an end after the last line adds no empty one. SaveToFile puts CR LF after each line,
// the last included, so loading gives back equal Text.
TEST(StringList, TextSplitsAtAnyLineEnd) {
  struct Row { const char* text; std::vector<std::string> lines; };
  const Row rows[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"\r\n\r\n", {"", ""}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    TStringList list;
    list.Text = r.text;
    // A wrong count stops the test here, so the loop below does not index past the list's end.
    ASSERT_EQ(int(list.Count), int(r.lines.size()));
    for (std::size_t i = 0; i < r.lines.size(); ++i) EXPECT_EQ(AnsiString(list.Strings[int(i)]).str(), r.lines[i]);
  }
}

TEST(StringList, FilesAreWrittenWithCrLfAndReadBack) {
  support::TempProgramFolder folder;
  TStringList list;
  list.Add("первая"_a);
  list.Add("2");
  list.Strings[1] = "second";
  const AnsiString name = AnsiString::FromUtf8(folder.file("список.txt"));
  list.SaveToFile(name);
  std::ifstream in(folder.file("список.txt"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, ("первая"_a).str() + "\r\nsecond\r\n");
  TStringList back;
  back.LoadFromFile(name);
  EXPECT_EQ(back.Text, list.Text);
  EXPECT_EQ(back.IndexOf("SECOND"), 1);
  // Two lines have the indexes 0 and 1, so 2 is the first one out of range.
  EXPECT_THROW(back.Delete(2), EStringListError);
  EXPECT_THROW(back.LoadFromFile(name + "x"), EFOpenError);
}
