#include "platform/base/late_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/base/program_folder.h"

#ifndef MORLINTA_MODULE_DIR
#define MORLINTA_MODULE_DIR ""
#endif

namespace platform {
namespace {
struct Loaded {
  void* handle = nullptr;
  std::string error;
};
}  // namespace

void* late_module(const char* name, std::string* error) {
  static std::mutex lock;
  static std::map<std::string, Loaded> modules;
  const std::lock_guard<std::mutex> hold(lock);
  auto [it, fresh] = modules.try_emplace(name);
  Loaded& m = it->second;
  if (fresh) {
    // The program's own first (installed, or beside it in the build tree); test programs live
    // elsewhere in the build and take the build's.
    const std::string file = std::string(name) + ".so";
    std::string tried;
    for (const std::string& dir : {shipped_library_folder() + "modules/", std::string(MORLINTA_MODULE_DIR "/")}) {
      if (dir == "/") continue;
      const std::string path = dir + file;
      std::error_code ec;
      if (!std::filesystem::exists(path, ec)) {
        if (tried.empty()) tried = path;
        continue;
      }
      m.handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (m.handle) break;
      const char* why = ::dlerror();
      m.error = why ? why : path;
    }
    if (!m.handle && m.error.empty()) m.error = tried + ": no such file";
  }
  if (!m.handle && error) *error = m.error;
  return m.handle;
}

bool late_bind_symbol(void* module, const char* name, void** fn, std::string* error) {
  *fn = module ? ::dlsym(module, name) : nullptr;
  if (*fn) return true;
  if (error && error->empty()) *error = std::string("missing function ") + name;
  return false;
}
}  // namespace platform
