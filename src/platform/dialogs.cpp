// Common dialogs over Qt's file, colour and font dialogs, answered by scripts in tests.
#include "platform/dialogs.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScrollBar>
#include <QSplitter>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>

#include "platform/focus_rule.h"
#include "platform/forms.h"
#include "platform/modal_script.h"
#include "platform/qt_bridge.h"

namespace platform {
std::string qt_filter_of(const AnsiString& filter) {
  QStringList parts = to_qstring(filter).split(QChar('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QChar(';'), QChar(' '));
    out << parts[i] + QStringLiteral(" (") + patterns + QStringLiteral(")");
  }
  return out.join(QStringLiteral(";;")).toStdString();
}

namespace {
// Runs a queued answer, if any: true with the answer's outcome in *confirmed. `what` names the
// dialog for a report when nothing was queued for it.
bool scripted(bool* confirmed, std::optional<ModalAnswer>& answer, const std::string& what) {
  answer = take_modal_answer();
  if (!answer) return false;
  if (answer->unanswered) report_unanswered_modal(what);
  if (answer->action) guarded(answer->action);
  // A scripted Cancel (or a closed window) is no confirmation, as with the real dialog.
  *confirmed = answer->result != mrNone && answer->result != mrCancel;
  return true;
}
}  // namespace
}  // namespace platform

bool TOpenDialog::Execute() { return run(false); }
bool TSaveDialog::Execute() { return run(true); }

bool TOpenDialog::run(bool save) {
  std::optional<platform::ModalAnswer> answer;
  bool confirmed = false;
  QString chosen;
  QStringList all;
  int chosen_filter = FilterIndex;
  if (platform::scripted(&confirmed, answer, (save ? "save dialog \"" : "open dialog \"") + Title.ToUtf8() + "\"")) {
    if (!confirmed) return false;
    all = QString::fromStdString(answer->file_name).split(QChar('\n'), Qt::SkipEmptyParts);
    chosen = all.isEmpty() ? QString() : all.front();
  } else {
    const platform::FocusComesBack focus_back;   // made first, ends after the dialog
    QFileDialog dlg(nullptr, platform::to_qstring(Title));
    // Mended: made without an owner, the dialog belonged to none of our windows and showed in
    // the middle of the screen rather than over the window it was opened from.
    platform::own_by_opener(&dlg);
    platform::dress_file_dialog(dlg);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile
                         : Options.Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (save && !Options.Contains(ofOverwritePrompt)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QString::fromStdString(platform::qt_filter_of(Filter)).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
      dlg.setNameFilters(filters);
      if (FilterIndex >= 1 && FilterIndex <= filters.size()) dlg.selectNameFilter(filters[FilterIndex - 1]);
    }
    QString start = platform::to_qstring(InitialDir);
    if (!FileName.IsEmpty()) {
      const QFileInfo fi(platform::to_qstring(FileName));
      if (start.isEmpty() && !fi.path().isEmpty() && fi.path() != QStringLiteral(".")) start = fi.path();
      dlg.selectFile(fi.fileName());
    }
    if (!start.isEmpty()) dlg.setDirectory(start);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    all = dlg.selectedFiles();
    chosen = all.front();
    chosen_filter = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
  }
  if (!DefaultExt.IsEmpty() && QFileInfo(chosen).suffix().isEmpty()) chosen += QChar('.') + platform::to_qstring(DefaultExt);
  FileName = platform::name_from_qstring(chosen);
  Files.clear();
  if (all.size() > 1)
    for (const QString& f : all) Files.push_back(platform::name_from_qstring(f));
  else
    Files.push_back(FileName);
  if (chosen_filter >= 1) FilterIndex = chosen_filter;
  return true;
}

bool TColorDialog::Execute() {
  std::optional<platform::ModalAnswer> answer;
  bool confirmed = false;
  if (platform::scripted(&confirmed, answer, "colour dialog")) {
    if (confirmed) Color = answer->color;
    return confirmed;
  }
  const platform::FocusComesBack focus_back;   // made first, ends after the dialog
  QColorDialog dlg(platform::to_qcolor(Color));
  platform::own_by_opener(&dlg);   // Mended: as the file dialog, it had no owner
  if (dlg.exec() != QDialog::Accepted || !dlg.selectedColor().isValid()) return false;
  Color = platform::from_qcolor(dlg.selectedColor());
  return true;
}

TFontDialog::TFontDialog(TComponent* AOwner) : TComponent(AOwner), Font(new TControlFont()) {}
TFontDialog::~TFontDialog() { delete Font; }

bool TFontDialog::Execute() {
  std::optional<platform::ModalAnswer> answer;
  bool confirmed = false;
  if (platform::scripted(&confirmed, answer, "font dialog")) return confirmed;
  const platform::FocusComesBack focus_back;   // made first, ends after the dialog
  QFontDialog dlg(platform::to_qfont(*Font));
  platform::own_by_opener(&dlg);   // Mended: as the file dialog, it had no owner
  if (dlg.exec() != QDialog::Accepted) return false;
  platform::font_from_qfont(*Font, dlg.selectedFont());
  return true;
}

namespace platform {
namespace {
bool g_russian = false;   // the language set_qt_language was last given

// The locale of the interface's language: the system's when it speaks it (its own date
// format), else the language's main one.
QLocale interface_locale(bool russian) {
  const QLocale system = QLocale::system();
  const QLocale::Language want = russian ? QLocale::Russian : QLocale::English;
  if (system.language() == want) return system;
  return russian ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale(QLocale::English, QLocale::UnitedStates);
}

// The shared file types' own name for a folder, in the default locale's language.
QString folder_type() {
  QString t = QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
  if (!t.isEmpty()) t[0] = t[0].toUpper();   // a column's entries start with a capital
  return t;
}

// The file list's size, type and date columns: Qt's file model writes sizes and dates in the
// system's locale and a folder's type in English whatever the language; these are written in
// the dialog's.
class DialogColumns final : public QIdentityProxyModel {
public:
  DialogColumns(const QLocale& locale, QObject* parent) : QIdentityProxyModel(parent), m_locale(locale) {}
  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == 1) return files->isDir(source) ? QString() : m_locale.formattedDataSize(files->size(source));
    if (index.column() == 2) return files->isDir(source) ? folder_type() : QIdentityProxyModel::data(index, role);
    return m_locale.toString(files->lastModified(source), QLocale::ShortFormat);
  }
private:
  QLocale m_locale;
};
// The sidebar as wide as its longest place ("Компьютер", the home folder's name) and the window
// wide enough for the name beside the other columns, as the dialog shows.
class SizeOnShow final : public QObject {
public:
  explicit SizeOnShow(QFileDialog* dialog) : QObject(dialog), m_dialog(dialog) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == m_dialog && e->type() == QEvent::Show) fit();
    return false;
  }
private:
  void fit() {
    auto* sidebar = m_dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = m_dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* view = m_dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    int side = 0;
    if (sidebar && splitter && splitter->count() == 2 && sidebar->model()) {
      const QFontMetrics fm(sidebar->font());
      for (int row = 0; row < sidebar->model()->rowCount(); ++row)
        side = std::max(side, fm.horizontalAdvance(sidebar->model()->index(row, 0).data().toString()));
      side += sidebar->iconSize().width() + 4 * fm.averageCharWidth() + 2 * sidebar->frameWidth() +
              (sidebar->verticalScrollBar() ? sidebar->verticalScrollBar()->sizeHint().width() : 0);
    }
    int columns = 0;
    if (view)
      for (int c = 1; c <= 3; ++c) columns += view->header()->sectionSize(c);
    const int want = side + columns + 280;
    if (m_dialog->width() < want) m_dialog->resize(want, std::max(m_dialog->height(), 420));
    if (side > 0) {
      const QList<int> sizes = splitter->sizes();
      const int total = sizes.value(0) + sizes.value(1);
      if (sizes.value(0) < side && total > side) splitter->setSizes({side, total - side});
    }
  }
  QFileDialog* m_dialog;
};
}  // namespace

void dress_file_dialog(QFileDialog& dialog) {
  const QLocale locale = interface_locale(g_russian);
  dialog.setLocale(locale);
  dialog.setProxyModel(new DialogColumns(locale, &dialog));
  // Each column as wide as the longest text it may show, in this language and the view's font.
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (view) {
    const QFontMetrics fm(view->font());
    const int pad = 2 * fm.averageCharWidth() + 8;
    const auto widest = [&](const QStringList& texts) {
      int w = 0;
      for (const QString& t : texts) w = std::max(w, fm.horizontalAdvance(t));
      return w + pad;
    };
    const QMimeDatabase mime;
    QStringList types{folder_type()};
    for (const char* name : {"image/bmp", "image/jpeg", "image/png", "image/gif", "audio/x-wav", "text/plain"})
      types << mime.mimeTypeForName(QString::fromLatin1(name)).comment();
    const QDateTime late(QDate(2026, 12, 28), QTime(23, 58, 58));
    QHeaderView* header = view->header();
    const QAbstractItemModel* model = view->model();
    const auto title = [&](int column) { return model ? model->headerData(column, Qt::Horizontal).toString() : QString(); };
    header->resizeSection(1, widest({title(1), locale.formattedDataSize(1023), locale.formattedDataSize(1048063),
                                     locale.formattedDataSize(1073217536)}));
    header->resizeSection(2, widest(types << title(2)));
    header->resizeSection(3, widest({title(3), locale.toString(late, QLocale::ShortFormat)}));
  }
  // The sidebar and the window are sized as the dialog shows: it lays itself out (and takes the
  // sizes it kept from its last use) until then.
  dialog.installEventFilter(new SizeOnShow(&dialog));
}

bool set_qt_language(int lang) {
  static QTranslator* russian = nullptr;
  static bool installed = false;
  g_russian = lang == 0;
  // The dialogs' locale: dates, sizes and the file types' names (which follow the default
  // locale) in the interface's language.
  QLocale::setDefault(interface_locale(g_russian));
  if (lang != 0) {
    if (installed) QCoreApplication::removeTranslator(russian);
    installed = false;
    return true;
  }
  if (installed) return true;
  if (!russian) {
    auto* t = new QTranslator(qApp);
    if (!t->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      delete t;
      return false;
    }
    russian = t;
  }
  installed = QCoreApplication::installTranslator(russian);
  return installed;
}
}  // namespace platform
