// Packed WAV Open and Save on the real window: the chooser answered by script, sox as the
// independent reader and coder.
#include <cerrno>
#include <cmath>
#include <cstring>

#include "canvas/form1.h"
#include "formats/codecs/codec_stream.h"
#include "formats/codecs/wave_codecs.h"
#include "platform/menus.h"
#include "sound/files/format_chooser.h"
#include "sound/files/sound_formats.h"
#include "sound/files/packed_wav.h"
#include "sound_fixture.h"
#include "support/temp_files.h"

namespace {
using sound_test::SoundWindow;
using Bytes = std::vector<std::uint8_t>;
using formats::WaveFormat;

// Mono 16-bit little-endian samples, two bytes a frame. The two sines together stay within 11000,
// so the cast to 16 bits cannot wrap.
Bytes tone16(int frames) {
  Bytes b;
  for (int i = 0; i < frames; ++i) {
    const auto v = std::uint16_t(std::int16_t(8000 * std::sin(i * 0.07) + 3000 * std::sin(i * 0.31)));
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
  }
  return b;
}

// The next chooser picks the codec named `codec` and the first format that `pick` accepts, or
// closes with `result` when it is not OK.
void answer_chooser(const char* codec, std::function<bool(const WaveFormat&)> pick, int result = mrOk) {
  platform::ModalAnswer a;
  a.result = result;
  // The lambda runs later, when the modal answer is taken, so it copies what it needs. Of `codec`
  // it copies only the pointer: pass a string literal or something else that lives until then.
  a.action = [codec, pick, result] {
    TCodecChooser* c = Form31->CodecChooser;
    for (int i = 0; i < c->Codec->Items->Count; ++i)
      if (AnsiString(c->Codec->Items->Strings[i]) == codec) c->Codec->ItemIndex = i;
    // Called by hand after the index is set, so that the loop below searches the formats of the
    // codec just picked. If no format is accepted, the chooser keeps the selection it had.
    c->CodecChange(c->Codec);
    for (std::size_t k = 0; k < c->listed().size(); ++k)
      if (pick(c->listed()[k])) {
        c->Formats->ItemIndex = int(k);
        break;
      }
    c->ModalResult = result;
  };
  platform::queue_modal_answer(a);
}
bool any(const WaveFormat&) { return true; }

class PackedWav : public SoundWindow {
protected:
  void SetUp() override {
    SoundWindow::SetUp();
    // A test that ticks this does not untick it itself. Clearing it here starts each test with the
    // shorter codec list.
    Form1->WubraAllCodecs1->Checked = false;
  }
  // Queues the answers in the order the save asks for them: the menu row, the file name, then the
  // encoder. All of them must be in place before the click, which runs the whole save before it
  // returns.
  void save_as(const std::string& path, const char* codec, std::function<bool(const WaveFormat&)> pick = any) {
    answer_row(1);
    answer_file(path);
    answer_chooser(codec, pick);
    Form31->Panel6Click(Form31);
  }
  // The counterpart of save_as: here the chooser names the format to decode into, so the codec is
  // fixed to PCM and `pick` settles only bits, channels or rate.
  void open_as(const std::string& path, std::function<bool(const WaveFormat&)> pick) {
    answer_row(2);
    answer_file(path);
    answer_chooser("PCM", pick);
    Form31->Panel5Click(Form31);
  }
};

// The expected size comes from GSM 6.10 in WAV packing 320 samples into a 65-byte block: 8000 /
// 320 = 25 blocks, 1625 bytes. The 60 bytes before them are 12 of RIFF header, 28 of "fmt ", 12 of
// "fact" and 8 of data chunk header. The name is given without an extension, and the save adds
// ".wav".
TEST_F(PackedWav, GsmSaveOfAn8000HzSoundReadsBackLikeSoxDecodesIt) {
  const Bytes src = tone16(8000);
  make_sound(src, 1, 16, 8000);
  const std::string out = folder.file("g");
  save_as(out, "GSM 6.10");
  const std::string file = support::read_file(out + ".wav");
  ASSERT_EQ(file.size(), 60u + 25 * 65);
  EXPECT_EQ(file.substr(16, 4), std::string("\x14\0\0\0", 4));         // "fmt " of 20 bytes
  EXPECT_EQ(file.substr(36, 2), std::string("\x02\0", 2));             // extra size 2
  EXPECT_EQ(file.substr(40, 12), std::string("fact\x04\0\0\0\x40\x1f\0\0", 12));   // 8000 frames
  EXPECT_EQ(file.substr(52, 8), std::string("data\x59\x06\0\0", 8));   // 1625 at offset 56
  EXPECT_EQ(AnsiString(Unit31::curfil), AnsiString::FromUtf8(out + ".wav"));
  EXPECT_NE(support::run("soxi -e '" + out + ".wav'").find("GSM"), std::string::npos);
  int st = -1;
  // -D turns off sox's dither, which could add noise to the samples and spoil the byte-for-byte
  // comparison below.
  support::run("sox -D '" + out + ".wav' -t raw -e signed -b 16 '" + folder.file("sox.raw") + "' 2>&1", &st);
  ASSERT_EQ(st, 0);
  const std::string theirs = support::read_file(folder.file("sox.raw"));

  // A sound that differs in channels, bits, rate and length, so that the checks after the open
  // cannot pass on values left from the save.
  make_sound(Bytes(10, 128), 2, 8, 11025);
  open_as(out + ".wav", [](const WaveFormat& f) { return f.bits == 16 && f.channels == 1; });
  EXPECT_EQ(Unit31::numchan, 1);
  EXPECT_EQ(Unit31::bitspersample, 16);
  EXPECT_EQ(Unit31::discrfreq, 8000);
  EXPECT_EQ(Unit31::datamlen, 8000);
  const Bytes ours = current_bytes();
  EXPECT_EQ(std::string(ours.begin(), ours.end()), theirs);
}

TEST_F(PackedWav, APcmChoiceWritesThePcmSaveHeaderAndAnEightBitFileOpensAsSixteen) {
  make_sound(Bytes{0, 64, 128, 255}, 1, 8, 8000);
  save_as(folder.file("p.wav"), "PCM", [](const WaveFormat& f) { return f.bits == 8 && f.channels == 1; });
  const std::string file = support::read_file(folder.file("p.wav"));
  const auto h = sound::pcm_wav_header(1, 8000, 8, 4);
  EXPECT_EQ(file, std::string(h.begin(), h.end()) + std::string("\x00\x40\x80\xff", 4));
  open_as(folder.file("p.wav"), [](const WaveFormat& f) { return f.bits == 16 && f.channels == 2; });
  EXPECT_EQ(Unit31::numchan, 2);
  // Unsigned 8-bit v becomes (v - 128) * 256, written low byte first and once for each channel: 0
  // gives -32768 (00 80), 64 gives -16384 (00 C0), 128 gives 0 and 255 gives 32512 (00 7F).
  EXPECT_EQ(current_bytes(), (Bytes{0, 0x80, 0, 0x80, 0, 0xC0, 0, 0xC0, 0, 0, 0, 0, 0, 0x7F, 0, 0x7F}));
}

TEST_F(PackedWav, CancelledEncoderChooserOrAnUncreatableTargetWritesNothingAndKeepsTheName) {
  make_sound(tone16(100), 1, 16, 8000);
  Unit31::curfil = "keep.wav";
  AnsiString seen;
  answer_row(1);
  answer_file(folder.file("c.wav"));
  answer_chooser("GSM 6.10", any, mrCancel);
  answer_message(&seen);   // stays unused: a cancel ends quietly
  Form31->Panel6Click(Form31);
  EXPECT_EQ(answers.remaining(), 1);
  EXPECT_TRUE(seen.IsEmpty());
  // The unused message answer would otherwise still head the queue and be offered to the first
  // question of the second save.
  platform::clear_modal_answers();
  EXPECT_FALSE(std::filesystem::exists(folder.file("c.wav")));

  seen = "";
  answer_row(1);
  // The encoder is chosen this time, so the save gets as far as creating the file and fails there
  // because the folder does not exist.
  answer_file(folder.file("no/such/folder/c.wav"));
  answer_chooser("GSM 6.10", any);
  answer_message(&seen);
  Form31->Panel6Click(Form31);
  EXPECT_EQ(seen, ui::gr_text(825) + ": No such file or directory");
  EXPECT_EQ(AnsiString(Unit31::curfil), "keep.wav");
  EXPECT_EQ(current_bytes(), tone16(100));   // the work file is open and intact
  EXPECT_TRUE(Unit31::wasloaded);
}

TEST_F(PackedWav, DecodingEndsWithTheSoundUnchangedUnlessAPcmFormatIsChosen) {
  make_sound(tone16(2000), 1, 16, 8000);
  save_as(folder.file("i.wav"), "IMA ADPCM");
  const Bytes before = {1, 2, 3, 4};
  make_sound(before, 1, 8, 22050);
  Form1->WubraAllCodecs1->Checked = true;   // every codec is listed
  AnsiString seen;
  answer_row(2);
  answer_file(folder.file("i.wav"));
  // A codec other than PCM is refused as the target of a decode with text 840. The cancel queued
  // after the message is for the chooser when it comes up again.
  answer_chooser("GSM 6.10", any);
  answer_message(&seen);
  answer_chooser("PCM", any, mrCancel);
  Form31->Panel5Click(Form31);
  EXPECT_EQ(seen, ui::gr_text(840));
  EXPECT_EQ(current_bytes(), before);
  EXPECT_EQ(Unit31::discrfreq, 22050);
  EXPECT_EQ(Unit31::bitspersample, 8);
}

TEST_F(PackedWav, CraftedFormatsAreReportedAndLeaveTheSound) {
  const Bytes before = {9, 9};
  struct Row {
    int tag, chans, block;
    const char* message;
  };
  // IMA of block alignment 0, GSM of two channels, no channels, a codec the service lacks.
  const Row rows[] = {{0x11, 1, 0, "acmStreamOpen:11:MMSYSERR_INVALPARAM"},
                      {0x31, 2, 65, "acmStreamOpen:11:MMSYSERR_INVALPARAM"},
                      {0x07, 0, 1, "acmStreamOpen:11:MMSYSERR_INVALPARAM"},
                      {0x55, 1, 1, "acmStreamOpen:512:ACMERR_NOTPOSSIBLE"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tag);
    make_sound(before, 1, 8, 8000);
    WaveFormat f = formats::make_format(r.tag, r.chans, 8000);
    // Tag and block alignment are set over whatever make_format worked out, so that the header
    // carries the row's values exactly.
    f.tag = r.tag;
    f.blockalign = r.block;
    sound::PackedHeader h = sound::packed_wav_header(f, 1);
    // The data size matches the two bytes appended next, which leaves the format as the only thing
    // wrong with the file.
    sound::patch_packed_sizes(h, 2);
    h.bytes.insert(h.bytes.end(), {1, 2});
    support::write_file(folder.file("x.wav"), h.bytes);
    AnsiString seen;
    answer_row(2);
    answer_file(folder.file("x.wav"));
    answer_chooser("PCM", any, mrCancel);
    answer_message(&seen);
    Form31->Panel5Click(Form31);
    EXPECT_EQ(seen, ui::gr_text(835) + r.message);
    EXPECT_EQ(current_bytes(), before);
    EXPECT_EQ(Unit31::datamlen, 2);
  }
}

TEST_F(PackedWav, WithoutTheGsmLibraryItsFilesAreNoWayAndSavingDoesNotOfferIt) {
  make_sound(tone16(8000), 1, 16, 8000);
  // The GSM file has to be made while the codec can still be loaded, before the module name is
  // switched below.
  save_as(folder.file("g.wav"), "GSM 6.10");
  const Bytes before = {9, 9};
  make_sound(before, 1, 8, 8000);
  // The module name outlasts the test, so a destructor puts it back even when a failed assertion
  // or an exception ends the test early.
  struct Restore {
    ~Restore() { formats::use_gsm_module_for_test("gsm"); }
  } restore;
  formats::use_gsm_module_for_test("no_such_gsm");

  AnsiString seen;
  answer_row(2);
  answer_file(folder.file("g.wav"));
  answer_chooser("PCM", any, mrCancel);
  answer_message(&seen);
  Form31->Panel5Click(Form31);
  EXPECT_EQ(seen, ui::gr_text(835) + "acmStreamOpen:512:ACMERR_NOTPOSSIBLE");
  EXPECT_EQ(current_bytes(), before);

  std::vector<std::string> offered;
  answer_row(1);
  answer_file(folder.file("h.wav"));
  // A hand-made answer, because answer_chooser only selects. This one copies the codec names while
  // the chooser is open and then cancels, so no file is written.
  platform::ModalAnswer look;
  look.result = mrCancel;
  look.action = [&offered] {
    TCodecChooser* c = Form31->CodecChooser;
    for (int i = 0; i < c->Codec->Items->Count; ++i) offered.push_back(AnsiString(c->Codec->Items->Strings[i]).ToUtf8());
    c->ModalResult = mrCancel;
  };
  platform::queue_modal_answer(look);
  answer_message(&seen);
  Form31->Panel6Click(Form31);
  EXPECT_EQ(offered, (std::vector<std::string>{"PCM", "CCITT u-Law", "CCITT A-Law", "IMA ADPCM", "MS ADPCM"}));
  EXPECT_FALSE(std::filesystem::exists(folder.file("h.wav")));
}

// The header promises 1000 bytes and three follow. Mu-law holds one sample a byte, so three frames
// come out: FF is 0, 80 is 32124 (7C 7D) and 00 is -32124 (84 82).
TEST_F(PackedWav, ADataChunkPastTheFileEndDecodesWhatTheFileHolds) {
  const WaveFormat mu = formats::make_format(formats::kTagMulaw, 1, 8000);
  sound::PackedHeader h = sound::packed_wav_header(mu, 1000);
  sound::patch_packed_sizes(h, 1000);
  h.bytes.insert(h.bytes.end(), {0xFF, 0x80, 0x00});
  support::write_file(folder.file("m.wav"), h.bytes);
  make_sound(Bytes{1}, 1, 8, 8000);
  open_as(folder.file("m.wav"), [](const WaveFormat& f) { return f.bits == 16 && f.channels == 1; });
  EXPECT_EQ(Unit31::datamlen, 3);
  EXPECT_EQ(current_bytes(), (Bytes{0, 0, 0x7C, 0x7D, 0x84, 0x82}));
}

// An open whose new sound cannot be written (a disk that takes no file past 4 KiB) leaves the
// sound as it was and says why, with nothing for the crash trap.
TEST_F(PackedWav, AnOpenWhoseSoundCannotBeWrittenChangesNothing) {
  const Bytes before(100, 9);
  make_sound(before, 1, 8, 8000);
  // 8000 mono frames of 16 bits make the 16000 data bytes declared here, well past the 4096-byte
  // limit set below.
  const auto h = sound::pcm_wav_header(1, 8000, 16, 16000);
  Bytes file(h.begin(), h.end());
  const Bytes tone = tone16(8000);
  file.insert(file.end(), tone.begin(), tone.end());
  // Written before the limit exists, since the limit would stop this file as well.
  support::write_file(folder.file("big.wav"), file);
  AnsiString seen;
  answer_row(2);
  answer_file(folder.file("big.wav"));
  answer_chooser("PCM", any);
  answer_message(&seen);
  {
    const sound_test::CrashTrapWatch watch;
    // Holds only for this block, so the checks after it run with normal file sizes again.
    const support::FileSizeLimit limit(4096);
    EXPECT_NO_THROW(Form31->Panel5Click(Form31));
  }
  EXPECT_EQ(seen, sound::work_file_unwritable_text(std::strerror(EFBIG)));
  // Nothing left in the queue shows that the open went through the chooser and on to the refusal,
  // rather than ending at an earlier question.
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(current_bytes(), before);
  EXPECT_EQ(Unit31::datamlen, 100);
  EXPECT_EQ(Unit31::bitspersample, 8);
}
}  // namespace
