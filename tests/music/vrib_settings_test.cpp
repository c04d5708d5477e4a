// The music generator's settings file: defaults, the range of each line, a broken line.
#include <gtest/gtest.h>

#include <fstream>

#include "app/create_forms.h"
#include "app/form4.h"
#include "music/form23.h"
#include "support/program_folder_guard.h"
#include "ui/lg_menu.h"

namespace {
int* const kSettings[] = {&Unit23::Astyle, &Unit23::Asize,   &Unit23::Atools,  &Unit23::Adrums, &Unit23::Avstup,
                          &Unit23::Akuplet, &Unit23::Bkuplet, &Unit23::Apripev, &Unit23::Azakl,  &Unit23::Agenre,
                          &Unit23::midiout, &Unit23::varvol,  &Unit23::randacc};

class VribSettings : public testing::Test {
protected:
  void SetUp() override {
    app::create_forms();
    for (int i = 0; i < 13; ++i) saved[i] = *kSettings[i];
  }
  void TearDown() override {
    for (int i = 0; i < 13; ++i) *kSettings[i] = saved[i];
    Lg2::midimenu.clear();
  }
  void write(const char* text) { std::ofstream(folder.file("vrib.ini"), std::ios::binary | std::ios::trunc) << text; }
  support::TempProgramFolder folder;
  int saved[13] = {};
};

TEST_F(VribSettings, MissingFileIsWrittenFromTheDefaultsAndKeptWhenPresent) {
  Form4->CheckVribIni();
  EXPECT_EQ(support::read_file(folder.file("vrib.ini")), "3\r\n14\r\n14\r\n2\r\n2\r\n1\r\n3\r\n2\r\n2\r\n4\r\n0\r\n2\r\n0\r\n");
  write("1\r\n");
  Form4->CheckVribIni();
  EXPECT_EQ(support::read_file(folder.file("vrib.ini")), "1\r\n");
}

TEST_F(VribSettings, ValuesAreHeldToTheirRangesOnReading) {
  Lg2::midimenu = {"0: first", "1: second"};
  write("-5\r\n99\r\n7\r\n1\r\n0\r\n12\r\n4\r\n1\r\n1\r\n2\r\n1\r\n9\r\n1\r\n");
  Form4->LoadVribIni();
  const int want[] = {0, 15, 7, 1, 0, 12, 12, 1, 1, 2, 1, 2, 1};   // line 7 raised to line 6
  for (int i = 0; i < 13; ++i) EXPECT_EQ(*kSettings[i], want[i]) << "line " << i + 1;

  write("0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n2\r\n");
  Form4->LoadVribIni();
  EXPECT_EQ(Unit23::midiout, 0);   // no third device
  EXPECT_EQ(Unit23::varvol, 2);    // missing lines keep their values
}

TEST_F(VribSettings, ReadingStopsAtALineThatIsNoNumber) {
  write("1\r\nten\r\n5\r\n");
  Form4->LoadVribIni();
  EXPECT_EQ(Unit23::Astyle, 1);
  EXPECT_EQ(Unit23::Asize, 14);
  EXPECT_EQ(Unit23::Atools, 14);
}
}  // namespace
