// The frame sequence window's operations on numbered frame files, and the folder they act on.
#include "formats/frame_sequence_ops.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <set>

#include "formats/frame_operations.h"
#include "formats/frame_sequence.h"
#include "platform/sysutils.h"

namespace formats {

// ---- the folder on disk

std::string DiskFrameFolder::name(long long k, bool parked) const {
  // In folder "/a/" with ".bmp", frame 7 is "/a/7.bmp" and its parking name "/a/7.bmp~".
  std::string n = frame_file_name(m_folder, k, m_ext);
  if (parked) n += '~';
  return n;
}

std::string DiskFrameFolder::found(long long k, bool parked) const {
  return platform::resolve_case(AnsiString(name(k, parked))).str();
}

bool DiskFrameFolder::exists(long long k, bool parked) const { return FileExists(AnsiString(found(k, parked))); }

bool DiskFrameFolder::copy(long long from, bool from_parked, long long to) {
  // The target is looked up on disk too, so that a copy onto frame 7 replaces an existing "7.BMP"
  // instead of laying "7.bmp" beside it.
  return CopyFile(AnsiString(found(from, from_parked)), AnsiString(found(to, false)), false);
}

bool DiskFrameFolder::rename(long long from, bool from_parked, long long to, bool to_parked) {
  // The source is the name as it lies on disk, the target the name as built, so a renamed file
  // takes on the letter case of m_ext.
  return RenameFile(AnsiString(found(from, from_parked)), AnsiString(name(to, to_parked)));
}

bool DiskFrameFolder::remove(long long k, bool parked) { return DeleteFile(AnsiString(found(k, parked))); }

std::vector<std::string> DiskFrameFolder::list() const {
  std::vector<std::string> out;
  for (const AnsiString& n : platform::folder_file_names(AnsiString(m_folder))) out.push_back(n.str());
  return out;
}

bool DiskFrameFolder::rename_listed(const std::string& listed, long long k, bool to_parked) {
  // The listed name is used as it stands, since a file such as "007.bmp" counts as frame 7 but
  // could not be reached through name().
  return RenameFile(AnsiString(m_folder + listed), AnsiString(name(k, to_parked)));
}

// ---- operations

namespace {

constexpr int kShiftCaption = 558, kDeleteCaption = 574, kMultiCaption = 598, kRepeatCaption = 602,
              kSpeedCaption = 606, kReverseCaption = 612, kMixCaption = 613;

void report(const SeqProgress& progress, int caption, long long pos, long long max) {
  if (!progress) return;
  // Positions are counted in long long and may pass the int range, as in a long repeat, so they
  // are clipped instead of wrapping round.
  const auto clip = [](long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
  progress(caption, clip(pos), clip(max));
}

// Two passes over the listing: first every frame that `target` moves goes to its new number's
// parking name, then every parking name comes back as a frame. A rename never replaces, so a
// frame never lands on one that has not moved yet.
template <class Target>
void renumber(FrameFolder& f, const Target& target, const SeqProgress& progress) {
  // The listing is taken once before the pass, so files renamed during it are not met again under
  // their new names.
  const std::vector<std::string> first = f.list();
  for (std::size_t i = 0; i < first.size(); ++i) {
    // The position starts again after each hundred files; it shows activity, not the share done.
    report(progress, kShiftCaption, static_cast<long long>(i % 100), 100);
    long long n = 0, to = 0;
    // After deleting 3..5, file 6.bmp becomes 3.bmp~ here and 3.bmp in the second pass.
    if (listed_frame_number(first[i], f.ext(), false, n) && target(n, to)) f.rename_listed(first[i], to, true);
  }
  // Listed afresh, because the parking names did not exist in the first listing. Any parking name
  // with this extension is brought back, and a file whose number is still taken stays parked, as
  // the rename then fails.
  const std::vector<std::string> second = f.list();
  for (std::size_t i = 0; i < second.size(); ++i) {
    report(progress, kShiftCaption, static_cast<long long>(i % 100), 100);
    long long n = 0;
    if (listed_frame_number(second[i], f.ext(), true, n)) f.rename_listed(second[i], n, false);
  }
  report(progress, kShiftCaption, 100, 100);
}

// Frames k and p trade places through their parking names; k == p stays.
void swap_frames(FrameFolder& f, long long k, long long p) {
  // Both frames are parked before either returns, because a rename never replaces a file. If one
  // is missing, its number is simply not refilled from it, so the gap changes places with the
  // other frame.
  if (f.exists(k, false)) f.rename(k, false, k, true);
  if (f.exists(p, false)) f.rename(p, false, p, true);
  if (f.exists(k, true)) f.rename(k, true, p, false);
  if (f.exists(p, true)) f.rename(p, true, k, false);
}

// The listed frame numbers of the folder.
template <class Visit>
void each_listed(const FrameFolder& f, const Visit& visit) {
  for (const std::string& name : f.list()) {
    long long n = 0;
    if (listed_frame_number(name, f.ext(), false, n)) visit(n);
  }
}

}  // namespace

bool listed_frame_number(std::string_view name, std::string_view ext, bool parked, long long& n) {
  // The number ends at the first dot while the extension starts at the last, so "7.old.bmp" also
  // counts as frame 7 of ".bmp". Unlike exists(), this comparison heeds letter case. n is written
  // only on success.
  const std::size_t first_dot = name.find('.');
  if (first_dot == std::string_view::npos) return false;
  const std::string_view name_ext = name.substr(name.rfind('.'));
  if (parked ? (name_ext.size() != ext.size() + 1 || name_ext.substr(0, ext.size()) != ext || name_ext.back() != '~')
             : name_ext != ext)
    return false;
  std::string_view digits = name.substr(0, first_dot);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return false;
  n = value;
  return true;
}

void delete_frames(FrameFolder& f, int a, int b, bool shift, const SeqProgress& progress) {
  // The counter is wider than int so that the loop also ends when b is the largest int. Missing
  // frames are passed over.
  for (long long k = a; k <= b; ++k) {
    report(progress, kDeleteCaption, k - a, static_cast<long long>(b) - a);
    if (f.exists(k, false)) f.remove(k, false);
  }
  if (!shift) return;
  const long long gap = static_cast<long long>(b) - a + 1;
  // Deleting 3..5 makes the gap 3, so frame 6 goes to 3 and 9 to 6; frames up to b are refused and
  // keep their names.
  renumber(f, [b, gap](long long n, long long& to) {
    to = n - gap;
    return n > b;
  }, progress);
}

void insert_interval(FrameFolder& f, int from, int n, const SeqProgress& progress) {
  // Inserting 2 at frame 4 sends 4 to 6 and 5 to 7. Parking lets 4 move although 6 may still be
  // occupied.
  renumber(f, [from, n](long long q, long long& to) {
    to = q + n;
    return q >= from;
  }, progress);
}

long long run_start(const FrameFolder& f, long long cur) {
  // This walk probes neighbours and halts at the first gap: with 1, 3, 4 and 5 present it goes
  // from 5 to 3, whereas first_listed would cross the gap to 1.
  if (!f.exists(cur, false)) return cur;
  while (cur > 1 && f.exists(cur - 1, false)) --cur;
  return cur;
}

long long run_end(const FrameFolder& f, long long cur) {
  if (!f.exists(cur, false)) return cur;
  while (cur < INT_MAX && f.exists(cur + 1, false)) ++cur;
  return cur;
}

long long first_listed(const FrameFolder& f, long long cur) {
  long long best = cur;
  each_listed(f, [&best](long long n) {
    // Names such as "0.bmp" or "-3.bmp" also parse as numbers; they lie below the first frame and
    // are left out.
    if (n >= 1 && n < best) best = n;
  });
  return best;
}

long long last_listed(const FrameFolder& f, long long cur) {
  long long best = cur;
  each_listed(f, [&best](long long n) { best = std::max(best, n); });
  return best;
}

void multi_freeze(FrameFolder& f, int a, int b, int n, const SeqProgress& progress) {
  if (n <= 1) return;
  long long key = a;
  for (long long k = a; k <= b; ++k) {
    report(progress, kMultiCaption, k - a, static_cast<long long>(b) - a);
    // For 1..7 and n = 3 the key frames are 1, 4 and 7: frames 2 and 3 become copies of 1, frames
    // 5 and 6 copies of 4. If a key frame is missing, the rest of its block stays as it was.
    if ((k - a) % n == 0) key = k;
    else if (f.exists(key, false)) f.copy(key, false, k);
  }
}

void reverse_frames(FrameFolder& f, int a, int b, const SeqProgress& progress) {
  if (b < a) return;
  // Only the first half is walked, as going further would swap the pairs back. For 1..5, h is 2
  // and the pairs are 1-5, 2-4 and 3-3; for 1..4, h is 1 and they are 1-4 and 2-3.
  const long long h = (static_cast<long long>(b) - a) / 2;
  for (long long k = a; k <= a + h; ++k) {
    report(progress, kReverseCaption, k - a, h);
    swap_frames(f, k, static_cast<long long>(a) + b - k);
  }
}

bool repeat_frames(FrameFolder& f, int a, int b, int n, const SeqAsk& ask, const SeqProgress& progress) {
  if (b < a || n <= 0) return true;
  // total includes the original range: three frames repeated twice make 9, of which the first
  // three are passed over below.
  const long long len = static_cast<long long>(b) - a + 1, total = (static_cast<long long>(n) + 1) * len;
  OverwriteAnswers answers;
  for (long long j = a; j <= a + total - 1; ++j) {
    report(progress, kRepeatCaption, j - a, total - 1);
    if (j <= b) continue;
    // With a = 4 and b = 6, frame 9 takes frame 4 + 5 % 3 = 6. A missing source leaves its target
    // alone and asks nothing.
    const long long s = a + (j - a) % len;
    if (!f.exists(s, false)) continue;
    if (f.exists(j, false)) {
      const Conflict c = answers.resolve([&] { return ask(std::to_string(j) + f.ext()); });
      if (c == Conflict::Skip) continue;
      // Copies written before the stop remain.
      if (c == Conflict::Stop) return false;
    }
    f.copy(s, false, j);
  }
  return true;
}

void random_mix(FrameFolder& f, int a, int b, const SeqRandom& random, const SeqProgress& progress) {
  if (b <= a) return;
  const int span = b - a;   // partners a .. b - 1
  for (int k = a; k <= b; ++k) {
    report(progress, kMixCaption, k - a, span);
    // Mended: with two frames the first has no partner but itself; its turn passes, so the
    // operation ends and the pair swaps once (on the second frame's turn).
    if (span == 1 && k == a) continue;
    // Draws until the partner differs from k. This ends because either the range a .. b - 1 holds
    // at least two numbers or k is b, which lies outside it.
    int p = a + random(span);
    while (p == k) p = a + random(span);
    swap_frames(f, k, p);
  }
}

// Works in three stages: the originals are parked, the m new frames are copied from the parked
// files, and then the parked files are deleted or, after a stop, put back. Copying from parked
// files keeps a rebuilt frame from becoming the source of a later one.
bool speed_change(FrameFolder& f, int a, int b, int m, const SeqAsk& ask, const SeqProgress& progress) {
  const long long len = static_cast<long long>(b) - a + 1;
  if (b < a || m <= 0 || m == len) return true;
  const long long last = static_cast<long long>(b) - a;
  // Notes which originals this run itself parked; after a stop these are the ones renamed back.
  std::set<long long> parked;
  for (long long k = a; k <= b; ++k) {
    report(progress, kSpeedCaption, k - a, last);
    if (f.exists(k, false) && f.rename(k, false, k, true)) parked.insert(k);
  }
  OverwriteAnswers answers;
  std::set<long long> written;   // rebuilt frames inside a..b
  bool stopped = false;
  for (long long j = a; j <= a + m - 1 && !stopped; ++j) {
    report(progress, kSpeedCaption, j - a, last + m - 1);
    // Multiplying before dividing spreads the sources evenly. For 1..4 and m = 2, frames 1 and 2
    // show the old 1 and 3; with m = 8 each old frame appears twice.
    const long long s = a + (j - a) * len / m;
    if (!f.exists(s, true)) continue;
    if (f.exists(j, false)) {
      const Conflict c = answers.resolve([&] { return ask(std::to_string(j) + f.ext()); });
      if (c == Conflict::Skip) continue;
      if (c == Conflict::Stop) {
        stopped = true;
        break;
      }
    }
    // Copies past b are not noted, so a stop leaves them in place.
    if (f.copy(s, true, j) && j <= b) written.insert(j);
  }
  for (long long k = a; k <= b; ++k) {
    report(progress, kSpeedCaption, k - a, last);
    // Mended: a stop puts every parked original back on its number instead of deleting it, so
    // frames not yet rebuilt are not lost.
    if (stopped && (parked.count(k) || written.count(k))) {
      // The rebuilt frame has to go first, since the rename back fails while its number is taken.
      if (written.count(k)) f.remove(k, false);
      if (parked.count(k)) {
        f.rename(k, true, k, false);
        continue;   // an original that could not go back stays parked rather than lost
      }
    }
    // After a full run the originals are dropped. When m is smaller than the range, its tail stays
    // empty: 1..4 rebuilt as 2 frames leaves no 3 or 4.
    if (f.exists(k, true)) f.remove(k, true);
  }
  return !stopped;
}

}  // namespace formats
