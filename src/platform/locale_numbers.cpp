#include "platform/locale_numbers.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include "platform/qt_bridge.h"

namespace platform {

AnsiString system_number(double v, int decimals) {
  QLocale system = QLocale::system();
  // The POSIX "C" locale groups no digits, as the C library prints them; Qt's C data would.
  if (system.language() == QLocale::C) system.setNumberOptions(QLocale::OmitGroupSeparator);
  QString s = system.toString(v, 'f', decimals);
  s.replace(QChar(0x202F), QChar(0x00A0));
  return from_qstring(s);
}

AnsiString system_date_time_now() {
  const QLocale system = QLocale::system();
  const QDateTime now = QDateTime::currentDateTime();
  QString s = system.toString(now.date(), QLocale::ShortFormat) + " " + system.toString(now.time(), QLocale::LongFormat);
  s.replace(QChar(0x202F), QChar(0x00A0));
  return from_qstring(s);
}

}  // namespace platform
