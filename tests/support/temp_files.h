// Temporary folders and the command-line tools the tests use as independent oracles
// (ImageMagick, pngcheck). ./test installs the tools through scripts/deps, so a missing one is a
// failure of the test, never a skip.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace support {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
  std::filesystem::path m_path;
};

// The temporary folders of the guards alive in this process (TempDir, TempProgramFolder). A child
// process that ends with _Exit in the middle of a test (own_process.h) skips their destructors:
// it removes them with remove_live_temp_folders() first.
void note_live_temp_folder(const std::string& path, bool alive);
void remove_live_temp_folders();

// Success when the tool is on the PATH; else a failure naming it and where it comes from.
// Use as ASSERT_TRUE(support::tool_installed("convert")).
testing::AssertionResult tool_installed(const char* name);

// Standard output of a shell command; its exit status in *status. Paths in the command are our
// own temporary names, quoted by the caller.
std::string run(const std::string& cmd, int* status = nullptr);

// The picture as ImageMagick decodes it, as 8-bit RGBA bytes; empty when it fails.
std::vector<std::uint8_t> magick_rgba(const std::string& path);

// While it lives, no file of this process grows past bytes: a write beyond fails (EFBIG) as
// on a full disk. The signal such a write raises is ignored meanwhile; both are given back.
class FileSizeLimit {
public:
  explicit FileSizeLimit(std::uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  std::uint64_t m_old_soft = 0;
  void (*m_old_handler)(int) = nullptr;
};

// A named pipe (mkfifo) made in the test, with nobody at its other end: what the program must
// refuse at once as a file to read or write, never wait on. Removed with its folder.
class NamedPipe {
public:
  explicit NamedPipe(const std::string& path);   // ok() false when it could not be made
  bool ok() const { return m_ok; }
  const std::string& path() const { return m_path; }
  // Runs op on this thread while a helper thread keeps coming to the pipe's other end, so that
  // an op that opens the pipe is let go at once instead of waiting forever (a reader meets a
  // writer that leaves at once, its end of file; what a writer writes is drained): true when op
  // opened the pipe (a writer is seen by what it writes, or while it holds the pipe open). No
  // sleep and no time limit: op ends either way.
  bool opened_by(const std::function<void()>& op) const;
  // Runs op on this thread while a writer waits at the pipe's other end (a thread asleep in its
  // open, which waits for a reader): true when op opened the pipe, however briefly and whether or
  // not its open waits (the system notes every open of the pipe), or let the writer go. For ops
  // that only read: a reader's open never waits with the writer there. The test lets the writer
  // go at the end; a writer that never came to sleep in its open within a bound of steps is a
  // failure of the test.
  bool opened_with_writer_waiting(const std::function<void()>& op) const;

private:
  std::string m_path;
  bool m_ok = false;
};

std::vector<std::uint8_t> read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace support
