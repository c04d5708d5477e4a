// Frame files on disk, looked up without regard to letter case.
#include "formats/frame_files.h"

#include "formats/frame_sequence.h"
#include "platform/sysutils.h"

namespace formats {

// The result depends on the files present at the time of the call, so a name kept across a rename
// may be stale.
AnsiString frame_name(const AnsiString& folder, long long n, const AnsiString& ext) {
  return platform::resolve_case(AnsiString(frame_file_name(folder.str(), n, ext.str())));
}

bool frame_exists(const AnsiString& folder, long long n, const AnsiString& ext) {
  return FileExists(frame_name(folder, n, ext));
}

int frame_count(const AnsiString& folder, const AnsiString& ext) {
  // The same case-blind lookup as in frame_exists, so that a total agrees with a loop that tests
  // frame by frame.
  return count_frames(folder.str(), ext.str(),
                      [](const std::string& name) { return FileExists(platform::resolve_case(AnsiString(name))); });
}

}  // namespace formats
