// The keyring service without its library: unavailable even where a keyring runs.
#include <gtest/gtest.h>

#include "platform/devices/secret_store.h"
#include "support/keyring_session.h"

namespace {
TEST(SecretStore, WithoutItsLibraryThereIsNoKeyringEvenWhereOneRuns) {
  support::KeyringSession session;
  ASSERT_TRUE(session.ready());
  struct Restore {
    ~Restore() { platform::use_secret_module_for_test("secret"); }
  } restore;
  platform::use_secret_module_for_test("no_such_secret");
  const std::string key = platform::new_secret_key();
  EXPECT_FALSE(platform::store_secret(key, "test", "s3cret"));
  EXPECT_EQ(platform::lookup_secret(key), std::nullopt);
  EXPECT_FALSE(platform::clear_secret(key));

  platform::use_secret_module_for_test("secret");   // the same keyring with the library
  EXPECT_TRUE(platform::store_secret(key, "test", "s3cret"));
  EXPECT_EQ(platform::lookup_secret(key), "s3cret");
  EXPECT_TRUE(platform::clear_secret(key));
}
}  // namespace
