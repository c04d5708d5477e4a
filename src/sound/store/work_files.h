// src/sound/store/work_files.h: the sound editor's work files in the program folder, the
// stream on the current sound, the lock that keeps a second program off them, and the guard
// that keeps two editing commands from overlapping.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/base/ansistring.h"

namespace platform {
class Job;
}

namespace sound {

// Full name of a work file ("wavedata.tmp", ...) in the program folder.
AnsiString work_path(const char* name);
bool work_exists(const char* name);

// The work files of the program runs' instrument slots are "wavedata<k>.tmp", k from 0 below
// this, in decimal without leading zeros.
constexpr int kInstrumentFileSlots = 65536;
// Deletes every work file of the editor in the program folder (the names the editor gives its
// work files, and nothing else) where present.
void remove_work_files();

// In the functions below, why (when given) receives the system's words for a failure.
// Copies a file as a whole, replacing the target only when complete; false (the target as it
// was) when it failed.
bool copy_file(const AnsiString& from, const AnsiString& to);
// Copies a file as a whole straight into to (a side name of the work files, put in place by
// the caller once this succeeded), without waiting for the disk: the work files do not outlive
// the session. false when it failed.
bool copy_scratch(const AnsiString& from, const AnsiString& to, std::string* why = nullptr);
// A second name to of the file from where the system gives one (the two are one file), else a
// copy_scratch; false when neither could be made. For files that are never changed in place.
bool share_scratch(const AnsiString& from, const AnsiString& to, std::string* why = nullptr);
// Puts from in the place of to (replacing it in one step); false when it failed.
bool replace_file(const AnsiString& from, const AnsiString& to, std::string* why = nullptr);
// Tests: replace_file fails (as a rename the system refuses) where refuse answers true;
// nullptr gives the real one back.
void refuse_replace_for_test(std::function<bool(const AnsiString& from, const AnsiString& to)> refuse);

// Opens Unit31::ftmpwav on "wavedata.tmp" and sets wasloaded (no-op when open); false when the
// file cannot be opened. The stream is read-write when the sound's file has no other name, and
// read-only (its writes fail) while the clipboard or the undo point shares it. close_work_stream
// writes back and closes it; errors while closing are ignored.
bool open_work_stream();
void close_work_stream();
// What writes the sound's file in place opens the stream this way: a file the clipboard or the
// undo point shares is first copied into a file of the sound's own. false (the stream shut, the
// files as they were) when that copy cannot be made or the file not opened.
bool open_work_stream_to_write(std::string* why = nullptr);
// The sound's file gets a name of its own as above, for writers that open it themselves; the
// stream is closed first when a copy is made. false (the files as they were) when it failed.
bool own_work_file(std::string* why = nullptr);
// The refusal when the sound's work file cannot be written, in the current language, with the
// system's words for the cause when known.
AnsiString work_file_unwritable_text(const std::string& why = {});
// The same when the sound clipboard's file cannot be written.
AnsiString clip_file_unwritable_text(const std::string& why = {});

// The lock on the work files: taken at the first show of the window, held until exit. false
// when another running program holds it. Whoever takes it removes the work files an earlier
// run left behind (one that was killed): nobody else can be using them.
bool lock_work_files();
bool work_files_locked_by_us();
// At the program's start: the work files of a run that was killed go at once, not at the first
// show of the window, unless another running program holds the lock. The lock is not kept, so
// a copy started later can still open its editor.
void remove_dead_work_files();
// The exit routine's share: closes the stream and deletes the work files that last until exit,
// unless another running program holds them.
void release_work_files();

// Texts of the refusal when another program holds the work files, in the current language.
AnsiString work_files_busy_text();
AnsiString work_files_busy_caption();

// One editing command at a time: while a command pumps messages, a second one does not
// start. A guard that finds another running is not active() and the command returns. An active
// guard is an EscapeOnly job (platform/forms.h): no other key, click or menu shortcut reaches
// the windows meanwhile, and the program's exit waits for it (asking stop, where given).
class OperationGuard {
public:
  explicit OperationGuard(std::function<void()> stop = {});
  ~OperationGuard();
  OperationGuard(const OperationGuard&) = delete;
  OperationGuard& operator=(const OperationGuard&) = delete;
  bool active() const { return m_active; }
  static bool busy();
private:
  bool m_active;
  std::unique_ptr<platform::Job> m_job;
};

}  // namespace sound
