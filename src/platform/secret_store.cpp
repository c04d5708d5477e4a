// Secrets over libsecret. Without a session bus libsecret would try to start one through X11;
// the check below keeps a run without a desktop session from waiting on that.
#include "platform/secret_store.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <random>

namespace platform {
namespace {
// Stores, finds and removes secrets in the desktop's secret service, each under a string attribute
// "key" that new_secret_key can supply. The three operations first check for a session bus, then
// block until libsecret answers. Errors are freed and reduced to false or an empty optional, so
// callers learn that a call failed but not why.
const SecretSchema* schema() {
  static const SecretSchema s = {"org.morlinta.Vestrel.Secret",
                                 SECRET_SCHEMA_NONE,
                                 {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SecretSchemaAttributeType(0)}}};
  return &s;
}

bool bus_reachable() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Looks only at the environment and opens no connection; an empty address counts as none.
  return address && *address;
}
}  // namespace

std::string new_secret_key() {
  std::random_device rd;
  static const char digits[] = "0123456789abcdef";
  std::string key;
  // Each draw gives one hex digit, such as 27 % 16 = 11 for 'b'.
  for (int i = 0; i < 32; ++i) key += digits[rd() % 16];
  return key;
}

bool store_secret(const std::string& key, const std::string& label, const std::string& secret) {
  if (!bus_reachable()) return false;
  GError* error = nullptr;
  // Storing again under the same key updates the existing item. The final nullptr ends the
  // attribute list.
  const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                                 nullptr, &error, "key", key.c_str(), nullptr);
  if (error) g_error_free(error);
  return ok;
}

std::optional<std::string> lookup_secret(const std::string& key) {
  if (!bus_reachable()) return std::nullopt;
  GError* error = nullptr;
  gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
  if (error) g_error_free(error);
  // Null means either an error or no such key.
  if (!found) return std::nullopt;
  std::string s(found);
  // The copy comes first, because this call wipes and releases libsecret's buffer.
  secret_password_free(found);
  return s;
}

bool clear_secret(const std::string& key) {
  if (!bus_reachable()) return false;
  GError* error = nullptr;
  // Also false when no item had this key.
  const gboolean ok = secret_password_clear_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
  if (error) g_error_free(error);
  return ok;
}
}  // namespace platform
