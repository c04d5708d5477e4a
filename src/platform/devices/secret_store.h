// src/platform/devices/secret_store.h: secrets in the desktop's keyring (the Secret Service on the
// session bus, through libsecret, loaded when a secret is first asked for), found again by a
// lookup key of our own. Nothing here writes a secret anywhere else.
#pragma once
#include <optional>
#include <string>

namespace platform {
// A fresh lookup key: 32 random hexadecimal digits.
std::string new_secret_key();
// Stores secret under key with label as its title in the keyring; false when no keyring is
// reachable or it refused.
bool store_secret(const std::string& key, const std::string& label, const std::string& secret);
// The secret stored under key; nothing when there is none or no keyring is reachable.
std::optional<std::string> lookup_secret(const std::string& key);
// Removes what is stored under key; false when nothing could be removed.
bool clear_secret(const std::string& key);
// Tests: libsecret is looked for in the named module from now on ("secret" is the real one);
// without it no keyring is reachable.
void use_secret_module_for_test(const std::string& module);
// Tests: the process lets go of the keyring service it talks to, so that the next secret asked
// for finds the keyring daemon then on the bus (a test's own, started after an earlier one).
void forget_keyring_for_test();
}  // namespace platform
