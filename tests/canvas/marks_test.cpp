// Guide marks and stored areas as values: marks at the cursor, marks on a line, the mark grid,
// the rows of the areas menu; large pictures in 64 bits.
#include <gtest/gtest.h>

#include <vector>

#include "canvas/commands/marks_kernel.h"

using canvas::Metka;

namespace {
// All three fields count, so a mark at the right place but of the wrong kind still fails.
bool same(const Metka& a, const Metka& b) { return a.x == b.x && a.y == b.y && a.kind == b.kind; }
}  // namespace

// Kinds 1 and 2 store the cursor cut to whole pixels. Kind 3 stores y from the far edge, 480 - 3 =
// 477, and kind 4 does the same for x, 640 - 7 = 633. Kinds 5 and 6 store a share of the picture
// in units of pka.
TEST(Marks, AddedAtTheCursorByKind) {
  struct Row {
    int kind;
    long double cx, cy;
    int w, h, pka;
    // The cursor's fraction enters a share before the cut: row 3.5 gives 729, where a cursor
    // already cut to 3 would give 625.
    Metka expected;
  } rows[] = {
      {1, 7.5L, 3.5L, 640, 480, 100000, {7, 3, 1}},
      {2, 7.5L, 3.5L, 640, 480, 100000, {7, 3, 2}},
      {3, 7.5L, 3.5L, 640, 480, 100000, {7, 477, 3}},
      {4, 7.5L, 3.5L, 640, 480, 100000, {633, 3, 4}},
      {5, 7.5L, 3.5L, 640, 480, 100000, {7, 729, 5}},     // 3.5 * 100000 / 480 = 729.16
      {6, 7.5L, 3.5L, 640, 480, 100000, {1171, 3, 6}},    // 7.5 * 100000 / 640 = 1171.875
      {5, 0.5L, 39999.5L, 10, 40000, 100000, {0, 99998, 5}},
      {6, 49999.5L, 0.5L, 50000, 10, 100000, {99999, 0, 6}},
      {5, 0.5L, 3.5L, 10, 10, 0, {0, 0, 5}},              // no divisor
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << r.kind << " at " << double(r.cx) << ":" << double(r.cy));
    const Metka m = canvas::mark_at_cursor(r.kind, r.cx, r.cy, r.w, r.h, r.pka);
    EXPECT_TRUE(same(m, r.expected)) << m.x << " " << m.y << " " << m.kind;
  }
}

TEST(Marks, OnTheCursorLine) {
  // A 480-row, 640-column picture, cursor on row 100 and column 200, pka 1000.
  struct Row {
    Metka m;
    // Both answers are checked for each mark, so a mark that lies on a row must also be denied for
    // the column. Kind 3 is turned back first: 480 - 380 = 100 is the cursor row, while a stored
    // 100 means row 380.
    bool on_row, on_column;
  } rows[] = {
      {{0, 100, 1}, true, false},  {{0, 101, 1}, false, false}, {{0, 380, 3}, true, false},
      {{0, 100, 3}, false, false}, {{0, 209, 5}, true, false},  {{0, 211, 5}, false, false},   // 480 * 209 / 1000 = 100.3
      {{200, 0, 2}, false, true},  {{440, 0, 4}, false, true},  {{313, 0, 6}, false, true},    // 640 * 313 / 1000 = 200.3
      {{100, 100, 2}, false, false}, {{200, 200, 7}, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.m.x << ":" << r.m.y << " kind " << r.m.kind);
    EXPECT_EQ(canvas::mark_on_row(r.m, 100, 480, 1000), r.on_row);
    EXPECT_EQ(canvas::mark_on_column(r.m, 200, 640, 1000), r.on_column);
  }
  // 40000 rows by a share near pka: the product leaves 32 bits.
  const Metka far = canvas::mark_at_cursor(5, 0.5L, 39999.5L, 10, 40000, 100000);
  // The stored share is 99998, and 40000 * 99998 / 100000 = 39999.2, cut to row 39999.
  EXPECT_TRUE(canvas::mark_on_row(far, 39999, 40000, 100000));
  EXPECT_FALSE(canvas::mark_on_row(far, 39998, 40000, 100000));
  // With pka 0 a share has no row, so the answer is false even for row 0, with no division by
  // zero.
  EXPECT_FALSE(canvas::mark_on_row({0, 5, 5}, 0, 10, 0));
}

TEST(Marks, RemovalKeepsTheOrderOfTheRest) {
  // Matches stand first, in the middle and last, so the survivors must close up over each kind of
  // gap. The call returns how many went and lowers count itself.
  Metka marks[canvas::kMarkLimit] = {{0, 1, 1}, {5, 0, 2}, {0, 1, 1}, {6, 0, 2}, {0, 1, 1}};
  int count = 5;
  EXPECT_EQ(canvas::remove_marks(marks, count, [](const Metka& m) { return m.kind == 1; }), 3);
  ASSERT_EQ(count, 2);
  EXPECT_TRUE(same(marks[0], {5, 0, 2}));
  EXPECT_TRUE(same(marks[1], {6, 0, 2}));
}

TEST(Marks, GridStepsAndLimit) {
  std::vector<Metka> marks(canvas::kMarkLimit);
  int count = 0;
  canvas::add_mark_grid(marks.data(), count, 20, 30, 10, 10, 3, 4);
  // Vertical marks come first, then horizontal ones. The last column is 20 + 10 - 1 = 29, which a
  // step of 3 hits exactly; row 42 would lie past the last row, 39.
  const Metka expected[] = {{20, 0, 2}, {23, 0, 2}, {26, 0, 2}, {29, 0, 2}, {0, 30, 1}, {0, 34, 1}, {0, 38, 1}};
  ASSERT_EQ(count, 7);
  for (int i = 0; i < count; ++i) EXPECT_TRUE(same(marks[std::size_t(i)], expected[i])) << i;

  // Five slots are left, so the vertical marks at x 0 to 4 fill them and the remaining marks are
  // dropped without writing past the array.
  count = 995;
  canvas::add_mark_grid(marks.data(), count, 0, 0, 100, 100, 1, 1);
  EXPECT_EQ(count, canvas::kMarkLimit);
  EXPECT_TRUE(same(marks[999], {4, 0, 2}));

  // A selection near the largest coordinate: the end is taken in 64 bits.
  count = 0;
  canvas::add_mark_grid(marks.data(), count, 2147483600, 0, 40, 1, 20, 1);
  EXPECT_EQ(count, 3);   // two vertical marks, one horizontal
}

TEST(Areas, RowText) {
  // The second corner is inclusive: 10 + 100 - 1 = 109 and 20 + 50 - 1 = 69.
  EXPECT_EQ(canvas::area_row(1, {10, 20, 100, 50}), AnsiString("1) 10:20-109:69 (100x50)"));
  EXPECT_EQ(canvas::area_row(12, {0, 0, 1, 1}), AnsiString("12) 0:0-0:0 (1x1)"));
}
