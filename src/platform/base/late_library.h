// Libraries that only some commands need are loaded on first use, not at start-up: every one
// the program links costs start-up time whether it is used or not. Each such library is reached
// through a module of its own in "modules" beside the program (modules/<name>.so), which links
// the library; its functions are looked up by name through the module.
#pragma once
#include <string>

namespace platform {
// The module's handle, loaded on the first call; null when it cannot be loaded, with the
// loader's reason in *error.
void* late_module(const char* name, std::string* error = nullptr);

// fn := the function called name in the module or the libraries it links. False (and the reason
// in *error) when it is not there.
bool late_bind_symbol(void* module, const char* name, void** fn, std::string* error);
template <class F>
bool late_bind(void* module, const char* name, F*& fn, std::string* error) {
  void* p = nullptr;
  const bool ok = late_bind_symbol(module, name, &p, error);
  fn = reinterpret_cast<F*>(p);
  return ok;
}
}  // namespace platform

// For a table of a C library's functions, typed from the library's own declarations:
//   #define LIST(X) X(open_thing) X(close_thing)
//   struct Api { LIST(LATE_FUNCTION) };
//   ok = true; LIST(LATE_BIND)   (with `module`, `api`, `ok` and `error` in scope)
#define LATE_FUNCTION(f) decltype(&::f) f = nullptr;
#define LATE_BIND(f) ok = platform::late_bind(module, #f, api.f, &error) && ok;
