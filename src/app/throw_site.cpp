// Recording the site of every throw, so that the crash trap can name where a fault arose.
#include "app/throw_site.h"

#include <dlfcn.h>

#include <cstdlib>
#include <typeinfo>

#include "app/crash_map.h"

extern "C" char __executable_start;   // first byte of the image, placed by the linker

namespace {
thread_local std::uintptr_t g_last_throw = 0;

using ThrowFn = void (*)(void*, std::type_info*, void (*)(void*));
}  // namespace

// Every throw of the program goes through here on its way to the C++ runtime's own routine.
extern "C" [[noreturn]] void __cxa_throw(void* object, std::type_info* type, void (*destroy)(void*)) {
  g_last_throw = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  static const ThrowFn real = reinterpret_cast<ThrowFn>(dlsym(RTLD_NEXT, "__cxa_throw"));
  if (!real) std::abort();
  real(object, type, destroy);
  __builtin_unreachable();
}

namespace app {
std::uintptr_t last_throw_address() { return g_last_throw; }

std::uint32_t map_address(std::uintptr_t pc) {
  const auto base = reinterpret_cast<std::uintptr_t>(&__executable_start);
  if (pc < base) return 0;
  const std::uintptr_t off = pc - base;
  if (off > 0xFFFFFFFFu - kCodeOrigin) return 0;
  return kCodeOrigin + std::uint32_t(off);
}
}  // namespace app
