// src/sound/store/work_files.cpp: work-file names, whole-file copies, the work stream, the
// folder lock and the one-operation guard.
#include "sound/store/work_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/base/cp1251.h"
#include "platform/base/file_replace.h"
#include "platform/base/program_folder.h"
#include "platform/forms.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "sound/store/unit31.h"
#include "ui/lg.h"

namespace sound {
namespace {
platform::WorkFolderLock& the_lock() {
  static platform::WorkFolderLock lock;
  return lock;
}
int running_operations = 0;
}  // namespace

AnsiString work_path(const char* name) { return AnsiString::FromUtf8(platform::program_folder() + name); }

bool work_exists(const char* name) { return FileExists(work_path(name)); }

namespace {
// Copies the open file in to the open file out; false on a failed read or write.
bool copy_fd(int in, int out) {
  // The kernel copies without a trip through our memory where it can; plain reads otherwise.
  for (;;) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
    if (n > 0) continue;
    if (n == 0) return true;
    if (errno == EINTR) continue;
    break;
  }
  std::vector<char> buf(1 << 20);
  for (;;) {
    const ssize_t r = ::read(in, buf.data(), buf.size());
    if (r == 0) return true;
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t done = 0; done < r;) {
      const ssize_t w = ::write(out, buf.data() + done, std::size_t(r - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += w;
    }
  }
}
}  // namespace

bool copy_file(const AnsiString& from, const AnsiString& to) {
  const std::string src = cp1251::to_utf8(from.str()), dst = cp1251::to_utf8(to.str());
  const int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // The copy replaces the target only when complete: a failure leaves an old file whole.
  platform::FileReplacement target(dst);
  const int out = target.fd();
  if (out < 0) {
    ::close(in);
    return false;
  }
  const bool ok = copy_fd(in, out);
  ::close(in);
  return ok && target.commit();
}

bool copy_scratch(const AnsiString& from, const AnsiString& to) {
  const int in = ::open(cp1251::to_utf8(from.str()).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(cp1251::to_utf8(to.str()).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = out >= 0 && copy_fd(in, out);
  if (out >= 0 && ::close(out) != 0) ok = false;
  ::close(in);
  return ok;
}

bool share_scratch(const AnsiString& from, const AnsiString& to) {
  const std::string src = cp1251::to_utf8(from.str()), dst = cp1251::to_utf8(to.str());
  ::unlink(dst.c_str());
  return ::link(src.c_str(), dst.c_str()) == 0 || copy_scratch(from, to);
}

bool replace_file(const AnsiString& from, const AnsiString& to) {
  return ::rename(cp1251::to_utf8(from.str()).c_str(), cp1251::to_utf8(to.str()).c_str()) == 0;
}

namespace {
bool stream_writable = false;

// The sound's file has other names (the clipboard's, the undo point's).
bool work_file_shared() {
  struct stat st {};
  return ::stat(work_path("wavedata.tmp").ToUtf8().c_str(), &st) == 0 && st.st_nlink > 1;
}
}  // namespace

bool open_work_stream() {
  if (Unit31::wasloaded && Unit31::ftmpwav) return true;
  const bool shared = work_file_shared();
  try {
    Unit31::ftmpwav =
        new TFileStream(work_path("wavedata.tmp"), shared ? fmOpenRead | fmShareDenyWrite : fmOpenReadWrite | fmShareExclusive);
  } catch (const Exception&) {
    Unit31::ftmpwav = nullptr;
    Unit31::wasloaded = false;
    return false;
  }
  stream_writable = !shared;
  Unit31::wasloaded = true;
  return true;
}

bool own_work_file() {
  if (!work_file_shared()) return true;
  close_work_stream();
  const AnsiString data = work_path("wavedata.tmp"), own = work_path("wavedata.new");
  if (!copy_scratch(data, own) || !replace_file(own, data)) {
    DeleteFile(own);
    return false;
  }
  return true;
}

bool open_work_stream_to_write() {
  if (Unit31::wasloaded && Unit31::ftmpwav && stream_writable) return true;
  close_work_stream();
  // Without a file of its own (a full disk) the stream stays shut: writing the shared file would
  // change the clipboard or the undo point.
  if (!own_work_file() || !open_work_stream()) return false;
  if (stream_writable) return true;
  close_work_stream();
  return false;
}

void close_work_stream() {
  if (Unit31::ftmpwav) {
    try {
      Unit31::ftmpwav->FlushBuffers();
    } catch (...) {
    }
    delete Unit31::ftmpwav;
  }
  Unit31::ftmpwav = nullptr;
  Unit31::wasloaded = false;
  stream_writable = false;
}

bool lock_work_files() { return the_lock().try_lock(platform::program_folder() + "wubra.lock"); }

bool work_files_locked_by_us() { return the_lock().held(); }

void release_work_files() {
  close_work_stream();
  // Files of a program that still runs stay; leftovers nobody holds go.
  if (!the_lock().held() && !lock_work_files()) return;
  for (const char* name : {"wavedata.tmp", "waveclip.tmp", "undodata.tmp", "~tst.wav", "~empinst.wav"})
    DeleteFile(work_path(name));
  the_lock().release();
  DeleteFile(work_path("wubra.lock"));
}

AnsiString work_files_busy_text() {
  return Lg::CurLang == 0 ? "Рабочие файлы звукового редактора заняты другой запущенной копией программы. "
                            "Закройте её редактор звука или её саму и попробуйте снова."_a
                          : AnsiString("The sound editor's work files are in use by another running copy of the "
                                       "program. Close that copy and try again.");
}

AnsiString work_file_unwritable_text() {
  return Lg::CurLang == 0 ? "Не удалось записать рабочий файл звука. Звук не изменен."_a
                          : AnsiString("The sound's work file could not be written. The sound is unchanged.");
}

AnsiString work_files_busy_caption() { return Lg::CurLang == 0 ? "Файлы заняты"_a : AnsiString("Files in use"); }

OperationGuard::OperationGuard(std::function<void()> stop) : m_active(running_operations == 0) {
  if (!m_active) return;
  ++running_operations;
  m_job = std::make_unique<platform::Job>(platform::JobInput::EscapeOnly, std::move(stop));
}
OperationGuard::~OperationGuard() {
  if (m_active) --running_operations;
}
bool OperationGuard::busy() { return running_operations > 0; }

}  // namespace sound
