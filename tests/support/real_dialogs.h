// Qt's own file, colour and font dialogs, really shown by the common dialogs' Execute (a `pass`
// answer lets them past the scripted answers) and closed by the test once they are up.
#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

#include "platform/dialogs.h"
#include "platform/modal_script.h"
#include "support/program_folder_guard.h"

namespace support {
struct RealDialog {
  const char* what;
  std::function<void()> open;   // returns once the dialog has closed
};

inline std::vector<RealDialog> real_dialogs() {
  return {
      {"file dialog", [] { TOpenDialog(nullptr).Execute(); }},
      {"colour dialog", [] { TColorDialog(nullptr).Execute(); }},
      {"font dialog", [] { TFontDialog(nullptr).Execute(); }},
  };
}

// Opens the dialog; once it is up, `when_up` looks at it (may be empty), then it is closed.
inline void show_real_dialog(const RealDialog& d, const std::function<void(QWidget*)>& when_up = {}) {
  QTimer::singleShot(0, [when_up] {
    QWidget* dialog = nullptr;
    pump_until([&] { return (dialog = QApplication::activeModalWidget()) != nullptr; }, 20000);
    if (!dialog) return;
    if (when_up) when_up(dialog);
    dialog->close();
  });
  platform::ModalAnswer real;
  real.pass = true;
  platform::queue_modal_answer(std::move(real));
  d.open();
}
}  // namespace support
