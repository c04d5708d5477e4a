// Confirm C through the real system clipboard: the test program runs itself again under Xvfb on
// the X11 platform, renders the text to the clipboard and reads it back with xclip.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>

#include <memory>
#include <set>

#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/rich_edit.h"
#include "platform/forms.h"
#include "support/x11_child.h"
#include "text/form11.h"
#include "text/text_entry_window.h"
#include "text/unit11.h"
#include "ui/lg_helpers.h"

namespace {

// Runs only inside the child started below.
TEST(TextClipboardX11, DISABLED_ConfirmCThenXclip) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  text_test::TextEntryWindow window;
  TForm11& form = window.form;
  Unit11::RFC = RGB(200, 0, 0);
  Unit11::RBC = RGB(0, 0, 180);
  form.FormShow(&form);
  form.RichEdit1->Text = "Clip";
  form.RichEdit1->SelectAll();
  form.RichEdit1->SelAttributes->Size = 16;
  form.Panel2Click(form.Image1);
  QProcess xclip;
  xclip.start("xclip", {"-selection", "clipboard", "-t", "image/png", "-o"});
  ASSERT_TRUE(xclip.waitForStarted(10000)) << "xclip is missing (scripts/deps installs it)";
  // The clipboard's owner is this process: serve xclip's request while it waits.
  while (xclip.state() != QProcess::NotRunning) {
    Application->ProcessMessages();
    xclip.waitForFinished(20);
  }
  QImage img;
  ASSERT_TRUE(img.loadFromData(xclip.readAllStandardOutput(), "PNG"));
  std::set<QRgb> colours;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) colours.insert(img.pixel(x, y) & 0xFFFFFFu);
  EXPECT_EQ(colours, (std::set<QRgb>{0xC80000u, 0x0000B4u}));
  Lg::fo(Unit11::abmp);
}

TEST(TextClipboardX11, ConfirmCReachesTheSystemClipboard) {
  const support::ChildResult r = support::run_under_xvfb("TextClipboardX11.DISABLED_ConfirmCThenXclip");
  EXPECT_TRUE(r.passed) << r.output;
}

}  // namespace
