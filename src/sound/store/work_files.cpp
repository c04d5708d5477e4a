// src/sound/store/work_files.cpp: work-file names, whole-file copies, the work stream, the
// folder lock and the one-operation guard.
#include "sound/store/work_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/base/cp1251.h"
#include "platform/base/file_read.h"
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
// Every name the editor gives a work file of its own, besides the instrument slots' files.
const char* const kWorkFileNames[] = {
    "wavedata.tmp", "waveclip.tmp", "undodata.tmp", "undoclip.tmp",   // sound, clipboard, undo point
    "wavedata.new", "waveclip.new", "undodata.new", "undoclip.new",   // written beside them
    "wavedato.tmp", "waveclio.tmp", "waveda.tmp",                     // names during exchanges
    "cropdata.tmp", "wavez.tmp",                                      // the Commands menu's results
    "~tst.wav", "~empinst.wav", "~camrec.wav", "~ttswav.tmp",         // hand-overs
};

// "wavedata<k>.tmp" of an instrument slot, k as the run writes it.
bool instrument_file_name(const std::string& name) {
  constexpr std::string_view head = "wavedata", tail = ".tmp";
  if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
  if (digits.size() > 5 || (digits.size() > 1 && digits[0] == '0')) return false;
  long k = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    k = k * 10 + (c - '0');
  }
  return k < kInstrumentFileSlots;
}

std::string system_words() { return std::strerror(errno); }


std::function<bool(const AnsiString&, const AnsiString&)> replace_refusal;
}  // namespace

void remove_work_files() {
  for (const char* name : kWorkFileNames) DeleteFile(work_path(name));
  std::error_code ec;
  for (std::filesystem::directory_iterator it(platform::program_folder(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (instrument_file_name(name)) ::unlink(it->path().c_str());
  }
}

bool copy_file(const AnsiString& from, const AnsiString& to) {
  const std::string src = cp1251::to_utf8(from.str()), dst = cp1251::to_utf8(to.str());
  std::string why;
  const int in = platform::open_file(src, O_RDONLY, platform::FileKinds::Regular, why);   // never a pipe
  if (in < 0) return false;
  // The copy replaces the target only when complete: a failure leaves an old file whole.
  platform::FileReplacement target(dst);
  const int out = target.fd();
  if (out < 0) {
    ::close(in);
    return false;
  }
  const bool ok = platform::copy_contents(in, out, why);
  ::close(in);
  return ok && target.commit();
}

bool copy_scratch(const AnsiString& from, const AnsiString& to, std::string* why) {
  std::string words;
  bool ok = false;
  const int in = platform::open_file(cp1251::to_utf8(from.str()), O_RDONLY, platform::FileKinds::Regular, words);
  if (in >= 0) {
    // Mended: the scratch file was opened by name unlooked at, and a pipe put there froze the
    // editor for good; it is refused at once, as every file the program opens by name (a device
    // is written as the file streams write one).
    const int out = platform::open_file(cp1251::to_utf8(to.str()), O_WRONLY | O_CREAT | O_TRUNC,
                                        platform::FileKinds::NoPipes, words);
    if (out >= 0) ok = platform::copy_contents(in, out, words);
    if (out >= 0 && ::close(out) != 0 && ok) {
      words = system_words();
      ok = false;
    }
    ::close(in);
  }
  if (!ok && why) *why = words;
  return ok;
}

bool share_scratch(const AnsiString& from, const AnsiString& to, std::string* why) {
  const std::string src = cp1251::to_utf8(from.str()), dst = cp1251::to_utf8(to.str());
  ::unlink(dst.c_str());
  return ::link(src.c_str(), dst.c_str()) == 0 || copy_scratch(from, to, why);
}

bool replace_file(const AnsiString& from, const AnsiString& to, std::string* why) {
  if (replace_refusal && replace_refusal(from, to)) {
    if (why) *why = std::strerror(EIO);
    return false;
  }
  if (::rename(cp1251::to_utf8(from.str()).c_str(), cp1251::to_utf8(to.str()).c_str()) == 0) return true;
  if (why) *why = system_words();
  return false;
}

void refuse_replace_for_test(std::function<bool(const AnsiString& from, const AnsiString& to)> refuse) {
  replace_refusal = std::move(refuse);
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

bool own_work_file(std::string* why) {
  if (!work_file_shared()) return true;
  close_work_stream();
  const AnsiString own = work_path("wavedata.new");
  if (!copy_scratch(work_path("wavedata.tmp"), own, why) || !replace_file(own, work_path("wavedata.tmp"), why)) {
    DeleteFile(own);
    return false;
  }
  return true;
}

bool open_work_stream_to_write(std::string* why) {
  if (Unit31::wasloaded && Unit31::ftmpwav && stream_writable) return true;
  close_work_stream();
  // Without a file of its own (a full disk) the stream stays shut: writing the shared file would
  // change the clipboard or the undo point.
  if (!own_work_file(why) || !open_work_stream()) return false;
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

bool lock_work_files() {
  if (the_lock().held()) return true;
  if (!the_lock().try_lock(platform::program_folder() + "wubra.lock")) return false;
  // Work files of an earlier run that ended without its exit routine (killed during a long
  // edit, say) are dead: the lock says no running program holds them.
  remove_work_files();
  return true;
}

bool work_files_locked_by_us() { return the_lock().held(); }

void remove_dead_work_files() {
  if (the_lock().held() || !lock_work_files()) return;
  // The lock file stays: one deleted under a program that has just opened it would let a
  // third take a lock of its own on a new file.
  the_lock().release();
}

void release_work_files() {
  close_work_stream();
  // Files of a program that still runs stay; leftovers nobody holds go.
  if (!the_lock().held() && !lock_work_files()) return;
  remove_work_files();
  the_lock().release();
  DeleteFile(work_path("wubra.lock"));
}

AnsiString work_files_busy_text() {
  return Lg::CurLang == 0 ? "Рабочие файлы звукового редактора заняты другой запущенной копией программы. "
                            "Закройте её редактор звука или её саму и попробуйте снова."_a
                          : AnsiString("The sound editor's work files are in use by another running copy of the "
                                       "program. Close that copy and try again.");
}

namespace {
// The cause goes after the first sentence: "... could not be written: No space left on device."
AnsiString with_cause(const AnsiString& first, const AnsiString& second, const std::string& why) {
  return first + (why.empty() ? AnsiString() : ": " + AnsiString::FromUtf8(why)) + ". " + second;
}
}  // namespace

AnsiString work_file_unwritable_text(const std::string& why) {
  return Lg::CurLang == 0 ? with_cause("Не удалось записать рабочий файл звука"_a, "Звук не изменен."_a, why)
                          : with_cause("The sound's work file could not be written", "The sound is unchanged.", why);
}

AnsiString clip_file_unwritable_text(const std::string& why) {
  return Lg::CurLang == 0
             ? with_cause("Не удалось записать рабочий файл буфера обмена звука"_a, "Буфер обмена не изменен."_a, why)
             : with_cause("The sound clipboard's work file could not be written", "The clipboard is unchanged.", why);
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
