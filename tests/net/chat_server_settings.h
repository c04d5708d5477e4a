// The IRC settings pointed at a fake server on loopback, without channels to join.
#pragma once
#include "net/form30.h"
#include "platform/edits.h"
#include "platform/sysutils.h"
#include "support/irc_peers.h"

namespace net_test {
// Returns the port as the port box shows it.
inline AnsiString aim_settings_at(const support::FakeIrcServer& server) {
  const AnsiString port = IntToStr(server.port());
  Form30->Edit1->Text = "127.0.0.1";
  Form30->Edit2->Text = port;
  Form30->Edit5->Text = "";
  return port;
}
}  // namespace net_test
