// TTimer: OnTimer every Interval ms while Enabled (Interval 0 stops it). It runs on the
// interface thread, also inside modal loops. Changing Interval or Enabled restarts the count.
#pragma once
#include "platform/controls.h"

class QObject;
class QTimer;

class TTimer : public TComponent {
public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  platform::Field<int> Interval{1000};
  platform::Field<bool> Enabled{true};
  TNotifyEvent OnTimer;
private:
  void restart();
  QTimer* m_timer;
};

namespace platform {
// Whether obj is the Qt timer under a TTimer (for the dispatch that stops them at the end).
bool is_program_timer(const QObject* obj);
}  // namespace platform
