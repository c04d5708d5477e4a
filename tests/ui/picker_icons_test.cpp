// The tool picker's icons drawn alone come out as the picker's own image lists give them back.
#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/image_list.h"
#include "ui/picker_icons.h"

// Draws each icon in two ways, through a masked image list and directly by picker_icon, and
// compares them pixel by pixel on two backgrounds. The items are added in order, so an item's
// number is also its index in the list.
TEST(PickerIcons, AnIconDrawnAloneIsTheOneThePickersListGivesBack) {
  const TColor backgrounds[] = {clWhite, RGB(212, 208, 200)};
  for (int mode = 0; mode < 3; ++mode) {
    // As the picker makes its lists: each icon over the key colour, which the list masks out.
    TImageList list(nullptr);
    list.Width = ui::kPickerIcon;
    list.Height = ui::kPickerIcon;
    TBitmap drawn;
    drawn.SetSize(ui::kPickerIcon, ui::kPickerIcon);
    for (int item = 0; item < ui::kPickerItems; ++item) {
      // The one bitmap serves all items, so it is filled with the key colour again each time;
      // otherwise the previous icon would show through.
      drawn.Canvas->Brush->Color = clFuchsia;
      drawn.Canvas->Brush->Style = bsSolid;
      drawn.Canvas->FillRect(TRect(0, 0, ui::kPickerIcon, ui::kPickerIcon));
      ui::draw_picker_icon(drawn.Canvas, mode, item);
      list.AddMasked(&drawn, clFuchsia);
    }
    for (const TColor bk : backgrounds) {
      // The list is built once and only its background changes: GetBitmap paints the masked pixels
      // in this colour.
      list.BkColor = bk;
      for (int item = 0; item < ui::kPickerItems; ++item) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " item " << item << " background " << bk);
        TBitmap from_list, alone;
        list.GetBitmap(item, &from_list);
        ui::picker_icon(&alone, mode, item, bk);
        // The loops below read both bitmaps by the size of one, so a difference in size must stop
        // the test here.
        ASSERT_EQ(alone.Width, from_list.Width);
        ASSERT_EQ(alone.Height, from_list.Height);
        int differing = 0, background = 0;
        for (int y = 0; y < alone.Height; ++y)
          for (int x = 0; x < alone.Width; ++x) {
            differing += alone.row32(y)[x] != from_list.row32(y)[x];
            // Counted because two blank or two fully covered bitmaps would also match each other.
            background += alone.pixel_color(x, y) == bk;
          }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(background, 0) << "the key colour gave way to the background";
        EXPECT_LT(background, ui::kPickerIcon * ui::kPickerIcon) << "the icon drew something";
      }
    }
  }
}
