// libFuzzer target: the bookmark file "oxa.ini" made into the bookmarks page. Whatever the file
// holds, the page's links open only pages, and no text of the file adds markup.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_program.h"
#include "lsan_fonts.h"
#include "net/form28.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_program::start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_program::put_file("oxa.ini", data, size);
  Form28->ConvertToHtm();
  const std::string page = fuzz_program::file_text("oxasites.htm");
  for (std::size_t at = page.find("href=\""); at != std::string::npos; at = page.find("href=\"", at + 1)) {
    std::string scheme = page.substr(at + 6, 8);
    for (char& ch : scheme) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    fuzz_program::check(scheme.starts_with("\"") || scheme.starts_with("http://") || scheme.starts_with("https://") ||
                        scheme.starts_with("ftp://") || scheme.starts_with("file:"));
  }
  // Every tag of the page is one the page itself writes.
  for (std::size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    const std::string tag = page.substr(at, 6);
    fuzz_program::check(tag.starts_with("<!") || tag.starts_with("<html") || tag.starts_with("</") ||
                        tag.starts_with("<meta") || tag.starts_with("<style") || tag.starts_with("<body") ||
                        tag.starts_with("<span") || tag.starts_with("<br/>") || tag.starts_with("<a "));
  }
  return 0;
}
