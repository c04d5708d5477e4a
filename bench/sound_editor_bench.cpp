// The sound editor's long operations as a user runs them through its window (memory mode,
// scripted answers), on a 600 s stereo 16-bit 44.1 kHz WAV (106 MB), each beside sox doing the
// same job on the same file; both go from the WAV file to a saved 16-bit WAV file, and sox's
// times include starting the process. sox runs with -D: without it, it adds a dither to the
// output of vol, echo and rate (its output is 16-bit), which ours does not do. The editor's save
// syncs the saved file and its folder to the disk (fsync) before it is done; sox's time takes in
// the same two syncs of its file, made by the bench as soon as sox ends. Ours does more in other
// ways: the editor keeps the sound in work files (the open copies it there, an edit writes the
// result beside it and keeps the old file as the undo point), where sox writes its file once.
// Each row's load1 is the system's load average over the last minute as the row ended.
// Run the program under taskset to keep both on one core (sox inherits it):
//   Open + Save                          sox -D in.wav out.wav
//   Open, Amplify 50 %, Save             sox -D ... vol 0.5
//   Open, Reverse, Save                  sox -D ... reverse
//   Open, Copy, mix-paste 60 ms on, Save sox -D ... echo 1 1 60 1 (the sound plus itself 60 ms later)
//   Open, Convert to 22050 Hz, Save      sox -D ... rate 22050 (its default quality)
// Every run starts from an empty editor and a disk at rest: before it, untimed, the editor's
// work files of the run before are deleted and the saved file of the run before (sox's is left
// to the system) is synced, so neither side waits on the other's writing, and a few gigabytes
// of memory are touched and let go (see warm_memory; the rows' "warm:1"), unless
// MORLINTA_BENCH_WARM=0 leaves that out ("warm:0"). Each pair runs once per
// round (MORLINTA_BENCH_ROUNDS, 2 unless set), ours first in odd rounds and sox first in even ones.
// MORLINTA_BENCH_WAV_SECONDS changes the length (the 1 GB row: 6000). The files lie in a
// folder of the bench's own, made afresh and removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <cstring>
#include <algorithm>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/create_forms.h"
#include "app_bench.h"
#include "own_folder.h"
#include "platform/edits.h"
#include "platform/modal_script.h"
#include "platform/sysutils.h"
#include "sound/files/sound_formats.h"
#include "sound/form31.h"
#include "sound/store/work_files.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "../tests/support/list_answers.h"

namespace {
constexpr int kRate = 44100;

int seconds() {
  const char* s = std::getenv("MORLINTA_BENCH_WAV_SECONDS");
  return s && std::atoi(s) > 0 ? std::atoi(s) : 600;
}

// The bench's own folder: the source, the saved file and the editor's work files.
const std::string& folder() {
  static const bench::OwnFolder own("morlinta-sound-bench");
  return own.path;
}

bool warming() {
  const char* w = std::getenv("MORLINTA_BENCH_WARM");
  return !w || std::atoi(w) != 0;
}

// The source WAV: a noise of +-10000, made once per length.
std::string source_wav() {
  const std::string f = folder() + "in" + std::to_string(seconds()) + ".wav";
  const std::uint64_t bytes = std::uint64_t(seconds()) * kRate * 4;
  if (!std::filesystem::exists(f) || std::filesystem::file_size(f) != bytes + 44) {
    std::ofstream out(f, std::ios::binary);
    const auto h = sound::pcm_wav_header(2, kRate, 16, std::uint32_t(bytes));
    out.write(reinterpret_cast<const char*>(h.data()), 44);
    std::vector<std::uint8_t> block(1 << 20);
    std::uint32_t x = 12345;
    for (std::uint64_t done = 0; done < bytes; done += block.size()) {
      for (std::size_t i = 0; i < block.size(); i += 2) {
        x = x * 1103515245u + 12345u;
        const int v = int((x >> 16) % 20000) - 10000;
        block[i] = std::uint8_t(v & 0xFF);
        block[i + 1] = std::uint8_t((v >> 8) & 0xFF);
      }
      out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(std::min<std::uint64_t>(block.size(), bytes - done)));
    }
  }
  return f;
}

std::string out_wav() { return folder() + "out.wav"; }

using support::answer_list_row;
void answer_file(const std::string& path) {
  platform::ModalAnswer a;
  a.result = 1;
  a.file_name = path;
  platform::queue_modal_answer(a);
}

// An empty editor: no sound, no clipboard, no undo point.
void fresh_editor() {
  static const bool made = [] {
    folder();
    app::create_forms();
    Lg::CurLang = Lg2::CurLang = 1;
    sound::lock_work_files();
    return true;
  }();
  (void)made;
  sound::close_work_stream();
  for (const char* f : {"wavedata.tmp", "undodata.tmp", "waveclip.tmp", "undoclip.tmp"}) DeleteFile(sound::work_path(f));
  Unit31::datalen = Unit31::datamlen = 0;
  Unit31::wasclip = false;
  Unit31::curpos = Unit31::curstart = Unit31::selstart = Unit31::selfinish = 0;
  Unit31::curchan = Unit31::selchan = 0;
  Unit31::zoom1 = Unit31::zoom2 = 1;
  Unit31::firstshow = false;
}

// Memory the machine holds (untimed): a virtual machine that hands freed memory back to its host
// faults it in again at the next touch, at a cost that depends on the host's state; touching a
// few gigabytes and letting them go gives either side's files memory the machine holds.
void warm_memory() {
  const std::size_t bytes = std::size_t(std::max(1, seconds() / 1000)) * 700u << 20;
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return;
  std::memset(p, 1, bytes);
  ::munmap(p, bytes);
}

// The disk at rest (untimed): the work files gone and the last saved file written out.
void settle_disk() {
  fresh_editor();
  if (warming()) warm_memory();
  const int fd = ::open(out_wav().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fdatasync(fd);
    ::close(fd);
  }
}

void open_wav() {
  answer_list_row(0);
  answer_file(source_wav());
  Form31->Panel5Click(Form31);
}
void save_wav() {
  answer_list_row(0);
  answer_file(out_wav());
  Form31->Panel6Click(Form31);
}
void select_all() {
  Unit31::selstart = 0;
  Unit31::selfinish = Unit31::datamlen - 1;
  Unit31::selchan = 1;
  Unit31::wassel = true;
}

void note_load(benchmark::State& state) {
  double load[1] = {0};
  if (::getloadavg(load, 1) == 1) state.counters["load1"] = load[0];
}

template <class Middle>
void run_editor(benchmark::State& state, Middle middle) {
  source_wav();
  for (auto _ : state) {
    state.PauseTiming();
    settle_disk();
    state.ResumeTiming();
    open_wav();
    middle();
    save_wav();
    if (Unit31::datamlen <= 0) state.SkipWithError("the editor opened nothing");
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(seconds()) * kRate * 4);
  note_load(state);
}

// The saved file and its folder on the disk, as the editor's save leaves them; false when a
// sync failed.
bool sync_saved_file() {
  bool ok = false;
  if (const int fd = ::open(out_wav().c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
    ok = ::fsync(fd) == 0;
    ::close(fd);
  }
  if (const int dir = ::open(folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ok = ::fsync(dir) == 0 && ok;
    ::close(dir);
  }
  return ok;
}

void run_sox(benchmark::State& state, const std::string& effect) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) {
    state.SkipWithError("sox is not installed (scripts/deps)");
    return;
  }
  const std::string cmd = "sox -D '" + source_wav() + "' '" + out_wav() + "' " + effect + " >/dev/null 2>&1";
  settle_disk();
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0 || !sync_saved_file()) state.SkipWithError("sox failed");
  state.SetBytesProcessed(state.iterations() * std::int64_t(seconds()) * kRate * 4);
  note_load(state);
}

void BM_EditorOpenSave(benchmark::State& st) { run_editor(st, [] {}); }
void BM_SoxOpenSave(benchmark::State& st) { run_sox(st, ""); }

void BM_EditorOpenAmplifySave(benchmark::State& st) {
  run_editor(st, [] {
    select_all();
    answer_list_row(0);   // Amplify/Fade
    platform::ModalAnswer a;
    a.result = mrOk;
    a.action = [] {
      Form13->SpinEdit1->Value = 50;
      Form13->SpinEdit2->Value = 50;
    };
    platform::queue_modal_answer(a);
    Form31->effects1Click(Form31);
  });
}
void BM_SoxVol(benchmark::State& st) { run_sox(st, "vol 0.5"); }

void BM_EditorOpenReverseSave(benchmark::State& st) {
  run_editor(st, [] {
    select_all();
    answer_list_row(6);   // Reverse selection
    Form31->effects1Click(Form31);
  });
}
void BM_SoxReverse(benchmark::State& st) { run_sox(st, "reverse"); }

void BM_EditorEcho60ms(benchmark::State& st) {
  run_editor(st, [] {
    select_all();
    Form31->copysnd1Click(Form31);
    Unit31::curchan = 1;   // both channels: no stereo question
    Unit31::curpos = kRate * 60 / 1000;
    answer_list_row(2);   // Mix-paste (100 %)
    Form31->pastesnd1Click(Form31);
  });
}
void BM_SoxEcho60ms(benchmark::State& st) { run_sox(st, "echo 1 1 60 1"); }

void BM_EditorConvertTo22050(benchmark::State& st) {
  run_editor(st, [] {
    answer_list_row(9);   // Convert format
    answer_list_row(2);   // 22050 Hz
    answer_list_row(3);   // Stereo 16 bit
    Form31->commands1Click(Form31);
  });
}
void BM_SoxRate22050(benchmark::State& st) { run_sox(st, "rate 22050"); }

// The pairs back to back, one run each; the pairs are registered once per round
// (MORLINTA_BENCH_ROUNDS, 2 unless set) and the side that runs first alternates from round to
// round, so neither always finds the file and the disk as the other left them.
void register_pairs() {
  struct Pair {
    const char* ours;
    void (*editor)(benchmark::State&);
    const char* theirs;
    void (*sox)(benchmark::State&);
  };
  const Pair pairs[] = {
      {"EditorOpenSave", BM_EditorOpenSave, "SoxOpenSave", BM_SoxOpenSave},
      {"EditorOpenAmplifySave", BM_EditorOpenAmplifySave, "SoxVol", BM_SoxVol},
      {"EditorOpenReverseSave", BM_EditorOpenReverseSave, "SoxReverse", BM_SoxReverse},
      {"EditorEcho60ms", BM_EditorEcho60ms, "SoxEcho60ms", BM_SoxEcho60ms},
      {"EditorConvertTo22050", BM_EditorConvertTo22050, "SoxRate22050", BM_SoxRate22050},
  };
  const char* r = std::getenv("MORLINTA_BENCH_ROUNDS");
  const int rounds = r && std::atoi(r) > 0 ? std::atoi(r) : 2;
  for (int round = 1; round <= rounds; ++round)
    for (const Pair& p : pairs) {
      const auto one = [round](const char* name, void (*fn)(benchmark::State&)) {
        benchmark::RegisterBenchmark(
            (std::string(name) + "/round:" + std::to_string(round) + "/warm:" + (warming() ? "1" : "0")).c_str(), fn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
      };
      if (round % 2) {
        one(p.ours, p.editor);
        one(p.theirs, p.sox);
      } else {
        one(p.theirs, p.sox);
        one(p.ours, p.editor);
      }
    }
}
}  // namespace

int main(int argc, char** argv) {
  register_pairs();
  bench::run_with_application(argc, argv);
}
