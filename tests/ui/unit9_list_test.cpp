// List-menu cursor moves: wrapping at both ends, paging, the scroll correction, empty lists.
#include "ui/unit9.h"

#include <gtest/gtest.h>

namespace {

// Builds a list state from its four numbers, in the same order as the columns of the tables below.
Unit9::List list_at(int ic, int he, int si, int sp) {
  Unit9::List l;
  l.ic = ic;
  l.he = he;
  l.si = si;
  l.sp = sp;
  return l;
}

enum Move { Down, Up, PageDown, PageUp };

// Makes the move on the caller's list itself, which the test then compares.
void apply(Move m, Unit9::List& l) {
  switch (m) {
    case Down: ui::list_down(l); break;
    case Up: ui::list_up(l); break;
    case PageDown: ui::list_page_down(l); break;
    case PageUp: ui::list_page_up(l); break;
  }
}

}  // namespace

// The item under the cursor is si + sp, counted from 0. Page down from 2 + 1 goes 5 further to
// item 8, shown as 4 + 4; from 14 + 2 it would reach 21, past the last item 19, and wraps to 0.
// Wrapping upwards gives si 20 - 5 = 15 and sp 4, which is item 19. With 3 items in 5 rows, si
// stays 0 and sp becomes 2. Page up from item 6 reaches item 1, but from item 5 it wraps to the
// end instead of stopping at item 0.
TEST(ListMoves, WrapScrollAndPage) {
  struct Row { const char* what; Move move; int ic, he, si, sp, want_si, want_sp; };
  const Row rows[] = {
      {"down inside the rows", Down, 20, 5, 0, 1, 0, 2},
      {"down on the last row scrolls", Down, 20, 5, 3, 4, 4, 4},
      {"down on the last item wraps to the first", Down, 20, 5, 15, 4, 0, 0},
      {"up inside the rows", Up, 20, 5, 2, 3, 2, 2},
      {"up on the first row scrolls", Up, 20, 5, 2, 0, 1, 0},
      {"up on the first item wraps, last item in the bottom row", Up, 20, 5, 0, 0, 15, 4},
      {"up wraps in a short list with si 0", Up, 3, 5, 0, 0, 0, 2},
      {"page down lands he items further in the bottom row", PageDown, 20, 5, 2, 1, 4, 4},
      {"page down that would pass the end wraps", PageDown, 20, 5, 14, 2, 0, 0},
      {"page down on the last item wraps", PageDown, 20, 5, 15, 4, 0, 0},
      {"page up goes he items up into the first row", PageUp, 20, 5, 6, 4, 5, 0},
      {"page up from item he+1 reaches item 1", PageUp, 20, 5, 2, 4, 1, 0},
      {"page up from item he wraps to the end", PageUp, 20, 5, 1, 4, 15, 4},
      {"page up on the first item wraps to the end", PageUp, 20, 5, 0, 0, 15, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Unit9::List l = list_at(r.ic, r.he, r.si, r.sp);
    apply(r.move, l);
    EXPECT_EQ(l.si, r.want_si);
    EXPECT_EQ(l.sp, r.want_sp);
  }
}

// Wrapping to the last item of an empty list would give 0 - 1 = -1, so both numbers must stay 0
// for all four moves.
TEST(ListMoves, EmptyListNeverPointsPastItsEnd) {
  for (Move m : {Down, Up, PageDown, PageUp}) {
    SCOPED_TRACE(int(m));
    Unit9::List l = list_at(0, 5, 0, 0);
    apply(m, l);
    EXPECT_EQ(l.si, 0);
    EXPECT_EQ(l.sp, 0);
  }
}

TEST(ListMoves, GetIndexAnswersNoChoiceOutsideTheList) {
  // GetIndex reads the shared list L, so the test saves it here and puts it back at the end for
  // the tests that follow.
  const Unit9::List keep = Unit9::L;
  Unit9::L = list_at(6, 4, 2, 3);
  EXPECT_EQ(Unit9::GetIndex(), 5);
  // Position 0 isn't a valid item when the count is 0, so the answer is -1 and not 0.
  Unit9::L = list_at(0, 4, 0, 0);
  EXPECT_EQ(Unit9::GetIndex(), -1);
  Unit9::L = list_at(6, 4, 3, 3);   // a remembered position past a list that shrank
  EXPECT_EQ(Unit9::GetIndex(), -1);
  Unit9::L = keep;
}

// Only the scroll position changes, not the chosen item: 0 + 7 becomes 3 + 4, and 6 - 2 becomes 4
// + 0. The cursor ends in the row nearest to where it left the view.
TEST(ListMoves, CorrectionScrollsTheCursorBackIntoTheRows) {
  struct Row { int ic, he, si, sp, want_si, want_sp; bool moved; };
  const Row rows[] = {
      {20, 5, 0, 7, 3, 4, true},    // below the rows
      {20, 5, 6, -2, 4, 0, true},   // above the rows
      {20, 5, 2, 3, 2, 3, false},   // visible already
      {0, 5, 0, 7, 0, 7, false},    // an empty list is left alone
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.si << "+" << r.sp);
    Unit9::List l = list_at(r.ic, r.he, r.si, r.sp);
    // The return value tells whether anything was changed, and must be false when the cursor was
    // visible already or the list is empty.
    EXPECT_EQ(ui::list_keep_cursor_visible(l), r.moved);
    EXPECT_EQ(l.si, r.want_si);
    EXPECT_EQ(l.sp, r.want_sp);
  }
}
