// Image lists, list boxes and file lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/image_list.h"
#include "platform/std_controls.h"
#include "support/program_folder_guard.h"

namespace {
// Two 2 by 2 images side by side; the first pixel of each is the key colour white.
void make_strip(TBitmap& b) {
  b.SetSize(4, 2);
  b.Canvas->Brush->Color = clRed;
  b.Canvas->FillRect(TRect(0, 0, 2, 2));
  b.Canvas->Brush->Color = clBlue;
  b.Canvas->FillRect(TRect(2, 0, 4, 2));
  b.Canvas->Pixels[0][0] = clWhite;
  b.Canvas->Pixels[2][0] = clWhite;
}
}  // namespace

// The strip is 4 pixels wide and the list's images are 2, so one AddMasked call yields two images.
// It returns the index of the first, 0, not how many were added.
TEST(ImageList, MaskedStripsSplitAndDrawTransparentOrOnTheBackground) {
  TForm form(nullptr);
  TImageList list(&form);
  list.Width = 2;
  list.Height = 2;
  TBitmap strip;
  make_strip(strip);
  EXPECT_EQ(list.AddMasked(&strip, clWhite), 0);
  EXPECT_EQ(int(list.Count), 2);

  TBitmap target;
  target.SetSize(4, 4);
  target.Canvas->Brush->Color = clLime;
  target.Canvas->FillRect(TRect(0, 0, 4, 4));
  // Image 1 goes to (1, 1), so its key pixel falls on target (1, 1) and the lime stays. Its own
  // pixel (1, 1) falls on (2, 2) and is blue.
  list.Draw(target.Canvas, 1, 1, 1);
  EXPECT_EQ(target.Canvas->Pixels[1][1], clLime);   // transparent
  EXPECT_EQ(target.Canvas->Pixels[2][2], clBlue);
  // Once a background colour is set, key pixels are painted with it instead of being skipped.
  list.BkColor = clYellow;
  list.Draw(target.Canvas, 0, 0, 0);
  EXPECT_EQ(target.Canvas->Pixels[0][0], clYellow);
  EXPECT_EQ(target.Canvas->Pixels[1][1], clRed);

  TBitmap one;
  // Still under the yellow BkColor set above, so the extracted key pixel is yellow, not the white
  // it was added with.
  list.GetBitmap(1, &one);
  EXPECT_EQ(int(one.Width), 2);
  EXPECT_EQ(one.Canvas->Pixels[0][0], clYellow);
  EXPECT_EQ(one.Canvas->Pixels[1][1], clBlue);
  // Valid indexes are 0 and 1; 2 equals Count, the first one out of range.
  EXPECT_THROW(list.Draw(target.Canvas, 0, 0, 2), Exception);
  list.Width = 4;   // another size empties the list
  EXPECT_EQ(int(list.Count), 0);
}

TEST(FileListBox, ListsMatchingFilesSortedWithoutCase) {
  support::TempProgramFolder folder;
  for (const char* name : {"b.BMP", "a.bmp", "C.gif", "notes.txt"}) std::ofstream(folder.file(name)) << "x";
  // A folder whose name fits the mask; the count of 3 below proves that only files are listed.
  std::filesystem::create_directory(folder.file("sub.bmp"));
  TForm form(nullptr);
  auto* files = new TFileListBox(&form);
  files->Mask = "*.bmp;*.gif";
  files->Directory = AnsiString::FromUtf8(folder.path());
  ASSERT_EQ(int(files->Items->Count), 3);
  // Plain byte order would put "C.gif" first, since capitals sort before small letters. That
  // "b.BMP" is here at all shows the mask ignores case too.
  EXPECT_EQ(files->Items->Get(0), "a.bmp");
  EXPECT_EQ(files->Items->Get(1), "b.BMP");
  EXPECT_EQ(files->Items->Get(2), "C.gif");
  int clicks = 0;
  files->OnClick = [&](TObject*) { ++clicks; };
  // Selecting from code moves the selection, and FileName with it, but does not fire OnClick.
  files->ItemIndex = 1;
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(files->FileName, AnsiString::FromUtf8(folder.file("b.BMP")));
}
