// Qt's own dialogs follow the interface language: their texts, and the file dialogs' columns.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QTemporaryDir>
#include <QTreeView>

#include "platform/dialogs.h"

// Switches Qt's own translations through platform::set_qt_language, where 0 is Russian and 1 is
// English, and checks what Qt's file dialog then shows. The first test asks for one translated
// string. The second opens a real QFileDialog over a temporary folder in each language and
// measures its columns and sidebar. The chosen language belongs to the whole process, so both
// tests end with a call that sets English again.
TEST(QtLanguage, FileDialogTextsSwitchWithTheInterfaceLanguage) {
  const auto look_in = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
  ASSERT_TRUE(platform::set_qt_language(0)) << "Qt's Russian catalogue is missing (scripts/deps installs it)";
  EXPECT_NE(look_in(), QStringLiteral("Look in:"));
  EXPECT_TRUE(platform::set_qt_language(0));   // twice: still Russian
  EXPECT_NE(look_in(), QStringLiteral("Look in:"));
  EXPECT_TRUE(platform::set_qt_language(1));
  EXPECT_EQ(look_in(), QStringLiteral("Look in:"));
}

namespace {
bool has_latin_letter(const QString& s) {
  for (const QChar c : s)
    if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) return true;
  return false;
}
bool has_cyrillic(const QString& s) {
  for (const QChar c : s)
    if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
  return false;
}
}  // namespace

// The file list of the open and save dialogs: a folder and an 818-byte picture, each column in the
// interface's language whatever the system's locale, and as wide as its texts; the sidebar's
// places whole.
TEST(QtLanguage, FileDialogColumnsAndSidebarSpeakTheInterfaceLanguageAndFit) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
  QFile file(dir.filePath(QStringLiteral("a.bmp")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The content is just the two signature bytes and zeros; what matters is the length, which the
  // size column must show as "818 " and a unit.
  QByteArray bytes(818, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  file.write(bytes);
  file.close();
  for (const int lang : {0, 1}) {
    SCOPED_TRACE(lang == 0 ? "Russian" : "English");
    ASSERT_TRUE(platform::set_qt_language(lang));
    QFileDialog dlg(nullptr, QStringLiteral("files"));
    // A native dialog would have no Qt child widgets, and the searches for "treeView" and
    // "sidebar" below would find nothing.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setViewMode(QFileDialog::Detail);
    platform::dress_file_dialog(dlg);
    dlg.setDirectory(dir.path());
    dlg.show();
    auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel* model = view->model();
    // The model reads the folder on a thread of its own, the details of each file after.
    QDeadlineTimer deadline(10000);
    const auto row_texts = [&](int row) {
      QStringList texts;
      for (int c = 0; c < 4; ++c) texts << model->index(row, c, view->rootIndex()).data().toString();
      return texts;
    };
    // Events are processed until both rows have a type (column 2) and a date (column 3), since
    // these can arrive after the row itself. After ten seconds the loop gives up and the checks
    // below report what is missing.
    while (!deadline.hasExpired() && (model->rowCount(view->rootIndex()) < 2 || row_texts(0)[3].isEmpty() ||
                                      row_texts(1)[3].isEmpty() || row_texts(0)[2].isEmpty() || row_texts(1)[2].isEmpty()))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(model->rowCount(view->rootIndex()), 2);
    const QFontMetrics fm(view->font());
    for (int row = 0; row < 2; ++row) {
      const QStringList t = row_texts(row);
      SCOPED_TRACE(t.join(QStringLiteral(" | ")).toStdString());
      for (int c = 1; c < 4; ++c) {
        // The 8 is a margin in pixels on top of the text's own width. Column 0, the name, is not
        // measured.
        EXPECT_LE(fm.horizontalAdvance(t[c]) + 8, view->header()->sectionSize(c)) << "column " << c << " cuts its text";
        if (lang == 1) {
          EXPECT_FALSE(has_cyrillic(t[c])) << "column " << c;
        }
      }
      if (lang == 0) {
        EXPECT_TRUE(has_cyrillic(t[2])) << "the type is not in Russian";
        EXPECT_FALSE(has_latin_letter(t[3])) << "the date is not in Russian";
        // The row is recognised by its name, so the order of the folder and the file does not
        // matter; the size is checked for the file alone.
        if (t[0] == QStringLiteral("a.bmp")) {
          EXPECT_TRUE(t[1].startsWith(QStringLiteral("818 ")));
          EXPECT_TRUE(has_cyrillic(t[1])) << "the size is not in Russian";
        }
      }
    }
    auto* sidebar = dlg.findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_NE(sidebar, nullptr);
    const QFontMetrics sfm(sidebar->font());
    for (int row = 0; row < sidebar->model()->rowCount(); ++row) {
      const QString place = sidebar->model()->index(row, 0).data().toString();
      // The icon shares the row with the text, so its width counts against the visible width too.
      EXPECT_LE(sfm.horizontalAdvance(place) + sidebar->iconSize().width(), sidebar->viewport()->width()) << place.toStdString();
    }
  }
  platform::set_qt_language(1);
}
