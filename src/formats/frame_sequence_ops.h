// src/formats/frame_sequence_ops.h: the frame sequence window's operations on the frame files of
// one folder (frame k is folder + k + ext, its parking name the same with "~"): delete and close
// the gap, jumps to the ends of the run, and the rearranging operations (multiple freeze frame,
// reverse, repeat, random mix, speed change, insert an empty interval). They move, copy and
// delete whole files by number and never look at pictures. No windows: questions, progress and
// randomness come in as callbacks; the files through FrameFolder.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// The files of one sequence. Failures are answers (false), never exceptions.
class FrameFolder {
public:
  virtual ~FrameFolder() = default;
  virtual bool exists(long long k, bool parked) const = 0;
  // Copies frame from (parked or not) over frame to, replacing it.
  virtual bool copy(long long from, bool from_parked, long long to) = 0;
  // Never replaces: fails when the target exists.
  virtual bool rename(long long from, bool from_parked, long long to, bool to_parked) = 0;
  virtual bool remove(long long k, bool parked) = 0;
  // The names (no folder) of the folder's files, sorted as a file list shows them.
  virtual std::vector<std::string> list() const = 0;
  // Renames a listed file (name without folder) to frame k or its parking name; never replaces.
  virtual bool rename_listed(const std::string& name, long long k, bool to_parked) = 0;
  virtual const std::string& ext() const = 0;
};

// The folder on disk, through the platform's file service. folder ends with '/'; frames are
// looked up without regard to letter case; names built for new files use ext as given.
class DiskFrameFolder : public FrameFolder {
public:
  DiskFrameFolder(std::string folder, std::string ext) : m_folder(std::move(folder)), m_ext(std::move(ext)) {}
  bool exists(long long k, bool parked) const override;
  bool copy(long long from, bool from_parked, long long to) override;
  bool rename(long long from, bool from_parked, long long to, bool to_parked) override;
  bool remove(long long k, bool parked) override;
  std::vector<std::string> list() const override;
  bool rename_listed(const std::string& name, long long k, bool to_parked) override;
  const std::string& ext() const override { return m_ext; }
  std::string name(long long k, bool parked) const;   // the name as built, with folder

private:
  std::string found(long long k, bool parked) const;   // the name as it lies on disk
  std::string m_folder, m_ext;
};

// Progress of an operation: caption text id, position, maximum. Called between whole steps.
using SeqProgress = std::function<void(int caption_id, int pos, int max)>;
// The overwrite question (list menu 23) for a frame's name (number + ext): the item chosen.
using SeqAsk = std::function<int(const std::string& name)>;
// Uniform integer 0 .. n - 1.
using SeqRandom = std::function<int(int n)>;

// The frame number a listed name stands for when its extension is exactly ext (parked: ext +
// "~") and the text before its first '.' is a decimal number; false otherwise.
bool listed_frame_number(std::string_view name, std::string_view ext, bool parked, long long& n);

// Deletes frames a..b (progress: caption 574); with shift, every listed frame numbered above b
// moves down by b - a + 1 in two passes through parking names (caption 558).
void delete_frames(FrameFolder& f, int a, int b, bool shift, const SeqProgress& progress);

// Every listed frame numbered from `from` on moves up by n, in two passes through parking names
// (caption 558), leaving from .. from + n - 1 empty.
void insert_interval(FrameFolder& f, int from, int n, const SeqProgress& progress);

// Go to: from cur down (or up) over present frames to the last one before a gap; cur itself when
// it is missing. The smallest listed number of 1 or more when below cur, the largest listed one
// when above cur; cur otherwise.
long long run_start(const FrameFolder& f, long long cur);
long long run_end(const FrameFolder& f, long long cur);
long long first_listed(const FrameFolder& f, long long cur);
long long last_listed(const FrameFolder& f, long long cur);

// Blocks of n frames of a..b each show their first frame (copied, no question). n > 1.
void multi_freeze(FrameFolder& f, int a, int b, int n, const SeqProgress& progress);

// Frames a..b in reverse order (swaps through parking names; a gap moves to its mirrored place).
void reverse_frames(FrameFolder& f, int a, int b, const SeqProgress& progress);

// After a..b the range follows n more times (frames b + 1 ..), asking before each existing file.
// False when the question was answered with stop.
bool repeat_frames(FrameFolder& f, int a, int b, int n, const SeqAsk& ask, const SeqProgress& progress);

// Each frame of a..b swaps with a random partner of a .. b - 1 other than itself; a frame without
// such a partner keeps its turn unused (so two frames swap once). The files of the range hold
// the same pictures afterwards, in some order.
void random_mix(FrameFolder& f, int a, int b, const SeqRandom& random, const SeqProgress& progress);

// a..b rebuilt as m frames a .. a + m - 1, frame j showing the old a + (j - a) * L div m. Writing
// past b asks before each existing file. On stop every original frame of a..b is put back (the
// rebuilt ones there removed); files written past b on the user's answers stay. False on stop.
bool speed_change(FrameFolder& f, int a, int b, int m, const SeqAsk& ask, const SeqProgress& progress);

}  // namespace formats
