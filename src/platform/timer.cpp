// TTimer over QTimer.
#include "platform/timer.h"

#include <QTimer>

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), m_timer(new QTimer()) {
  m_timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(m_timer, &QTimer::timeout, [this] { platform::fire(OnTimer, this); });
  Interval.on_set([this] { restart(); });
  Enabled.on_set([this] { restart(); });
  restart();
}

TTimer::~TTimer() { delete m_timer; }

void TTimer::restart() {
  m_timer->stop();
  if (Enabled && Interval > 0) m_timer->start(Interval);
}
