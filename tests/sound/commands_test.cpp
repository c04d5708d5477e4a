// The Commands menu: format conversion, the length commands, Crop, Sound<->Clipboard and the
// selection commands, each undone by one undo where it changes the sound.
#include <filesystem>

#include "canvas/form1.h"
#include "sound/editing/length_kernels.h"
#include "sound_fixture.h"
#include "ui/lg_helpers.h"

namespace {
using sound_test::SoundWindow;
using Bytes = std::vector<std::uint8_t>;

// Values run from 20 to 219 and start again every 200 bytes, so byte 200 is 20 once more.
// Neighbouring bytes always differ, which makes a shift by one frame visible.
Bytes ramp8(int n) {
  Bytes b(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) b[std::size_t(i)] = std::uint8_t(i % 200 + 20);
  return b;
}

// Low byte first, in two's complement: -3 becomes FD FF. For stereo the values alternate left,
// right.
Bytes s16(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) {
    b.push_back(std::uint8_t(v & 0xFF));
    b.push_back(std::uint8_t((v >> 8) & 0xFF));
  }
  return b;
}

// The converted bytes, appended to out as they come.
auto append_to(Bytes& out) {
  // The lambda holds out by reference, so out must outlive the conversion it is handed to.
  return [&out](const std::uint8_t* bytes, std::size_t n) { out.insert(out.end(), bytes, bytes + n); };
}

// A stream is converted a block of frames at a time, a buffer frame by frame: the same bytes,
// across the blocks' edges, at ratios up and down, to mono and between sizes.
TEST(ConvertKernel, StreamInBlocksGivesTheBytesOfTheBufferFrameByFrame) {
  struct Row { int old_rate, new_rate, old_chans, new_chans, old_bits, new_bits; sound::StereoToMono mono; };
  using M = sound::StereoToMono;
  // The rate pair 44100 to 5 moves 8820 old frames for each new one, so successive reads lie far
  // apart in the stream.
  const Row rows[] = {{44100, 22050, 2, 2, 16, 16, M::First}, {44100, 48000, 2, 1, 16, 16, M::Mix},
                      {8000, 44100, 1, 2, 8, 16, M::First},   {44100, 8000, 2, 1, 16, 8, M::Second},
                      {44100, 5, 2, 2, 16, 16, M::First},     {7, 3, 1, 1, 8, 8, M::First}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.old_rate << " -> " << r.new_rate);
    sound::ConvertParams p;
    p.old_rate = r.old_rate;
    p.new_rate = r.new_rate;
    p.old_chans = r.old_chans;
    p.new_chans = r.new_chans;
    p.old_bits = r.old_bits;
    p.new_bits = r.new_bits;
    p.to_mono = r.mono;
    const int frame = r.old_chans * r.old_bits / 8;
    // Where a frame is a single byte, the extra byte is a whole frame and is counted as one:
    // 200002 frames.
    Bytes in(std::size_t(200001) * std::size_t(frame) + 1);   // a part frame at the end
    std::uint32_t x = 7;
    // The top byte of the generator's state is taken because its low bits repeat after short
    // periods.
    for (auto& b : in) b = std::uint8_t((x = x * 1103515245u + 12345u) >> 24);
    // The integer division drops the part frame: 800005 bytes of stereo 16 bit are 200001 frames.
    const std::int64_t frames = sound::converted_frames(std::int64_t(in.size()) / frame, r.old_rate, r.new_rate);
    Bytes from_buffer, from_stream;
    const sound::BufferSamples buf(in.data(), std::int64_t(in.size()), r.old_chans, r.old_bits / 8);
    sound::convert_format(buf, frames, p, append_to(from_buffer), {});
    TMemoryStream m;
    m.WriteBuffer(in.data(), int(in.size()));
    const sound::StreamSamples stream(m, r.old_chans, r.old_bits / 8);
    sound::convert_format(stream, frames, p, append_to(from_stream), {});
    // Checked on its own, since two empty outputs would also be equal to each other.
    EXPECT_EQ(from_buffer.size(), std::size_t(frames) * std::size_t(r.new_chans * r.new_bits / 8));
    EXPECT_EQ(from_stream, from_buffer);
  }
}

class SoundCommands : public SoundWindow {};

TEST_F(SoundCommands, ConvertFormatResamplesToTheNewRateAndUndoes) {
  struct Row { int from, to, rate_row, want; };
  // 1000 frames from 8000 to 44100 Hz come to 5512.5, and the half frame is dropped.
  const Row rows[] = {{44100, 22050, 2, 500}, {8000, 44100, 3, 5512}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.to);
    make_sound(ramp8(1000), 1, 8, r.from);
    // Answers are queued before the click, in the order the command asks: the command's row, the
    // rate, then the format. Mono 8 bit to mono 8 bit brings no further question about amplitude
    // or channels.
    answer_row(9);
    answer_row(r.rate_row);
    answer_row(0);   // Mono 8 bit
    Form31->commands1Click(Form31);
    EXPECT_EQ(Unit31::datamlen, r.want);
    EXPECT_EQ(Unit31::discrfreq, r.to);
    EXPECT_EQ(current_bytes().size(), std::size_t(r.want));
    Form31->DoUndo();
    EXPECT_EQ(current_bytes(), ramp8(1000));
    EXPECT_EQ(Unit31::discrfreq, r.from);
  }
}

TEST_F(SoundCommands, SixteenToEightBitsNormalisedOrNotAndChannelMix) {
  make_sound(s16({32767, -32768, 1000, -3}), 2, 16, 8000);
  answer_row(9);
  answer_row(0);   // 8000 Hz
  answer_row(1);   // Stereo 8 bit
  answer_row(1);   // Normalize amplitude
  Form31->commands1Click(Form31);
  // Normalizing divides by 256 towards zero: 1000 gives 3, and -3 gives 0, where rounding down
  // would give -1 and the byte 127.
  EXPECT_EQ(current_bytes(), (Bytes{255, 0, 128 + 3, 128 + 0}));
  make_sound(s16({32767, -32768, 1000, -3}), 2, 16, 8000);
  answer_row(9);
  answer_row(0);
  answer_row(1);
  answer_row(0);   // Do nothing
  Form31->commands1Click(Form31);
  EXPECT_EQ(current_bytes()[2], 255);   // 1000 clamped to 127
  make_sound(s16({-3, 0}), 2, 16, 8000);
  answer_row(9);
  answer_row(0);
  answer_row(2);   // Mono 16 bit
  answer_row(2);   // Channel mix
  Form31->commands1Click(Form31);
  // The mix of -3 and 0 is -1.5, cut towards zero to -1.
  EXPECT_EQ(current_bytes(), s16({-1}));
}

TEST_F(SoundCommands, TransposeAndLengthCommands) {
  // item is the row in the Commands list, how the row of its second question or -1 where it asks
  // none, value the number typed and want the frames that result.
  struct Row { int item, how, value; std::int64_t want; };
  // Row 12 divides the length by 2 to the power value / 1200: 600 gives 100 / 1.414, cut to 70.
  // With how at 1 the value is in milliseconds: 50 ms at 8000 Hz are 400 frames.
  const Row rows[] = {{12, -1, 1200, 50}, {12, -1, 600, 70}, {12, -1, 0, 100}, {10, 0, 150, 150}, {11, 0, 200, 200},
                      {11, 1, 50, 400}, {10, 0, 40, 40}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.item << " " << r.value);
    make_sound(ramp8(100), 1, 8, 8000);
    answer_row(r.item);
    if (r.how >= 0) answer_row(r.how);
    answer_number(r.value);
    Form31->commands1Click(Form31);
    EXPECT_EQ(Unit31::datamlen, r.want);
    EXPECT_EQ(current_bytes().size(), std::size_t(r.want));
    // Row 10 keeps the samples where they are: a longer sound is filled with 128, the 8-bit
    // silence, and a shorter one just loses its end.
    if (r.item == 10) {
      const Bytes b = current_bytes(), ramp = ramp8(100);
      for (std::int64_t i = 0; i < r.want; ++i) EXPECT_EQ(b[std::size_t(i)], i < 100 ? ramp[std::size_t(i)] : 128);
    }
    Form31->DoUndo();
    EXPECT_EQ(current_bytes(), ramp8(100));
  }
  make_sound(ramp8(100), 1, 8, 8000);
  Form31->WriteUndo();
  // With the earlier undo file gone, one found after the command could only have been written by
  // the command itself.
  std::filesystem::remove(folder.file("undodata.tmp"));
  answer_row(10);
  answer_row(0);
  answer_number(0);   // a length below one frame is refused
  Form31->commands1Click(Form31);
  EXPECT_EQ(Unit31::datamlen, 100);
  EXPECT_FALSE(std::filesystem::exists(folder.file("undodata.tmp")));
}

TEST(LengthKernels, ResamplingDoublesAndHalvesInPlace) {
  Bytes b(8, 128);
  for (int i = 0; i < 4; ++i) b[std::size_t(i)] = std::uint8_t(128 + 10 * i);
  sound::BufferSamples s(b.data(), 8, 1, 1);
  // New frame n reads the old sound at n / 2. Frame 7 lies at 3.5, halfway between 158 and the
  // silence of 128 after it, hence 143. Working forwards in place would put 133 over old frame 1
  // before new frame 2 had read it.
  sound::resample_in_place(s, 4, 8, {});   // transpose by -1200: twice the frames
  EXPECT_EQ(b, (Bytes{128, 133, 138, 143, 148, 153, 158, 143}));
  sound::resample_in_place(s, 8, 4, {});
  // Only the first four frames are compared; what stays in the buffer behind the new length is not
  // part of the result.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{128, 138, 148, 158}));
  EXPECT_EQ(sound::converted_frames(1000, 8000, 44100), 5512);
}

// 8000 to 11025 Hz: frame n reads the old sound at 8000 / 11025 x n taken in doubles. Where that
// product and the exact fraction 320n / 441 interpolate to different integers, the product wins.
TEST(LengthKernels, ConvertedFramesReadAtTheRateQuotientTimesN) {
  constexpr int kFrames = 3307;
  Bytes b;
  std::uint32_t seed = 12345;
  for (int i = 0; i < kFrames; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Samples lie between -30000 and 30000, and large steps between neighbours make a tiny
    // difference in position more likely to change the interpolated integer.
    const int v = int((seed >> 8) % 60001) - 30000;
    b.push_back(std::uint8_t(v & 0xFF));
    b.push_back(std::uint8_t((v >> 8) & 0xFF));
  }
  const sound::BufferSamples src(b.data(), std::int64_t(b.size()), 1, 2);
  sound::ConvertParams p;
  p.old_rate = 8000;
  p.new_rate = 11025;
  p.old_bits = p.new_bits = 16;
  const std::int64_t m = sound::converted_frames(kFrames, 8000, 11025);
  Bytes out;
  sound::convert_format(src, m, p, append_to(out), {});
  ASSERT_EQ(out.size(), std::size_t(2 * m));
  int differing = 0;
  for (std::int64_t n = 0; n < m; ++n) {
    const int got = int(std::int16_t(std::uint16_t(out[std::size_t(2 * n)] | out[std::size_t(2 * n + 1)] << 8)));
    // Here n * 8000 is exact in integers and only the division rounds, while the product below
    // rounds twice, in the quotient and in the multiplication. At n = 441 the true position is
    // frame 320 exactly; a product slightly below it would interpolate from frame 319 instead.
    const int exact = sound::clip_at(src, 1, (long double)(n * 8000) / 11025);
    differing += got != exact;
    ASSERT_EQ(got, sound::clip_at(src, 1, 8000.0 / 11025.0 * double(n))) << n;
  }
  EXPECT_GT(differing, 0);   // the two positions do part somewhere in this sound
}

// Every converted sample, 8 and 16 bits, mono and stereo, at ratios up, down and whole, from a
// buffer and from a stream: the interpolation at the position in doubles, floored as clip_at
// floors it (negative values too).
TEST(LengthKernels, EverySampleIsTheInterpolationAtThePositionInDoubles) {
  struct Row { int old_rate, new_rate, chans, bits; };
  const Row rows[] = {{44100, 48000, 2, 16}, {22050, 44100, 1, 8}, {44100, 22050, 2, 16}, {48000, 44100, 2, 8}, {8000, 22050, 1, 16}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.old_rate << " -> " << r.new_rate << ", " << r.bits << " bits");
    const int bytes = r.bits / 8;
    Bytes in(std::size_t(70001) * std::size_t(r.chans * bytes));
    std::uint32_t x = 99;
    for (auto& b : in) b = std::uint8_t((x = x * 1103515245u + 12345u) >> 24);
    const sound::BufferSamples buf(in.data(), std::int64_t(in.size()), r.chans, bytes);
    sound::ConvertParams p;
    p.old_rate = r.old_rate;
    p.new_rate = r.new_rate;
    p.old_chans = p.new_chans = r.chans;
    p.old_bits = p.new_bits = r.bits;
    const std::int64_t m = sound::converted_frames(70001, r.old_rate, r.new_rate);
    Bytes from_buffer, from_stream;
    sound::convert_format(buf, m, p, append_to(from_buffer), {});
    TMemoryStream ms;
    ms.WriteBuffer(in.data(), int(in.size()));
    sound::convert_format(sound::StreamSamples(ms, r.chans, bytes), m, p, append_to(from_stream), {});
    // An assertion that stops the test, because the loop below reads every one of these m frames.
    ASSERT_EQ(from_buffer.size(), std::size_t(m) * std::size_t(r.chans * bytes));
    ASSERT_EQ(from_stream, from_buffer);
    const sound::BufferSamples out(from_buffer.data(), std::int64_t(from_buffer.size()), r.chans, bytes);
    // The quotient is formed first and then multiplied by n. Multiplying first and dividing
    // afterwards can round to another double, and so to another sample.
    const double quotient = double(r.old_rate) / double(r.new_rate);
    for (std::int64_t n = 0; n < m; ++n)
      for (int ch = 1; ch <= r.chans; ++ch) ASSERT_EQ(out.get(ch, n), sound::clip_at(buf, ch, quotient * double(n))) << n;
  }
}

TEST_F(SoundCommands, CropKeepsTheSelectionAndTheClipboard) {
  make_sound(ramp8(300), 1, 8, 8000);
  Unit31::selstart = 0;
  Unit31::selfinish = 2;
  Form31->copysnd1Click(Form31);
  const std::string clip = work_file("waveclip.tmp");
  // The selection is set backwards on purpose. Its ends are inclusive, so 100 to 199 keeps 100
  // frames, and the cursor moves with them from 150 to 50.
  Unit31::selstart = 199;
  Unit31::selfinish = 100;
  Unit31::wassel = true;
  Unit31::curpos = 150;
  answer_row(7);
  Form31->commands1Click(Form31);
  EXPECT_EQ(Unit31::datamlen, 100);
  EXPECT_EQ(Unit31::selstart, 0);
  EXPECT_EQ(Unit31::selfinish, 99);
  EXPECT_EQ(Unit31::curpos, 50);
  const Bytes ramp = ramp8(300);
  EXPECT_EQ(current_bytes(), Bytes(ramp.begin() + 100, ramp.begin() + 200));
  // Crop must leave the clipboard's file and its length as the copy of frames 0 to 2 made them.
  EXPECT_EQ(work_file("waveclip.tmp"), clip);
  EXPECT_EQ(Unit31::waveclip.mlength, 3);
  Form31->DoUndo();
  EXPECT_EQ(current_bytes(), ramp8(300));
}

TEST_F(SoundCommands, CroppingTheRightChannelLeavesAMonoSound) {
  Bytes st;
  for (int i = 0; i < 10; ++i) {
    st.push_back(std::uint8_t(i));
    st.push_back(std::uint8_t(100 + i));
  }
  make_sound(st, 2, 8, 8000);
  Unit31::selstart = 2;
  Unit31::selfinish = 4;
  // Channel 2 is the second byte of each frame, so frames 2 to 4 give 102, 103 and 104. In the
  // mono result selchan goes back to 0.
  Unit31::selchan = 2;
  answer_row(7);
  Form31->commands1Click(Form31);
  EXPECT_EQ(Unit31::numchan, 1);
  EXPECT_EQ(current_bytes(), (Bytes{102, 103, 104}));
  EXPECT_EQ(Unit31::selchan, 0);
}

TEST_F(SoundCommands, SoundAndClipboardExchangeTwiceIsTheIdentity) {
  make_sound(ramp8(50), 1, 8, 8000);
  Unit31::selstart = 0;
  Unit31::selfinish = 9;
  Form31->copysnd1Click(Form31);
  // 30 bytes in stereo are 15 frames, so the sound differs from the 10 mono frames on the
  // clipboard in length, channels and rate, and each must change places.
  make_sound(ramp8(30), 2, 8, 22050);
  Unit31::curpos = 7;
  answer_row(8);
  Form31->commands1Click(Form31);
  EXPECT_EQ(Unit31::datamlen, 10);
  EXPECT_EQ(Unit31::discrfreq, 8000);
  EXPECT_EQ(Unit31::waveclip.numchan, 2);
  EXPECT_EQ(Unit31::curpos, 0);
  answer_row(8);
  Form31->commands1Click(Form31);
  EXPECT_EQ(current_bytes(), ramp8(30));
  EXPECT_EQ(Unit31::discrfreq, 22050);
  EXPECT_EQ(Unit31::numchan, 2);
  EXPECT_EQ(Unit31::waveclip.mlength, 10);
  EXPECT_EQ(work_file("waveclip.tmp").size(), 10u);
}

TEST_F(SoundCommands, SelectionCommands) {
  make_sound(ramp8(100), 1, 8, 8000);
  answer_row(2);
  // The action fills the dialog's fields before it closes with OK. Start and end are given in the
  // wrong order, and the command has to swap them.
  platform::queue_modal_answer({mrOk, [] { Form13->SpinEdit1->Value = 50; Form13->SpinEdit2->Value = 10; }, {}, 0});
  Form31->commands1Click(Form31);
  EXPECT_EQ(Unit31::selstart, 10);
  EXPECT_EQ(Unit31::selfinish, 50);
  EXPECT_TRUE(Unit31::wassel);
  answer_row(5);   // move the end
  Form31->commands1Click(Form31);
  EXPECT_EQ(Unit31::curpos, 50);
  EXPECT_EQ(Form31->Panel14->Color, Lg::flagon);
  EXPECT_FALSE(Unit31::wassel);
  // The panel's colour marks selection mode, which the command before switched on; it is reset by
  // hand so that the next ones start outside it.
  Form31->Panel14->Color = clWhite;
  Unit31::wassel = true;
  AnsiString seen;
  answer_row(3);
  answer_message(&seen);
  Form31->commands1Click(Form31);
  EXPECT_EQ(seen, ui::gr_text(1022));
  answer_row(1);
  Form31->commands1Click(Form31);
  EXPECT_EQ(Unit31::selfinish, 99);
  answer_row(6);
  answer_number(3);
  Form31->commands1Click(Form31);
  EXPECT_EQ(Unit31::dividesel, 3);
  Unit31::curpos = 4;
  answer_row(0);
  answer_number(120);
  Form31->commands1Click(Form31);
  // The number typed is a signed sample value, stored in 8 bits with 128 added: 120 becomes 248.
  EXPECT_EQ(current_bytes()[4], 128 + 120);
  // A command that asked fewer questions than expected would leave an answer in the queue.
  EXPECT_EQ(answers.remaining(), 0);
}
}  // namespace
