// Common dialogs over Qt's file, colour and font dialogs, answered by scripts in tests.
#include "platform/dialogs.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLibraryInfo>
#include <QTranslator>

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
    QFileDialog dlg(nullptr, platform::to_qstring(Title));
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
  const QColor c = QColorDialog::getColor(platform::to_qcolor(Color));
  if (!c.isValid()) return false;
  Color = platform::from_qcolor(c);
  return true;
}

TFontDialog::TFontDialog(TComponent* AOwner) : TComponent(AOwner), Font(new TControlFont()) {}
TFontDialog::~TFontDialog() { delete Font; }

bool TFontDialog::Execute() {
  std::optional<platform::ModalAnswer> answer;
  bool confirmed = false;
  if (platform::scripted(&confirmed, answer, "font dialog")) return confirmed;
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, platform::to_qfont(*Font));
  if (!ok) return false;
  platform::font_from_qfont(*Font, f);
  return true;
}

namespace platform {
bool set_qt_language(int lang) {
  static QTranslator* russian = nullptr;
  static bool installed = false;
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
