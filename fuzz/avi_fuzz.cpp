// libFuzzer target: damaged video files through the frame reader and the stream copy. Nothing may
// crash or allocate without bound; a frame that comes out has the size the reader announced.
// Seeds: fuzz/avi_seeds.sh DIR (videos FFmpeg writes and, through MV_AVI_SEEDS=DIR, our own).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "formats/video/avi_writer.h"
#include "formats/video/video_reader.h"

namespace {
std::string temp_name(const char* suffix) {
  return std::string("/tmp/mv-avi-fuzz-") + std::to_string(getpid()) + suffix;
}

void write_own_seeds(const std::string& dir) {
  using namespace formats::avi;
  VideoFormat vf;
  vf.width = 8;
  vf.height = 6;
  vf.image_size = 8 * 6 * 3;
  AudioFormat af;
  af.rate = 8000;
  AviWriter w;
  if (w.open(dir + "/own_av.avi", vf, &af)) {
    std::vector<std::uint8_t> frame(vf.image_size, 0x40), pcm(200, 0);
    for (int k = 0; k < 3; ++k) {
      w.write_video(frame);
      w.write_audio(pcm);
    }
    w.close();
  }
  vf.bit_count = 8;
  vf.colour_table.assign(1024, 0x80);
  vf.image_size = 8 * 6;
  if (w.open(dir + "/own_pal8_odml.avi", vf, nullptr, 4096)) {
    std::vector<std::uint8_t> frame(vf.image_size, 3);
    for (int k = 0; k < 200; ++k) w.write_video(frame);
    w.close();
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* dir = std::getenv("MV_AVI_SEEDS")) write_own_seeds(dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string in = temp_name(".avi");
  static const std::string out = temp_name(".wav");
  if (std::FILE* f = std::fopen(in.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  formats::avi::VideoReader rd;
  if (rd.open(in) == 0) {
    for (std::int64_t pos : {rd.start(), rd.start() + rd.length() - 1, rd.start() + 1, rd.start()}) {
      const auto img = rd.frame(pos);
      if (img && img->pixels.size() != std::size_t(img->width) * std::size_t(img->height)) __builtin_trap();
    }
  }
  formats::avi::StreamResult a = formats::avi::get_stream(in, formats::avi::fourcc("auds"));
  if (a.stream) {
    const formats::avi::MediaStream* one[] = {a.stream.get()};
    formats::avi::save_streams(out, one);
    std::remove(out.c_str());
  }
  std::remove(in.c_str());
  return 0;
}
