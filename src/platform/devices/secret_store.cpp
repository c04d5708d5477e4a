// Secrets over libsecret. Without a session bus libsecret would try to start one through X11;
// the check below keeps a run without a desktop session from waiting on that. libsecret is
// loaded when a secret is first asked for with a session bus there.
#include "platform/devices/secret_store.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <random>

#include "platform/base/late_table.h"

namespace platform {
namespace {
// g_error_free is glib's, found through the module too.
#define SECRET_FUNCTIONS(X)                                                                      \
  X(secret_password_store_sync) X(secret_password_lookup_sync) X(secret_password_clear_sync) \
  X(secret_password_free) X(secret_service_disconnect) X(g_error_free)
LATE_LIBRARY(Secret, secret_table, "secret", SECRET_FUNCTIONS)

// Null without a session bus or without the library: then there is no keyring.
const Secret* keyring() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address || !*address) return nullptr;
  return secret_table().get();
}

const SecretSchema* schema() {
  static const SecretSchema s = {"org.morlinta.Vestrel.Secret",
                                 SECRET_SCHEMA_NONE,
                                 {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SecretSchemaAttributeType(0)}},
                                 0,   // the library's reserved fields
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}
}  // namespace

void use_secret_module_for_test(const std::string& module) { secret_table().use_module_for_test(module); }

void forget_keyring_for_test() {
  // libsecret keeps its service, and the keyring's session within it, for the whole process.
  if (const Secret* api = secret_table().get()) api->secret_service_disconnect();
}

std::string new_secret_key() {
  std::random_device rd;
  static const char digits[] = "0123456789abcdef";
  std::string key;
  for (int i = 0; i < 32; ++i) key += digits[rd() % 16];
  return key;
}

bool store_secret(const std::string& key, const std::string& label, const std::string& secret) {
  const Secret* api = keyring();
  if (!api) return false;
  GError* error = nullptr;
  const gboolean ok = api->secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                      secret.c_str(), nullptr, &error, "key", key.c_str(), nullptr);
  if (error) api->g_error_free(error);
  return ok;
}

std::optional<std::string> lookup_secret(const std::string& key) {
  const Secret* api = keyring();
  if (!api) return std::nullopt;
  GError* error = nullptr;
  gchar* found = api->secret_password_lookup_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
  if (error) api->g_error_free(error);
  if (!found) return std::nullopt;
  std::string s(found);
  api->secret_password_free(found);
  return s;
}

bool clear_secret(const std::string& key) {
  const Secret* api = keyring();
  if (!api) return false;
  GError* error = nullptr;
  const gboolean ok = api->secret_password_clear_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
  if (error) api->g_error_free(error);
  return ok;
}
}  // namespace platform
