// The WBR interpreter without a window: the field rules, labels and flow, the global and
// instrument parameter commands, N in memory and in a file, and the guards against runaway or
// bad programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/streams.h"
#include "sound/wbr/fields.h"
#include "sound/wbr/interpreter.h"
#include "support/program_folder_guard.h"
#include "wbr_bounded_host.h"

namespace {

using Lines = std::vector<std::string>;

// Records the lines run and can ask to stop after some of them.
class TestHost : public wbr_test::BoundedLinesHost {
public:
  using BoundedLinesHost::BoundedLinesHost;
  // Failing lines and the X that ends a program are recorded too, so the last entry shows where a
  // run came to its end.
  void on_line(int index) override { run.push_back(index); }
  // A negative stop_at means no limit. Otherwise the answer turns true once more than stop_at
  // lines are recorded: with 7 it is still false at seven entries and true at the eighth.
  bool wants_stop() override { return stop_at >= 0 && int(run.size()) > stop_at; }
  std::vector<int> run;
  int stop_at = -1;
};

// What remains of a finished run, copied out of the host so that it outlives it. The state holds
// the instruments, the global settings and the call stack as the last line left them.
struct Outcome {
  wbr::RunResult result;
  std::vector<int> run;
  std::vector<int> warnings;
  wbr::RunState state;
};

// Each call gets a new host, an empty sound and a fresh state, so nothing carries over between
// programs. The rate is set beforehand because times ending in S are turned into frames with it:
// SO 1S gives 22050 at the default.
Outcome run(const Lines& lines, int rate = 22050, int stop_at = -1) {
  TestHost host(lines);
  host.stop_at = stop_at;
  wbr::MemorySound sound;
  Outcome o;
  o.state.sound.rate = rate;
  o.result = wbr::run_program(host, sound, o.state);
  o.run = host.run;
  o.warnings = host.warnings;
  return o;
}

// The three parsers differ in what they forgive: whole numbers allow blanks before but not after,
// decimals allow both, and times allow a trailing S.
TEST(WbrFields, NumbersFollowTheirRules) {
  struct IntRow { const char* text; bool ok; std::int32_t value; };
  // The lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit a
  // 32-bit int and the minus is applied only afterwards. One past either end of the digits that
  // fit must be refused, not wrapped.
  const IntRow ints[] = {{"12", true, 12},   {"  -7", true, -7},  {"+3", true, 3},   {"100 ", false, 0},
                         {"", false, 0},     {"1.5", false, 0},   {"2147483647", true, 2147483647},
                         {"-2147483648", true, -2147483647 - 1},  {"2147483648", false, 0}, {"-", false, 0}};
  for (const IntRow& r : ints) {
    SCOPED_TRACE(r.text);
    std::int32_t v = 0;
    EXPECT_EQ(wbr::parse_int(r.text, v), r.ok);
    // The output is compared only on success; what a refused text leaves in it is not checked.
    if (r.ok) { EXPECT_EQ(v, r.value); }
  }
  struct DecRow { const char* text; bool ok; double value; };
  const DecRow decs[] = {{" 0.5 ", true, 0.5}, {"-1.25E2", true, -125}, {"3", true, 3},     {".5", true, 0.5},
                         {"1,5", false, 0},    {"0.5 // loud", false, 0}, {"1e", false, 0}, {"", false, 0},
                         {"1 000", false, 0},  {"+2.5e-1", true, 0.25}};
  for (const DecRow& r : decs) {
    SCOPED_TRACE(r.text);
    double v = 0;
    EXPECT_EQ(wbr::parse_decimal(r.text, v), r.ok);
    if (r.ok) { EXPECT_DOUBLE_EQ(v, r.value); }
  }
  struct TimeRow { const char* text; int rate; bool ok; std::int32_t frames; };
  // With S the number is seconds times the rate: 0.045 * 8000 = 360. Without it the text must be a
  // whole frame count, so 1.5 fails. 1e9S at 44100 would be 4.41e13 frames, more than 32 bits
  // hold. A negative count passes here; N refuses it later while SL takes it.
  const TimeRow times[] = {{"0.5S", 44100, true, 22050}, {"1S", 22050, true, 22050}, {"100", 8000, true, 100},
                           {"0.045S", 8000, true, 360},  {"2.500S", 22050, true, 55125}, {"S", 8000, false, 0},
                           {"1.5", 8000, false, 0},      {"-1", 8000, true, -1},       {"1e9S", 44100, false, 0}};
  for (const TimeRow& r : times) {
    SCOPED_TRACE(r.text);
    std::int32_t v = 0;
    EXPECT_EQ(wbr::parse_time(r.text, r.rate, v), r.ok);
    if (r.ok) { EXPECT_EQ(v, r.frames); }
  }
}

// next() cuts at the comma and keeps the blanks, which the number parsers accept in front of a
// number. rest() does not split further, so surplus fields stay in the last one and spoil its
// number.
TEST(WbrFields, TheLastFieldTakesTheRest) {
  wbr::Fields f("1, 2,3,4");
  EXPECT_EQ(f.next(), "1");
  EXPECT_EQ(f.next(), " 2");
  EXPECT_EQ(f.rest(), "3,4");
  wbr::Fields short_one("1");
  EXPECT_EQ(short_one.next(), "");   // no comma: an empty field, and nothing after it
  EXPECT_EQ(short_one.rest(), "");
}

// Programs and where they end: -1 for a normal end, else the 0-based failing line.
TEST(WbrFlow, LabelsCallsJumpsAndEnds) {
  struct Row {
    const char* what;
    Lines lines;
    int fails_at;
    std::vector<int> run;
  };
  const Row rows[] = {
      {"upper CALL", {"CALL Beat", "X", "Beat:", "RET"}, -1, {0, 2, 3, 1}},
      {"lower call", {"call Beat", "X", "Beat:", "RET"}, -1, {0, 2, 3, 1}},
      {"name in other case", {"CALL BEAT", "X", "Beat:"}, 0, {0}},
      {"name in lower case", {"CALL beat", "X", "Beat:"}, 0, {0}},
      {"blank before the colon", {"CALL Beat", "Beat :"}, 0, {0}},
      {"two-character line is no label", {"A:", "CALL A"}, 1, {0, 1}},
      {"a:b: is a label but no command", {"CALL a:b", "X", "a:b:"}, 2, {0, 2}},
      {"first of two labels wins", {"CALL LL", "X", "LL:", "X", "LL:", "RET"}, -1, {0, 2, 3}},
      {"nested calls return in reverse", {"CALL AA", "X", "AA:", "CALL BB", "RET", "BB:", "RET"}, -1,
       {0, 2, 3, 5, 6, 4, 1}},
      {"RET without CALL", {"// start", "RET"}, 1, {0, 1}},
      {"X ends", {"// a", "", "x", "unknown"}, -1, {0, 1, 2}},
      {"unknown command", {"Q 1"}, 0, {0}},
      {"command needs its blank", {"SS\t1"}, 0, {0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const Outcome o = run(r.lines);
    EXPECT_EQ(o.result.failed, r.fails_at >= 0) << o.result.reason;
    // The line number is compared only for failures, since a normal end has no failing line to
    // name.
    if (r.fails_at >= 0) { EXPECT_EQ(o.result.line, r.fails_at); }
    EXPECT_EQ(o.run, r.run);
  }
}

TEST(WbrFlow, GotoOnlyJumpsForward) {
  Lines ten(10, "// line");
  ten[4] = "G 5";
  Outcome o = run(ten);
  EXPECT_TRUE(o.result.failed);
  EXPECT_EQ(o.result.line, 4);
  EXPECT_EQ(o.warnings, (std::vector<int>{844}));

  ten[4] = "G 6";
  o = run(ten);
  EXPECT_FALSE(o.result.failed);
  EXPECT_EQ(o.run, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  ten[4] = "G 100";
  o = run(ten);
  EXPECT_FALSE(o.result.failed);
  EXPECT_EQ(o.run, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(o.warnings.empty());
}

// Each CALL AA pushes a return address that no RET takes off, so the stack fills up to
// kMaxCallDepth and the CALL itself then fails.
TEST(WbrFlow, RunawayCallsAndStopEndAsErrorsOfTheirLine) {
  const Outcome loop = run({"AA:", "CALL AA"});
  EXPECT_TRUE(loop.result.failed);
  EXPECT_EQ(loop.result.line, 1);
  EXPECT_EQ(loop.state.stackadr.size(), wbr::kMaxCallDepth);

  // The recorded lines alternate 0, 1, 0, 1; the eighth is index 1, where wants_stop first answers
  // true, so the stop is reported on that line.
  const Outcome stopped = run({"AA:", "CALL AA"}, 22050, 7);
  EXPECT_TRUE(stopped.result.failed);
  EXPECT_EQ(stopped.result.line, 1);
  EXPECT_EQ(stopped.run.size(), 8u);
}

TEST(WbrCommands, GlobalAndInstrumentParameters) {
  // The second field of SO chooses between setting (0) and adding (1): 22050 + 100 = 22150, and SO
  // 0,0 clears the offset again.
  Outcome o = run({"SO 1S,0"});
  EXPECT_EQ(o.state.globalof, 22050);
  o = run({"SO 1S,0", "SO 100,1"});
  EXPECT_EQ(o.state.globalof, 22150);
  o = run({"SO 1S,0", "SO 100,1", "SO 0,0"});
  EXPECT_EQ(o.state.globalof, 0);
  o = run({"SS 1.5"});
  EXPECT_DOUBLE_EQ(o.state.globalspd, 1.5);
  for (const char* bad : {"SS 0", "SS -1"}) {
    SCOPED_TRACE(bad);
    o = run({bad});
    EXPECT_TRUE(o.result.failed);
    EXPECT_DOUBLE_EQ(o.state.globalspd, 1.0);
  }

  // Instrument 1 sits at insts[0]. Its times use its own rate, not that of the run: 0.5S is 22050
  // frames at 44100, where the run's 22050 would give 11025. IP also switches usepos on.
  o = run({"LS 1,44100,8,1,1", "SL 1,0.5S,1S", "SA 1, 0.5", "SP 1,0.25,1", "ST 1,-2.5", "IP 1,500,-1000"});
  ASSERT_FALSE(o.result.failed) << o.result.reason;
  const musins& m = o.state.insts[0];
  EXPECT_EQ(m.loopstart, 22050);
  EXPECT_EQ(m.loopend, 44100);
  EXPECT_DOUBLE_EQ(m.amplitude, 0.5);
  EXPECT_DOUBLE_EQ(m.panleft, 0.25);
  EXPECT_DOUBLE_EQ(m.panright, 1);
  EXPECT_DOUBLE_EQ(m.autotrans, -2.5);
  EXPECT_EQ(m.xpos, 500);
  EXPECT_EQ(m.ypos, -1000);
  EXPECT_EQ(m.usepos, 1);

  // Loop points of -1 are accepted but not stored as such; both come out as 400 for this
  // instrument.
  o = run({"LS 1,44100,8,1,1", "SL 1,-1,-1"});
  EXPECT_EQ(o.state.insts[0].loopstart, 400);
  EXPECT_EQ(o.state.insts[0].loopend, 400);

  // Values outside the range are pulled in rather than refused: 0 repeats become 1, and an
  // echoanch of 5 becomes 1 while -2 below becomes 0.
  o = run({"LS 1,8000,8,1,1", "SE 1,0,5,0,0"});
  EXPECT_EQ(o.state.insts[0].repeats, 1);
  EXPECT_EQ(o.state.insts[0].echoanch, 1);
  // SE and SH store frames at the instrument's 8000 (0.5S is 4000, 0.1S is 800), whereas SF keeps
  // its two times in seconds.
  o = run({"LS 1,8000,8,1,1", "SE 1,3,-2,0.5S,2", "SF 1,0.1S,0.25S", "SH 1,0.1S,0.2,0.3"});
  ASSERT_FALSE(o.result.failed) << o.result.reason;
  EXPECT_EQ(o.state.insts[0].repeats, 3);
  EXPECT_EQ(o.state.insts[0].echoanch, 0);
  EXPECT_EQ(o.state.insts[0].echooffs, 4000);
  EXPECT_EQ(o.state.insts[0].fading, 2);
  EXPECT_DOUBLE_EQ(o.state.insts[0].autofade1, 0.1);
  EXPECT_DOUBLE_EQ(o.state.insts[0].autofade2, 0.25);
  EXPECT_EQ(o.state.insts[0].humtime, 800);
  EXPECT_DOUBLE_EQ(o.state.insts[0].humtone, 0.2);
  EXPECT_DOUBLE_EQ(o.state.insts[0].humamp, 0.3);

  // SF needs the S on both times, so the plain 0.2 fails the line.
  o = run({"LS 1,8000,8,1,1", "SF 1,0.1S,0.2"});
  EXPECT_TRUE(o.result.failed);
  EXPECT_DOUBLE_EQ(o.state.insts[0].autofade1, 0.1);   // stored before the second was read
  EXPECT_DOUBLE_EQ(o.state.insts[0].autofade2, 0);
}

TEST(WbrCommands, BadLinesFail) {
  const char* bad[] = {"SA 1,0.5 // loud", "SL 1,100 ,200", "SA 2,1", "SA 0,1", "SF 1,0.1,0.2S", "SO 1S",
                       "SE 1,1,1,1", "IP 1,1", "N 8000,8,1", "G x", "L 1,\"a.ins\"", "P 1,0,10,0 x"};
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    // The bad line stands between one that creates instrument 1 and an SS that would change
    // globalspd, so a run that went on past the failure would show.
    const Outcome o = run({"LS 1,8000,8,1,1", line, "SS 2"});
    EXPECT_TRUE(o.result.failed);
    EXPECT_EQ(o.result.line, 1);
    EXPECT_DOUBLE_EQ(o.state.globalspd, 1.0);   // nothing after the failing line ran
  }
}

// fmCreate drops earlier contents, and the stream closes on return, so the file is complete before
// anything else opens it.
void write_file(const std::string& path, const std::string& bytes) {
  TFileStream f(AnsiString::FromUtf8(path), fmCreate);
  f.WriteBuffer(bytes.data(), int(bytes.size()));
}

// A memory stream is copied without moving its position; other streams are rewound and read
// through, which leaves them at their end. The empty case skips the read because there is no
// buffer to read into.
std::vector<std::uint8_t> bytes_of(TStream* s) {
  auto* m = dynamic_cast<TMemoryStream*>(s);
  if (m) return std::vector<std::uint8_t>(m->Memory(), m->Memory() + m->GetSize());
  std::vector<std::uint8_t> out(std::size_t(s->GetSize()));
  s->Position = 0;
  if (!out.empty()) s->ReadBuffer(out.data(), int(out.size()));
  return out;
}

TEST(WbrNewSound, MakesSilenceInMemoryAndInTheFile) {
  support::TempProgramFolder folder;
  struct Row {
    const char* line;
    std::size_t bytes;
    std::uint8_t value;
    wbr::SoundFormat format;
  };
  // datalen counts bytes and datamlen frames: 1S at 44100 with two 16-bit channels is 44100 * 2 *
  // 2 = 176400 bytes. Silence is 0x80 in 8-bit sound and 0 in 16-bit sound.
  const Row rows[] = {{"N 8000,8,1,100", 100, 0x80, {8000, 8, 1, 100, 100}},
                      {"N 44100,16,2,1S", 176400, 0, {44100, 16, 2, 176400, 44100}},
                      {"N 22050,16,2,2.500S", 220500, 0, {22050, 16, 2, 220500, 55125}},
                      {"n 8000,8,1,0.045s", 360, 0x80, {8000, 8, 1, 360, 360}},
                      {"N 11025,8,2,0", 0, 0x80, {11025, 8, 2, 0, 0}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    // Ten old bytes lie in the file first, so the zero-length row also proves that N discards what
    // was there.
    write_file(folder.file("wavedata.tmp"), std::string(10, 'x'));
    wbr::MemorySound memory;
    wbr::FileSound file(AnsiString::FromUtf8(folder.file("wavedata.tmp")), AnsiString::FromUtf8(folder.file("wavedata.new")));
    for (wbr::SoundTarget* target : std::initializer_list<wbr::SoundTarget*>{&memory, &file}) {
      TestHost host({r.line});
      wbr::RunState st;
      const wbr::RunResult res = wbr::run_program(host, *target, st);
      ASSERT_FALSE(res.failed) << res.reason;
      EXPECT_EQ(bytes_of(target->stream()), std::vector<std::uint8_t>(r.bytes, r.value));
      EXPECT_EQ(st.sound.rate, r.format.rate);
      EXPECT_EQ(st.sound.bits, r.format.bits);
      EXPECT_EQ(st.sound.chans, r.format.chans);
      EXPECT_EQ(st.sound.datalen, r.format.datalen);
      EXPECT_EQ(st.sound.datamlen, r.format.datamlen);
    }
    // The file is read by its name only after close, and the result must then be under
    // wavedata.tmp, not just in the second file.
    file.close();
    EXPECT_EQ(support::read_file(folder.file("wavedata.tmp")), std::string(r.bytes, char(r.value)));
  }
}

// N must check all its values before touching anything. The last row fails by size: 100000 * 44100
// is 4.41e9 frames, beyond 32 bits.
TEST(WbrNewSound, BadValuesLeaveTheSoundAndFormatAlone) {
  for (const char* line : {"N 0,8,1,100", "N 8000,12,1,100", "N 8000,8,3,100", "N 8000,8,0,100", "N 8000,8,1,-5",
                           "N 8000,8,1,-0.5S", "N 44100,16,2,100000S"}) {
    SCOPED_TRACE(line);
    TestHost host({line});
    wbr::MemorySound sound;
    // Three known bytes and a format that matches them, so a change to either would be noticed.
    sound.memory().WriteBuffer("abc", 3);
    wbr::RunState st;
    st.sound = {11025, 8, 1, 3, 3};
    const wbr::RunResult res = wbr::run_program(host, sound, st);
    EXPECT_TRUE(res.failed);
    EXPECT_EQ(bytes_of(sound.stream()), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(st.sound.rate, 11025);
    EXPECT_EQ(st.sound.datalen, 3);
  }
}

}  // namespace
