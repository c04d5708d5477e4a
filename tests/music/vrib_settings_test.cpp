// The music generator's settings file: defaults, the range of each line, a broken line.
#include <gtest/gtest.h>

#include <fstream>

#include "app/create_forms.h"
#include "app/form4.h"
#include "music/form23.h"
#include "music_fixture.h"
#include "support/program_folder_guard.h"
#include "ui/lg_menu.h"

namespace {
using music_test::kVribSettings;

class VribSettings : public testing::Test {
protected:
  void SetUp() override {
    app::create_forms();
    for (int i = 0; i < 13; ++i) saved[i] = *kVribSettings[i];
  }
  void TearDown() override {
    for (int i = 0; i < 13; ++i) *kVribSettings[i] = saved[i];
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
  for (int i = 0; i < 13; ++i) EXPECT_EQ(*kVribSettings[i], want[i]) << "line " << i + 1;

  write("0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n2\r\n");
  Form4->LoadVribIni();
  EXPECT_EQ(Unit23::midiout, 0);   // no third device
  EXPECT_EQ(Unit23::varvol, 2);    // missing lines keep their values

  // Nine lines: genre, device, variable volume and accompaniment keep theirs.
  Unit23::Agenre = 4;
  Unit23::midiout = 1;
  Unit23::varvol = 2;
  Unit23::randacc = 0;
  write("1\n2\n25\n1\n1\n5\n2\n1\n1\n");   // bare line feeds read as well
  Form4->LoadVribIni();
  const int nine[] = {1, 2, 14, 1, 1, 5, 5, 1, 1, 4, 1, 2, 0};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(*kVribSettings[i], nine[i]) << "line " << i + 1;
}

TEST_F(VribSettings, ReadingStopsAtALineThatIsNoNumber) {
  write("1\r\nten\r\n5\r\n");
  Form4->LoadVribIni();
  EXPECT_EQ(Unit23::Astyle, 1);
  EXPECT_EQ(Unit23::Asize, 14);
  EXPECT_EQ(Unit23::Atools, 14);

  // Stopped between the couplet range's two lines: the upper end is not left below the lower.
  Unit23::Bkuplet = 3;
  write("2\r\n7\r\n3\r\n1\r\n1\r\n9\r\n9x\r\n");
  Form4->LoadVribIni();
  EXPECT_EQ(Unit23::Akuplet, 9);
  EXPECT_EQ(Unit23::Bkuplet, 9);
}
}  // namespace
