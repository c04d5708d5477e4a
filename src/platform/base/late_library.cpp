/*
 * Loads modules with dlopen on the first request for each path and looks up their functions with
 * dlsym. One map under one lock keeps the handle or the failure's text, and nothing here closes a
 * handle.
 */
#include "platform/base/late_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/base/program_folder.h"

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
  // Only the program's own: a module of another build or install would not match it.
  const std::string path = shipped_library_folder() + "modules/" + name + ".so";
  auto [it, fresh] = modules.try_emplace(path);   // by path: a test moves the program
  Loaded& m = it->second;
  // A failed load is kept too: later calls for the path skip this block and report the same text.
  if (fresh) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
      m.error = path + ": no such file";
    } else if (!(m.handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))) {
      const char* why = ::dlerror();
      const std::string reason = why ? why : "cannot be loaded";
      m.error = reason.find(path) == std::string::npos ? path + ": " + reason : reason;
    }
  }
  if (!m.handle && error) *error = m.error;
  return m.handle;
}

bool late_bind_symbol(void* module, const char* name, void** fn, std::string* error) {
  *fn = module ? ::dlsym(module, name) : nullptr;
  if (*fn) return true;
  // Text already there stays, so of several failed lookups sharing one string the first is
  // reported.
  if (error && error->empty()) *error = std::string("missing function ") + name;
  return false;
}
}  // namespace platform
