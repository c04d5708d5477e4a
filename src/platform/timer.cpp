// TTimer over QTimer.
#include "platform/timer.h"

#include <QTimer>

namespace {
// Marks the QTimer of a TTimer, so that is_program_timer can tell it from other QTimers.
const char* const kTimerName = "TTimer";
}  // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), m_timer(new QTimer()) {
  m_timer->setTimerType(Qt::PreciseTimer);
  m_timer->setObjectName(QLatin1String(kTimerName));
  QObject::connect(m_timer, &QTimer::timeout, [this] { platform::fire(OnTimer, this); });
  Interval.on_set([this] { restart(); });
  Enabled.on_set([this] { restart(); });
  restart();
}

TTimer::~TTimer() { delete m_timer; }

void TTimer::restart() {
  m_timer->stop();
  // A QTimer with interval 0 fires on every pass of the event loop, so 0 must leave it stopped.
  if (Enabled && Interval > 0) m_timer->start(Interval);
}

bool platform::is_program_timer(const QObject* obj) {
  return qobject_cast<const QTimer*>(obj) && obj->objectName() == QLatin1String(kTimerName);
}
