// The pure parts of the frame tools: the batch extension, the shift order, the rename list and its
// plain names, and the overwrite answers of one run.
#include <gtest/gtest.h>

#include <vector>

#include "formats/frame_operations.h"
#include "formats/frame_sequence.h"

TEST(FrameSequence, BatchExtensionIsLowerCaseBmpOrJpg) {
  EXPECT_EQ(formats::batch_extension("/a/5.JPG"), ".jpg");
  EXPECT_EQ(formats::batch_extension("/a.bmp/7.Bmp"), ".bmp");
  EXPECT_EQ(formats::batch_extension("/a/1.png"), "");
  EXPECT_EQ(formats::batch_extension("/a.jpg/1"), "");
}

TEST(FrameSequence, ShiftNeverOverwritesASourceBeforeItMoves) {
  EXPECT_EQ(formats::shift_sources(1, 4, 3), (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(formats::shift_sources(3, 5, 1), (std::vector<int>{3, 4, 5}));
  EXPECT_TRUE(formats::shift_sources(3, 5, 3).empty());
  EXPECT_TRUE(formats::shift_sources(5, 3, 1).empty());
}

TEST(FrameSequence, RenameListPairsLinesAndKeepsOnlyPlainNames) {
  const std::vector<formats::RenamePair> pairs = {{"a.jpg", "1.jpg"}, {"c.jpg", "3.jpg"}};
  const std::string text = formats::rename_list_text(pairs);
  EXPECT_EQ(text, "a.jpg\r\n1.jpg\r\nc.jpg\r\n3.jpg\r\n");
  const auto back = formats::read_rename_list(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].old_name, "c.jpg");
  EXPECT_EQ(back[1].new_name, "3.jpg");
  // LF alone ends a line too; a last line without partner pairs with an empty name.
  const auto odd = formats::read_rename_list("x\n1.jpg\nlone");
  ASSERT_EQ(odd.size(), 2u);
  EXPECT_EQ(odd[1].old_name, "lone");
  EXPECT_EQ(odd[1].new_name, "");
  EXPECT_TRUE(formats::read_rename_list("").empty());

  for (const char* bad : {"", ".", "..", "../x", "/etc/passwd", "sub/x", "two\nlines.jpg", "cr\r.jpg"}) EXPECT_FALSE(formats::plain_file_name(bad)) << bad;
  for (const char* good : {"a.jpg", "..x", "Кадр 1.jpg", "...."}) EXPECT_TRUE(formats::plain_file_name(good)) << good;
}

TEST(FrameSequence, OverwriteAnswersForAllAreRemembered) {
  struct Row {
    std::vector<int> items;   // what the menu gives each time it is asked
    std::vector<formats::Conflict> want;
    int asked;
  };
  using C = formats::Conflict;
  const Row rows[] = {
      {{0, 1, 4}, {C::Replace, C::Skip, C::Stop}, 3},
      {{2}, {C::Replace, C::Replace, C::Replace}, 1},
      {{3}, {C::Skip, C::Skip}, 1},
      {{-1}, {C::Stop}, 1},
  };
  for (const Row& r : rows) {
    formats::OverwriteAnswers answers;
    int asked = 0;
    for (std::size_t i = 0; i < r.want.size(); ++i)
      EXPECT_EQ(answers.resolve([&] { return r.items[std::size_t(asked++)]; }), r.want[i]);
    EXPECT_EQ(asked, r.asked);
  }
}
