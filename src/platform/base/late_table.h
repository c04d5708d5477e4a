// A C library's table of functions (a struct of LATE_FUNCTION rows), bound once on first use
// from its module (late_library.h), from any thread. A table stays valid for the program's
// life, so code may keep the pointer it got for as long as it needs it.
#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/late_library.h"

namespace platform {
template <class Api>
class LateTable {
public:
  // bind fills api from the loaded module, false when a function is missing; its body is the
  // library's LATE_BIND rows.
  using Binder = bool (*)(void* module, Api& api, std::string& error);
  LateTable(const char* module, Binder bind) : m_module(module), m_bind(bind) {}

  // The table, or null with the reason in *error when the module or a function is missing.
  const Api* get(std::string* error = nullptr) {
    const Entry* e = m_current.load(std::memory_order_acquire);
    if (!e) e = load();
    if (!e->ok && error) *error = e->error;
    return e->ok ? &e->api : nullptr;
  }

  // Tests: bind from another module from now on (a missing one shows the library missing).
  void use_module_for_test(const std::string& module) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_module = module;
    m_current.store(nullptr, std::memory_order_release);
  }

private:
  struct Entry {
    Api api{};
    bool ok = false;
    std::string error;
  };
  const Entry* load() {
    const std::lock_guard<std::mutex> hold(m_lock);
    auto [it, fresh] = m_entries.try_emplace(m_module);
    Entry& e = it->second;
    if (fresh) {
      void* module = late_module(m_module.c_str(), &e.error);
      e.ok = module && m_bind(module, e.api, e.error);
    }
    m_current.store(&e, std::memory_order_release);
    return &e;
  }

  std::string m_module;
  Binder m_bind;
  std::mutex m_lock;
  std::map<std::string, Entry> m_entries;   // by module; never erased, so tables stay valid
  std::atomic<const Entry*> m_current{nullptr};
};
}  // namespace platform

// A library's table in one line: struct Api of the functions LIST names (a list macro of the
// library's function names) and table(), its LateTable bound from module_name on first use.
#define LATE_LIBRARY(Api, table, module_name, LIST)                                           \
  struct Api {                                                                                \
    LIST(LATE_FUNCTION)                                                                       \
  };                                                                                          \
  platform::LateTable<Api>& table() {                                                         \
    static platform::LateTable<Api> bound(module_name, [](void* module, Api& api, std::string& error) { \
      bool ok = true;                                                                         \
      LIST(LATE_BIND)                                                                         \
      return ok;                                                                              \
    });                                                                                       \
    return bound;                                                                             \
  }
