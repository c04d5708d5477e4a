// Files, tick count, random numbers, shell open.
#include "platform/sysutils.h"

#include <QApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <libintl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

#include "platform/base/cp1251.h"
#include "platform/base/file_read.h"
#include "platform/base/file_replace.h"

namespace fs = std::filesystem;

namespace {
// The program holds names in code page 1251 while the disk has them in UTF-8, so a name has to
// pass through here before it reaches a file system call.
fs::path path_of(const AnsiString& name) { return fs::path(cp1251::to_utf8(name.str())); }

// Positions count from 1, so 0 can mean "no slash": "a/b.txt" gives 2, "b.txt" gives 0, and the
// Extract functions below build on both.
int last_slash(const AnsiString& name) {
  for (int i = name.Length(); i >= 1; --i) {
    if (name[i] == '/') return i;
  }
  return 0;
}

// Seeded from the clock on first use, so Random varies between runs even without Randomize. Both
// Random functions, Randomize and the test seed share this one state.
std::mt19937_64& generator() {
  static std::mt19937_64 g(std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
  return g;
}
}  // namespace

bool FileExists(const AnsiString& name) {
  std::error_code ec;
  return fs::is_regular_file(path_of(name), ec);
}

bool DirectoryExists(const AnsiString& name) {
  std::error_code ec;
  return fs::is_directory(path_of(name), ec);
}

bool DeleteFile(const AnsiString& name) {
  std::error_code ec;
  // fs::remove would also delete an empty folder, so the kind is checked first.
  return fs::is_regular_file(path_of(name), ec) && fs::remove(path_of(name), ec);
}

bool RenameFile(const AnsiString& old_name, const AnsiString& new_name) {
  const std::string from = path_of(old_name).string(), to = path_of(new_name).string();
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only these two errors mean that the flag is not supported; with any other, such as EEXIST, the
  // rename itself was refused and no fallback may be tried.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace flag: a hard link fails just as well on an existing
  // name; only where links are refused too is the check a separate step.
  if (::link(from.c_str(), to.c_str()) == 0) {
    // For a moment the file has both names. If the old one cannot be removed, the new one is taken
    // back, so a failed rename leaves the file where it was.
    if (::unlink(from.c_str()) == 0) return true;
    ::unlink(to.c_str());
    return false;
  }
  if (errno == EEXIST) return false;
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link also counts as a taken name;
  // fs::rename would replace it silently.
  if (fs::exists(fs::symlink_status(path_of(new_name), ec))) return false;
  fs::rename(path_of(old_name), path_of(new_name), ec);
  return !ec;
}

bool CopyFile(const AnsiString& from, const AnsiString& to, bool fail_if_exists) {
  // Both names are looked at before they are opened, as every name the program opens.
  const std::string src = path_of(from).string(), dst = path_of(to).string();
  std::string why;
  const int in = platform::open_file(src, O_RDONLY, platform::FileKinds::Regular, why);
  if (in < 0) return false;
  struct stat mine {}, there {};
  bool ok = ::fstat(in, &mine) == 0;
  // Never onto itself: the open for writing would empty it before it is read.
  if (ok && ::stat(dst.c_str(), &there) == 0 && there.st_dev == mine.st_dev && there.st_ino == mine.st_ino) ok = false;
  // The source's permission bits are passed for a new file, without its type and set-id bits:
  // 0100644 becomes 0644.
  const int out = ok ? platform::open_file(dst, O_WRONLY | O_CREAT | (fail_if_exists ? O_EXCL : O_TRUNC),
                                           platform::FileKinds::Regular, why, nullptr, mine.st_mode & 0777)
                     : -1;
  ok = out >= 0 && platform::copy_contents(in, out, why);
  // A delayed write error may show up only at close, so its result counts towards success.
  if (out >= 0 && ::close(out) != 0) ok = false;
  ::close(in);
  return ok;
}

bool CreateDir(const AnsiString& name) {
  std::error_code ec;
  // True only when the folder was made now: one that exists already gives false, and so does a
  // missing parent.
  return fs::create_directory(path_of(name), ec);
}

bool ForceDirectories(const AnsiString& name) {
  std::error_code ec;
  fs::create_directories(path_of(name), ec);
  // create_directories returns false when nothing had to be made, so the answer comes from looking
  // whether the folder is there.
  return DirectoryExists(name);
}

AnsiString ExtractFilePath(const AnsiString& name) { return name.SubString(1, last_slash(name)); }

AnsiString ExtractFileDir(const AnsiString& name) {
  const int i = last_slash(name);
  // "a/b" gives "a", but for "/b" the slash at 1 is kept, since dropping it would turn the root
  // into an empty name.
  return name.SubString(1, i > 1 ? i - 1 : i);
}

AnsiString ExtractFileName(const AnsiString& name) { return name.SubString(last_slash(name) + 1, name.Length()); }

AnsiString ExtractFileExt(const AnsiString& name) {
  const int slash = last_slash(name);
  // Stopping at the slash keeps a dot in a folder name out: "a.b/c" has no extension. The last dot
  // wins, so "x.tar.gz" gives ".gz".
  for (int i = name.Length(); i > slash; --i) {
    if (name[i] == '.') return name.SubString(i, name.Length());
  }
  return AnsiString();
}

AnsiString ChangeFileExt(const AnsiString& name, const AnsiString& ext) {
  const AnsiString old = ExtractFileExt(name);
  // ext brings its own dot: "a.bmp" with ".jpg" keeps 5 - 4 = 1 character and gives "a.jpg". A
  // name without an extension just gets ext appended.
  return name.SubString(1, name.Length() - old.Length()) + ext;
}

AnsiString IncludeTrailingPathDelimiter(const AnsiString& name) {
  if (!name.IsEmpty() && name[name.Length()] == '/') return name;
  return name + "/";
}

namespace {
std::function<std::uint32_t()>& test_clock() {
  static std::function<std::uint32_t()> clock;
  return clock;
}
}  // namespace

void platform::set_tick_count_for_test(std::function<std::uint32_t()> clock) { test_clock() = std::move(clock); }

std::uint32_t GetTickCount() {
  if (test_clock()) return test_clock()();
  // The steady clock does not jump when the system time is set, so intervals measured with it
  // hold.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  // The cast keeps the low 32 bits, which wrap after about 49.7 days. Unsigned subtraction still
  // gives the right interval across a wrap: 5 - 4294967290 is 11.
  return std::uint32_t(ms.count());
}

int Random(int n) {
  if (n <= 0) return 0;
  // The distribution includes both bounds, hence n - 1; the test above keeps the upper bound from
  // falling below 0.
  return int(std::uniform_int_distribution<int>(0, n - 1)(generator()));
}

double Random() { return std::uniform_real_distribution<double>(0.0, 1.0)(generator()); }

void Randomize() { generator().seed(std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count())); }

namespace platform {
void seed_random_for_test(std::uint64_t seed) { generator().seed(seed); }

// Walks the path part by part, taking an exact match first and otherwise the first entry equal in
// upper case. With "data/pic.bmp" on disk, "Data/Pic.BMP" becomes "./data/pic.bmp" and then loses
// the "./" that the walk started from.
AnsiString resolve_case(const AnsiString& name) {
  const fs::path wanted = path_of(name);
  std::error_code ec;
  if (fs::exists(wanted, ec)) return name;
  fs::path found = wanted.is_absolute() ? fs::path("/") : fs::path(".");
  bool first = true;
  for (const fs::path& part : wanted.relative_path()) {
    const fs::path direct = found / part;
    if (fs::exists(direct, ec)) {
      found = direct;
    } else {
      const AnsiString key = AnsiString(cp1251::name_from_utf8(part.string())).UpperCase();
      bool hit = false;
      for (const auto& entry : fs::directory_iterator(found, ec)) {
        if (AnsiString(cp1251::name_from_utf8(entry.path().filename().string())).UpperCase() == key) {
          found = entry.path();
          hit = true;
          break;
        }
      }
      // One part without a match gives back the whole name as it came, not a half-corrected path.
      if (!hit) return name;
    }
    first = false;
  }
  // No part was walked, as with an empty name, so found is still only the starting folder.
  if (first) return name;
  std::string out = found.string();
  if (!wanted.is_absolute() && out.rfind("./", 0) == 0) out.erase(0, 2);
  return AnsiString(cp1251::name_from_utf8(out));
}

std::vector<AnsiString> folder_file_names(const AnsiString& folder) {
  std::vector<AnsiString> names;
  std::error_code ec;
  for (fs::directory_iterator it(path_of(folder.IsEmpty() ? AnsiString(".") : folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    // A separate error code: an entry whose kind cannot be read is skipped, whereas an error in ec
    // ends the listing.
    std::error_code fe;
    if (it->is_regular_file(fe)) names.emplace_back(cp1251::name_from_utf8(it->path().filename().string()));
  }
  std::sort(names.begin(), names.end(), [](const AnsiString& a, const AnsiString& b) {
    const AnsiString ua = a.UpperCase(), ub = b.UpperCase();
    if (ua != ub) return ua.str() < ub.str();
    // Names that differ only in case are ordered by their bytes, so the result does not depend on
    // the order the folder is read in.
    return a.str() < b.str();
  });
  return names;
}

namespace {
std::function<bool(const AnsiString&)>& shell_open_override() {
  static std::function<bool(const AnsiString&)> opener;
  return opener;
}
}  // namespace

void set_shell_open_for_test(std::function<bool(const AnsiString&)> opener) { shell_open_override() = std::move(opener); }

namespace {
QUrl url_of_target(const AnsiString& target) {
  const QString t = QString::fromStdString(cp1251::to_utf8(target.str()));
  // fromLocalFile takes the name literally, so a '#' or '%' in a file name is not read as URL
  // syntax.
  return t.contains(QLatin1String("://")) || t.startsWith(QLatin1String("mailto:")) ? QUrl(t) : QUrl::fromLocalFile(t);
}

QString xdg_open_argument(const QUrl& url) { return url.isLocalFile() ? url.toLocalFile() : url.toString(); }
}  // namespace

bool shell_open(const AnsiString& target) {
  if (shell_open_override()) return shell_open_override()(target);
  const QUrl url = url_of_target(target);
  // xdg-open first: the desktop's own choice, whatever Qt platform plugin runs.
  if (QProcess::startDetached(QStringLiteral("xdg-open"), {xdg_open_argument(url)})) return true;
  return QDesktopServices::openUrl(url);
}

void shell_open_or(const AnsiString& target, std::function<void()> failed) {
  if (shell_open_override()) {
    // With an override, failed runs before this function returns, not later from the event loop.
    if (!shell_open_override()(target) && failed) failed();
    return;
  }
  const QUrl url = url_of_target(target);
  // Watched to its end: xdg-open starts whenever it is installed, and only its exit code says
  // whether anything showed the document.
  auto* opener = new QProcess(qApp);
  auto told = std::make_shared<bool>(false);   // a failed start reports both an error and an end
  auto report = [opener, told, failed = std::move(failed)](bool ok) {
    if (*told) return;
    *told = true;
    // This runs inside a signal of opener itself, so the object may be deleted only once control
    // is back in the event loop.
    opener->deleteLater();
    if (!ok && failed) failed();
  };
  QObject::connect(opener, &QProcess::finished, opener, [opener, report](int code, QProcess::ExitStatus status) {
    report(status == QProcess::NormalExit && code == 0);
  });
  QObject::connect(opener, &QProcess::errorOccurred, opener, [report](QProcess::ProcessError error) {
    // Other errors are left to finished: a crash arrives there as CrashExit and is reported as a
    // failure.
    if (error == QProcess::FailedToStart) report(false);
  });
  opener->start(QStringLiteral("xdg-open"), {xdg_open_argument(url)});
}

bool set_system_texts_language(int lang) {
  set_file_reasons_language(lang);   // the reasons the file services word themselves follow
  // Only the messages' category: numbers, character classes and sorting stay the desktop's.
  if (lang != 0) return std::setlocale(LC_MESSAGES, "C") != nullptr;
  // The translations come in the character set of LC_CTYPE, which is plain ASCII when the
  // desktop sets no locale: ask for UTF-8, which the program's texts are converted from.
  bind_textdomain_codeset("libc", "UTF-8");
  // The first locale installed wins. A refused setlocale changes nothing, so when none is found
  // the messages keep their former language.
  for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "ru_UA.UTF-8", "ru_BY.UTF-8", "ru_KZ.UTF-8"})
    if (std::setlocale(LC_MESSAGES, name)) return true;
  return false;
}
}  // namespace platform

void Beep() { QApplication::beep(); }
