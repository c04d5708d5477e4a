// src/sound/ask.cpp: list menu and number questions, the progress strip, block copies.
#include "sound/ask.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "canvas/form1.h"
#include "platform/forms.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/scrolling.h"
#include "platform/streams.h"
#include "sound/form31.h"
#include "ui/form13.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/lg_menu.h"
#include "ui/unit9.h"

namespace sound {

// The sign of numer picks the text table: 7 reads the caption from Lg, -7 reads entry 7 from Lg2.
// Unit9::numer keeps the sign.
int ask_menu(int numer, std::int32_t& si, std::int32_t& sp, bool show) {
  Unit9::cursub = 0;
  Unit9::pushedlast = -1;
  Form9->Caption = numer > 0 ? Lg::Menu(0, -2, numer) : Lg2::Menu(0, -2, -numer);
  Unit9::numer = numer;
  Form9->MenuInit();
  Unit9::L.si = si;
  Unit9::L.sp = sp;
  Form9->MenuRepaint(Form9->Image1, Form9->Image2);
  // A cancelled dialog or a negative index returns before si and sp are written, so the caller's
  // remembered rows stay as they were.
  if (show && Form9->ShowModal() != mrOk) return -1;
  const int index = Unit9::GetIndex();
  if (index < 0) return -1;
  si = Unit9::L.si;
  sp = Unit9::L.sp;
  return index;
}

bool ask_number(int start, int title_id, int line1_id, int line2_id, const AnsiString& label, int& value) {
  if (!Unit1::Form1->InputNumber(start, ui::gr_text(title_id), ui::gr_text(line1_id), ui::gr_text(line2_id), label))
    return false;
  value = Form13->SpinEdit1->Value;
  return true;
}

bool ask_rate(int current, int& rate) {
  static const int kRates[] = {8000, 11025, 22050, 44100};
  // Row 4, the one after the four fixed rates, is the default. A current rate of 22050 moves it to
  // 2, while 48000 matches nothing and stays on 4.
  std::int32_t si = 0, sp = 4;
  for (int i = 0; i < 4; ++i)
    if (kRates[i] == current) sp = i;
  const int item = ask_menu(46, si, sp);
  if (item < 0) return false;
  if (item < 4) {
    rate = kRates[item];
    return true;
  }
  // A manual rate below 1 is still stored in rate before false is returned, so callers must go by
  // the result.
  return ask_number(current, 991, 992, 993, "f:", rate) && rate >= 1;
}

ProgressStrip::ProgressStrip() {
  Form31->progressBar1->Position = 0;
  if (!Unit31::offtoppb) {
    Form31->pb1->Visible = true;
    Form31->progressBar1Change(Form31);
  }
  Application->ProcessMessages();
}

ProgressStrip::~ProgressStrip() {
  if (!Unit31::offtoppb) Form31->pb1->Visible = false;
}

// Twentieths keep the calls cheap: with a total of 1000, done 100 to 149 all give 2 and only the
// first goes on. The start value of -1 lets a first call at 0 through. A change still passes the
// time limit in set_every.
void ProgressStrip::set(std::int64_t done, std::int64_t total) {
  if (total <= 0) return;
  const int twentieth = int(done * 20 / total);
  if (twentieth == m_twentieth) return;
  m_twentieth = twentieth;
  set_every(done, total);
}

void ProgressStrip::set_every(std::int64_t done, std::int64_t total) {
  if (total <= 0) return;
  // Drawing the strip and running messages cost more than a block of work: at most every
  // 50 ms, and at the end.
  const auto now = std::chrono::steady_clock::now();
  // Until something has been drawn m_last holds no real time, so m_drawn lets the first call pass.
  if (m_drawn && done < total && now - m_last < std::chrono::milliseconds(50)) return;
  m_drawn = true;
  m_last = now;
  try {
    // The bar runs to 1000: 1 of 3 gives 333, and a done beyond total is held at 1000. A failure
    // to draw is swallowed so that it cannot abort the work being shown.
    Form31->progressBar1->Position = int(std::clamp<std::int64_t>(done * 1000 / total, 0, 1000));
  } catch (...) {
  }
  // Other handlers can run from here, in the middle of the caller's operation.
  Application->ProcessMessages();
}

std::int64_t share_or_copy_blocks(TFileStream& in, TFileStream& out, std::int64_t count, ProgressStrip* strip) {
  const std::int64_t shared = out.ShareFromFile(in, count);
  if (strip && shared > 0) strip->set_every(shared, count);
  return shared + copy_blocks(in, out, count - shared, strip);
}

std::int64_t copy_blocks(TStream& in, TStream& out, std::int64_t count, ProgressStrip* strip) {
  // File to file within the system, in steps between which the strip moves.
  auto* in_file = dynamic_cast<TFileStream*>(&in);
  auto* out_file = dynamic_cast<TFileStream*>(&out);
  // Both ends must be file streams; any other pair goes through the buffer below.
  if (in_file && out_file) {
    constexpr std::int64_t kStep = std::int64_t{16} << 20;
    std::int64_t done = 0;
    while (done < count) {
      const std::int64_t want = std::min(kStep, count - done);
      const std::int64_t got = out_file->CopyFromFile(*in_file, want);
      done += got;
      if (strip) strip->set_every(done, count);
      // A short step means the source has ended. The caller learns of it by a result smaller than
      // count.
      if (got < want) break;
    }
    return done;
  }
  constexpr int kBlock = 102400;
  std::vector<std::uint8_t> buf(kBlock);
  std::int64_t done = 0;
  while (done < count) {
    const int want = int(std::min<std::int64_t>(kBlock, count - done));
    const int got = in.Read(buf.data(), want);
    if (got <= 0) break;
    out.WriteBuffer(buf.data(), got);
    done += got;
    if (strip) strip->set_every(done, count);
    if (got < want) break;
  }
  return done;
}

}  // namespace sound
