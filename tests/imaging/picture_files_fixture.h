// The fixture of the suites whose commands read and write picture files: the selection fixture's
// picture, a fresh program folder and a temporary folder for the files, English texts, and the
// dialogs those commands show.
#pragma once
#include <cstdlib>
#include <string>

#include "platform/image.h"   // before the selection fixture: its senders are images
#include "canvas/selection_fixture.h"
#include "imaging/form8.h"
#include "support/temp_files.h"
#include "ui/form7.h"
#include "ui/form9.h"
#include "ui/lg.h"

class PictureFilesFixture : public SelectionFixture {
protected:
  support::TempProgramFolder home;
  support::TempDir dir;

  void SetUp() override {
    SelectionFixture::SetUp();
    if (!Unit7::Form7) Application->CreateForm(Unit7::Form7);
    if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
    if (!Unit8::Form8) Application->CreateForm(Unit8::Form8);
    Lg::CurLang = 1;
    Lg2::CurLang = 1;
    Unit1::notopen = false;
  }
  std::string path(const std::string& name) const { return dir.file(name); }
  // A picture file made by ImageMagick.
  void magick(const std::string& args) {
    const std::string cmd = "/usr/bin/convert " + args + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
};
