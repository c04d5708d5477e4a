/*
 * Grabs a form's widget into a PNG after twenty rounds of event processing; MORLINTA_SHOTS must be
 * set, as its value is used unchecked.
 */
#include "support/shots.h"

#include <QString>
#include <QWidget>
#include <cstdlib>

#include "platform/forms.h"

namespace support {
void save_shot(TForm* f, const std::string& name) {
  for (int i = 0; i < 20; ++i) Application->ProcessMessages();
  f->widget()->grab().save(QString::fromStdString(std::string(std::getenv("MORLINTA_SHOTS")) + "/" + name + ".png"));
}
}  // namespace support
