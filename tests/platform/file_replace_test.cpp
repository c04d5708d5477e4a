// Whole-file saves: a new file takes the old one's place only when complete; every failure
// leaves the old file whole and no temporary behind. Reads and saves never wait on a pipe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/file_mapping.h"
#include "platform/base/file_in_stream.h"
#include "platform/base/file_out_stream.h"
#include "platform/base/file_read.h"
#include "platform/base/file_replace.h"
#include "platform/streams.h"
#include "platform/strings.h"
#include "support/temp_files.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> pattern(std::size_t n, std::uint8_t seed) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = std::uint8_t(seed + i * 7);
  return v;
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

AnsiString name_of(const std::string& utf8) { return AnsiString::FromUtf8(utf8); }

// The reason the exception that run raised gives; "done" when it raised none.
std::string reason_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const Exception& e) {
    return e.Reason;
  }
  return "done";
}

}  // namespace

TEST(FileReplace, ReplacesTheWholeFileKeepingItsPermissionsAndLinks) {
  support::TempDir dir;
  const std::string target = dir.file("pic.bmp");
  support::write_file(target, pattern(5000, 1));
  ::chmod(target.c_str(), 0640);
  fs::create_symlink("pic.bmp", dir.path() / "link.bmp");

  const auto fresh = pattern(300, 9);
  std::string error;
  ASSERT_TRUE(platform::replace_file(dir.file("link.bmp"), std::span(fresh), &error)) << error;
  EXPECT_EQ(support::read_file(target), fresh);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.bmp"));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"link.bmp", "pic.bmp"}));

  // A new file is made where none was.
  ASSERT_TRUE(platform::replace_file(dir.file("new.txt"), std::string_view("abc")));
  EXPECT_EQ(support::read_file(dir.file("new.txt")), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
}

// Each way of saving a whole file, over an old file, when the disk fills up half-way.
TEST(FileReplace, AFailedWriteLeavesTheOldFileWholeAndSaysSo) {
  struct Case {
    const char* name;
    std::function<bool(const std::string& target)> save;   // false or an exception: reported
  };
  const auto big = pattern(200000, 3);
  TBitmap picture;
  picture.SetSize(300, 200);
  TStringList lines;
  for (int i = 0; i < 20000; ++i) lines.Add("line of a program text");
  TMemoryStream memory;
  memory.WriteBuffer(big.data(), int(big.size()));
  const Case cases[] = {
      {"replace_file", [&](const std::string& t) { return platform::replace_file(t, std::span(big)); }},
      {"FileReplacement", [&](const std::string& t) {
         platform::FileReplacement f(t);
         for (int i = 0; i < 4; ++i) f.write(big.data(), big.size());   // a failure sticks
         return f.commit();
       }},
      {"TBitmap", [&](const std::string& t) { picture.SaveToFile(name_of(t)); return true; }},
      {"TStrings", [&](const std::string& t) { lines.SaveToFile(name_of(t)); return true; }},
      {"TMemoryStream", [&](const std::string& t) { memory.SaveToFile(name_of(t)); return true; }},
      {"save_whole_file", [&](const std::string& t) {
         platform::save_whole_file(name_of(t), [&](TFileStream& s) {
           for (int i = 0; i < 100; ++i) s.WriteBuffer(big.data(), 1000);   // through the cache
         });
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir dir;
    const std::string target = dir.file("old.dat");
    const auto old = pattern(6000, 5);
    support::write_file(target, old);
    bool reported = false;
    {
      const support::FileSizeLimit limit(65536);
      try {
        reported = !c.save(target);
      } catch (const Exception&) {
        reported = true;
      }
    }
    EXPECT_TRUE(reported);
    EXPECT_EQ(support::read_file(target), old);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"old.dat"});
  }
}

TEST(FileReplace, ABodyThatThrowsOrAMissingFolderChangesNothing) {
  support::TempDir dir;
  const std::string target = dir.file("old.dat");
  const auto old = pattern(100, 2);
  support::write_file(target, old);
  EXPECT_THROW(platform::save_whole_file(name_of(target),
                                         [](TFileStream& s) {
                                           s.WriteBuffer("x", 1);
                                           throw EWriteError("stopped");
                                         }),
               EWriteError);
  EXPECT_EQ(support::read_file(target), old);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"old.dat"});

  // A device is written as it is and never replaced by a file; a folder refuses.
  if (fs::exists("/dev/full")) {
    EXPECT_FALSE(platform::replace_file("/dev/full", std::string_view("x")));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
  EXPECT_TRUE(platform::replace_file("/dev/null", std::string_view("x")));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  fs::create_directory(dir.path() / "sub");
  EXPECT_FALSE(platform::replace_file(dir.file("sub"), std::string_view("x")));
  EXPECT_TRUE(fs::is_directory(dir.path() / "sub"));
  fs::remove(dir.path() / "sub");

  std::string error;
  EXPECT_FALSE(platform::replace_file(dir.file("no/such/folder.dat"), std::string_view("x"), &error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  EXPECT_THROW(platform::save_whole_file(name_of(dir.file("no/x.dat")), [](TFileStream&) {}), EFCreateError);
}

// A killed save leaves its temporary behind, unlocked: the next save of that file removes it.
// A save under way holds a lock on its own (here an open one, which locks as another program's
// does), and no other name is touched.
TEST(FileReplace, TheNextSaveRemovesOnlyStaleTemporariesOfThatFile) {
  support::TempDir dir;
  const std::string target = dir.file("pic.bmp");
  support::write_file(target, pattern(100, 1));
  const std::vector<std::string> stale = {".pic.bmp.0badf00d~", ".pic.bmp.12345678~"};
  const std::vector<std::string> others = {".pic.bmp.0BADF00D~", ".pic.bmp.badf00d~", ".pic.bmp.0badf00d",
                                           ".pic.bmp.0badf00dd~", ".pic.bm.0badf00d~", ".other.bmp.0badf00d~",
                                           "pic.bmp.0badf00d~", "..pic.bmp.0badf00d~"};
  for (const std::string& n : stale) support::write_file(dir.file(n), pattern(10, 2));
  for (const std::string& n : others) support::write_file(dir.file(n), pattern(10, 3));

  platform::FileReplacement running(target);
  ASSERT_TRUE(running.ok());
  ASSERT_TRUE(running.write("new", 3));
  ASSERT_TRUE(platform::replace_file(target, std::string_view("second")));
  std::vector<std::string> expected = others;
  expected.push_back("pic.bmp");
  expected.push_back(fs::path(running.temp_path()).filename().string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(dir.path()), expected);

  // The save that was under way still ends as it should, and leaves nothing either.
  ASSERT_TRUE(running.commit()) << running.error();
  EXPECT_EQ(support::read_file(target), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
  std::erase(expected, fs::path(running.temp_path()).filename().string());
  EXPECT_EQ(names_in(dir.path()), expected);
}

// Whole-file reads never throw (a C++ stream read through its buffer does on a read error): a
// folder, a missing file or one too large to hold (a sparse file costs nothing on disk, but its
// size was asked of memory at once) is a false answer with the reason; string lists say so too.
TEST(FileRead, AFolderOrAMissingFileIsAnAnswerNotAnException) {
  support::TempDir dir;
  const std::vector<std::uint8_t> bytes = pattern(70000, 3);   // more than one read
  ASSERT_TRUE(platform::replace_file(dir.file("whole.bin"), std::span<const std::uint8_t>(bytes)));
  std::string got, why;
  ASSERT_TRUE(platform::read_whole_file(dir.file("whole.bin"), got, &why));
  EXPECT_EQ(got, std::string(bytes.begin(), bytes.end()));

  fs::create_directory(dir.file("folder.txt"));
  for (const auto& [name, size] : {std::pair{"terabyte.txt", std::uint64_t(1) << 40},
                                   std::pair{"over.txt", platform::kWholeReadLimit + 1}}) {
    support::write_file(dir.file(name), {});
    ASSERT_EQ(::truncate(dir.file(name).c_str(), off_t(size)), 0) << name;
  }
  const std::string too_large = platform::file_reason(platform::FileReason::TooLarge);
  EXPECT_EQ(too_large, "Too large to be read whole (more than 256 MB)");
  const struct {
    const char* name;
    std::string why;
    bool streamed;   // a line reader takes it all the same, a line at a time
  } rows[] = {{"folder.txt", "Is a directory", false},
              {"missing.txt", "No such file or directory", false},
              {"terabyte.txt", too_large, true},
              {"over.txt", too_large, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    got = "kept";
    EXPECT_FALSE(platform::read_whole_file(dir.file(r.name), got, &why));
    EXPECT_EQ(why, r.why);
    EXPECT_EQ(got, "kept");
    TStringList lines;
    try {
      lines.LoadFromFile(name_of(dir.file(r.name)));
      ADD_FAILURE() << "loaded";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Reason, r.why);
    }
    const platform::FileInStream in(dir.file(r.name));
    EXPECT_EQ(in.fail(), !r.streamed);
    if (!r.streamed) {
      EXPECT_EQ(in.error(), r.why);
    }
  }
}

// The line readers' stream reads a file as a standard one would, across its chunks.
TEST(FileRead, TheInputStreamReadsTheFileWhole) {
  support::TempDir dir;
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + "\r\n";   // more than one chunk
  ASSERT_TRUE(platform::replace_file(dir.file("lines.txt"), text));
  platform::FileInStream in(dir.file("lines.txt"));
  ASSERT_TRUE(in) << in.error();
  EXPECT_EQ(in.size(), text.size());
  std::string line, again;
  while (std::getline(in, line)) again += line + "\n";
  EXPECT_TRUE(in.eof());
  EXPECT_FALSE(in.bad());
  EXPECT_EQ(again, text);
}

// The writers' stream puts every byte into the file in order, across its chunks: written a
// character at a time (each chunk ends in the character that finds it full) and in runs larger
// than a chunk.
TEST(FileReplace, TheOutputStreamWritesTheFileWhole) {
  support::TempDir dir;
  const std::vector<std::uint8_t> bytes = pattern(3 * 65536 + 1234, 11);
  const std::string text(bytes.begin(), bytes.end());
  for (const bool by_character : {true, false}) {
    SCOPED_TRACE(by_character ? "a character at a time" : "in long runs");
    const std::string target = dir.file("report.htm");
    platform::FileReplacement file(target);
    platform::ReplacementOutStream out(file);
    if (by_character) {
      for (const char c : text) out.put(c);
    } else {
      out.write(text.data(), 1000);
      out.write(text.data() + 1000, std::streamsize(text.size() - 1000));
    }
    out.flush();
    ASSERT_TRUE(out.good());
    ASSERT_TRUE(file.commit()) << file.error();
    const std::vector<std::uint8_t> written = support::read_file(target);
    EXPECT_EQ(written.size(), bytes.size());
    EXPECT_TRUE(written == bytes);
  }
}

// Logs grow in place: a missing one is made, an existing one keeps what it held, and an entry
// the disk takes only part of is not left cut.
TEST(FileRead, AppendingMakesTheFileOrAddsToIt) {
  support::TempDir dir;
  const std::string log = dir.file("chat.htm");
  std::string why;
  ASSERT_TRUE(platform::append_to_file(log, "one\r\n", &why)) << why;
  ASSERT_TRUE(platform::append_to_file(log, "two\r\n", &why)) << why;
  std::string got;
  ASSERT_TRUE(platform::read_whole_file(log, got));
  EXPECT_EQ(got, "one\r\ntwo\r\n");
  {
    const support::FileSizeLimit full(got.size() + 4);
    EXPECT_FALSE(platform::append_to_file(log, "three\r\n", &why));
    EXPECT_EQ(why, "File too large");
  }
  ASSERT_TRUE(platform::read_whole_file(log, got));
  EXPECT_EQ(got, "one\r\ntwo\r\n");
  fs::create_symlink("/dev/full", dir.file("full.htm"));
  EXPECT_FALSE(platform::append_to_file(dir.file("full.htm"), "x", &why));
  EXPECT_EQ(why, "No space left on device");
}

// A named pipe is no file to save into or read from: every way of doing either refuses it at
// once with the reason, in the language of the system's texts, and never opens it (an open
// waited for another process, and nothing answered).
TEST(FileRead, APipeIsRefusedAtOnceWithTheReason) {
  support::TempDir dir;
  const support::NamedPipe pipe(dir.file("x.bmp"));
  ASSERT_TRUE(pipe.ok());
  const std::string& p = pipe.path();
  TBitmap picture;
  picture.SetSize(3, 2);
  std::string got;
  const struct {
    const char* name;
    std::function<std::string()> run;   // the reason given
  } ways[] = {
      {"read_whole_file", [&] {
         std::string why;
         EXPECT_FALSE(platform::read_whole_file(p, got, &why));
         return why;
       }},
      {"FileReader", [&] {
         const platform::FileReader f(p);
         EXPECT_FALSE(f.ok());
         return f.error();
       }},
      {"TBitmap::LoadFromFile", [&] { return reason_of([&] { picture.LoadFromFile(name_of(p)); }); }},
      {"TFileStream read", [&] { return reason_of([&] { TFileStream s(name_of(p), fmOpenRead); }); }},
      {"FileInStream", [&] {
         const platform::FileInStream in(p);
         EXPECT_TRUE(in.fail());
         return in.error();
       }},
      {"FileMapping", [&] { return reason_of([&] { platform::FileMapping m(name_of(p)); }); }},
      {"readable_file", [&] {
         std::string why;
         EXPECT_FALSE(platform::readable_file(p, why));
         return why;
       }},
      {"open_file for reading", [&] {
         std::string why;
         EXPECT_LT(platform::open_file(p, O_RDONLY, platform::FileKinds::NoPipes, why), 0);
         return why;
       }},
      {"replace_file", [&] {
         std::string why;
         EXPECT_FALSE(platform::replace_file(p, std::string_view("x"), &why));
         return why;
       }},
      {"FileReplacement", [&] {
         platform::FileReplacement f(p);
         EXPECT_FALSE(f.ok());
         return f.error();
       }},
      {"TBitmap::SaveToFile", [&] { return reason_of([&] { picture.SaveToFile(name_of(p)); }); }},
      {"TFileStream create", [&] { return reason_of([&] { TFileStream s(name_of(p), fmCreate); }); }},
      {"append_to_file", [&] {
         std::string why;
         EXPECT_FALSE(platform::append_to_file(p, "x", &why));
         return why;
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.name);
    std::string why;
    EXPECT_FALSE(pipe.opened_by([&] { why = w.run(); }));
    EXPECT_EQ(why, "Not a regular file");
    EXPECT_TRUE(fs::is_fifo(p));
  }
  EXPECT_EQ(picture.Width, 3);

  platform::set_file_reasons_language(0);
  std::string why;
  EXPECT_FALSE(pipe.opened_by([&] { platform::replace_file(p, std::string_view("x"), &why); }));
  platform::set_file_reasons_language(1);
  EXPECT_EQ(why, "Не является обычным файлом");
}

// Not even a moment's open: a program waiting to write into the pipe stays waiting (an open that
// did not wait and was closed at once let it go on, its bytes lost), for every way of reading and
// every mode of the file stream.
TEST(FileRead, AWriterWaitingAtAPipeIsNeverLetGo) {
  support::TempDir dir;
  const support::NamedPipe pipe(dir.file("x.wav"));
  ASSERT_TRUE(pipe.ok());
  const std::string& p = pipe.path();
  const struct {
    const char* name;
    std::function<std::string()> run;   // the reason given
  } ways[] = {
      {"TFileStream read", [&] { return reason_of([&] { TFileStream s(name_of(p), fmOpenRead); }); }},
      {"TFileStream read and write", [&] { return reason_of([&] { TFileStream s(name_of(p), fmOpenReadWrite); }); }},
      {"TFileStream write", [&] { return reason_of([&] { TFileStream s(name_of(p), fmOpenWrite); }); }},
      {"TFileStream create", [&] { return reason_of([&] { TFileStream s(name_of(p), fmCreate); }); }},
      {"TMemoryStream::LoadFromFile", [&] { return reason_of([&] { TMemoryStream().LoadFromFile(name_of(p)); }); }},
      {"FileReader", [&] { return platform::FileReader(p).error(); }},
      {"FileInStream", [&] { return platform::FileInStream(p).error(); }},
      {"FileMapping", [&] { return reason_of([&] { platform::FileMapping m(name_of(p)); }); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.name);
    std::string why;
    EXPECT_FALSE(pipe.opened_with_writer_waiting([&] { why = w.run(); }));
    EXPECT_EQ(why, "Not a regular file");
  }
}

// Nor at the names the program gives files of its own: a save's stale temporaries, cleared before
// it, and the work folder's lock file. A pipe put there stays as it is.
TEST(FileRead, APipeAtANameOfTheProgramsOwnIsNeverOpened) {
  support::TempDir dir;
  const support::NamedPipe stale(dir.file(".x.wav.0badf00d~")), lock(dir.file("wubra.lock"));
  ASSERT_TRUE(stale.ok() && lock.ok());
  bool saved = false, locked = true;
  EXPECT_FALSE(stale.opened_with_writer_waiting([&] { saved = platform::replace_file(dir.file("x.wav"), std::string_view("x")); }));
  EXPECT_TRUE(saved);
  EXPECT_TRUE(fs::is_fifo(stale.path()));
  platform::WorkFolderLock folder_lock;
  EXPECT_FALSE(lock.opened_with_writer_waiting([&] { locked = folder_lock.try_lock(lock.path()); }));
  EXPECT_FALSE(locked);
}
