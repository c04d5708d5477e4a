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
#include "text/form11.h"
#include "text/unit11.h"
#include "ui/lg_helpers.h"

namespace {

// Runs only inside the child started below.
TEST(TextClipboardX11, DISABLED_ConfirmCThenXclip) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  TBitmap picture;
  picture.SetSize(40, 30);
  TForm11 form(nullptr);
  Unit11::EditMode = true;
  Unit11::pastemode = 0;
  Unit11::OldMode = false;
  Unit11::RFC = RGB(200, 0, 0);
  Unit11::RBC = RGB(0, 0, 180);
  form.prepare_positioning(&picture, 10, 10);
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
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  child.setProcessEnvironment(env);
  child.start("xvfb-run", {"-a", "-s", "-screen 0 800x600x24", QCoreApplication::applicationFilePath(),
                           "--gtest_also_run_disabled_tests", "--gtest_filter=TextClipboardX11.DISABLED_ConfirmCThenXclip"});
  ASSERT_TRUE(child.waitForStarted(10000)) << "xvfb-run is missing (scripts/deps installs it)";
  ASSERT_TRUE(child.waitForFinished(300000));
  const QByteArray out = child.readAllStandardOutput() + child.readAllStandardError();
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

}  // namespace
