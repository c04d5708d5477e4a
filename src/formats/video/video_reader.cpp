/*
 * Decodes AVI frames by position and copies streams of AVI and WAV files into new files without
 * re-encoding, using FFmpeg functions bound at run time. VideoReader keeps a demuxer and decoder
 * open between calls and tracks where the decoder stands, so that reading forward avoids seeks.
 * get_stream keeps just a path, an index and codec parameters; save_streams opens the source again
 * for the packets. All of them enter files through open_input, and its failures become AVIERR
 * codes in code_of_av_error.
 */
#include "formats/video/video_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "formats/codecs/image.h"
#include "formats/video/avi_codes.h"
#include "platform/base/file_read.h"
#include "platform/base/file_replace.h"
#include "platform/base/late_table.h"
#include "formats/codecs/wave_codecs.h"

namespace formats::avi {

// ---- the libraries, loaded from modules/ffmpeg.so on first use: they pull some eighty shared
// libraries in, which cost every start of the program its time when linked into it.

namespace {
// The single list of FFmpeg functions in use: it is expanded once to declare the members of Av and
// once to bind them, so a call through av needs its name here first.
#define FFMPEG_FUNCTIONS(X) X(av_codec_get_tag) X(av_dict_free) X(av_dict_set) X(av_find_best_stream) \
  X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_get_bits_per_sample) \
  X(av_interleaved_write_frame) X(av_log_set_level) X(av_packet_alloc) X(av_packet_free) \
  X(av_packet_rescale_ts) X(av_packet_unref) X(av_read_frame) X(av_rescale_q) X(av_seek_frame) \
  X(av_write_trailer) X(avcodec_alloc_context3) X(avcodec_flush_buffers) X(avcodec_free_context) \
  X(avcodec_open2) X(avcodec_parameters_alloc) X(avcodec_parameters_copy) X(avcodec_parameters_free) \
  X(avcodec_parameters_to_context) X(avcodec_receive_frame) X(avcodec_send_packet) \
  X(avformat_alloc_output_context2) X(avformat_close_input) X(avformat_find_stream_info) \
  X(avformat_free_context) X(avformat_new_stream) X(avformat_open_input) X(avformat_write_header) \
  X(avio_closep) X(avio_open) X(sws_freeContext) X(sws_getCachedContext) X(sws_scale)
struct Av {
  FFMPEG_FUNCTIONS(LATE_FUNCTION)
};
bool bind_av(void* module, Av& api, std::string& error) {
  bool ok = true;
  FFMPEG_FUNCTIONS(LATE_BIND)
  // Failures reach the user through our codes; the library's own chatter stays off stderr.
  if (ok) api.av_log_set_level(AV_LOG_FATAL);
  return ok;
}
// Built on the first call and then shared by all readers and stream copies in the process.
platform::LateTable<Av>& av_table() {
  static platform::LateTable<Av> table("ffmpeg", bind_av);
  return table;
}
// Without the libraries no video opens or copies, as when the decoder is missing.
constexpr std::int32_t kNoLibrary = kNoCompressor;
}  // namespace

void use_ffmpeg_module_for_test(const std::string& module) { av_table().use_module_for_test(module); }

// ---- codes

std::string code_name(std::int32_t code) {
  // The order is that of the codes, without gaps: 0x80044067 - 0x80044065 = 2 gives AVIERR_MEMORY.
  // Inserting or dropping a name would shift all that follow.
  static const char* const names[] = {"AVIERR_UNSUPPORTED", "AVIERR_BADFORMAT", "AVIERR_MEMORY", "AVIERR_INTERNAL",
                                      "AVIERR_BADFLAGS",    "AVIERR_BADPARAM",  "AVIERR_BADSIZE", "AVIERR_BADHANDLE",
                                      "AVIERR_FILEREAD",    "AVIERR_FILEWRITE", "AVIERR_FILEOPEN", "AVIERR_COMPRESSOR",
                                      "AVIERR_NOCOMPRESSOR", "AVIERR_READONLY", "AVIERR_NODATA"};
  const std::uint32_t u = std::uint32_t(code);
  if (u >= 0x80044065u && u <= 0x80044073u) return names[u - 0x80044065u];
  if (u == 0x80040154u) return "AVIERR_BADFILE";
  return "";
}

// Results of 0 and above are success, as FFmpeg returns counts and indexes that way. An error with
// no counterpart here passes through as FFmpeg's own negative number.
std::int32_t code_of_av_error(int e) {
  if (e >= 0) return 0;
  if (e == AVERROR(ENOENT) || e == AVERROR(EACCES) || e == AVERROR(EISDIR) || e == AVERROR(EPERM) ||
      e == AVERROR(ENOTDIR) || e == AVERROR_PROTOCOL_NOT_FOUND)
    return kFileOpen;
  if (e == AVERROR(ENOMEM)) return kMemory;
  if (e == AVERROR(EIO) || e == AVERROR_EOF) return kFileRead;
  if (e == AVERROR_INVALIDDATA) return kBadFormat;
  if (e == AVERROR_DEMUXER_NOT_FOUND) return kBadFile;
  if (e == AVERROR_DECODER_NOT_FOUND) return kNoCompressor;
  return std::int32_t(e);
}

// Rounds to two significant digits and prints one decimal: 30000 / 1001 is 29.97, has 2 digits
// before the point, so unit is 1 and the text is "30.0". For 125 the unit is 10 and the text is
// "130.0". The zero test also keeps log10 away from 0.
std::string rate_text(std::uint32_t rate, std::uint32_t scale) {
  if (rate == 0 || scale == 0) return "0";
  const double v = double(rate) / double(scale);
  const int digits = int(std::floor(std::log10(v))) + 1;   // digits before the point
  const double unit = std::pow(10.0, digits - 2);
  const double rounded = std::round(v / unit) * unit;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", rounded);
  return buf;
}

// ---- opening files

namespace {
// Local files of the named containers only: a name is never taken as another protocol, and
// playlists or concat lists cannot make the library open further files. The file is opened here
// first, so that a pipe under the name is refused, never waited on; the library opens the very
// file so looked at (through /proc), not whatever the name holds by then.
int open_input(const Av& av, AVFormatContext** ctx, const std::string& path, const char* formats) {
  std::string why;
  const int fd = platform::open_file(path, O_RDONLY, platform::FileKinds::Regular, why);
  if (fd < 0) return AVERROR(EACCES);   // AVIERR_FILEOPEN, as for any file that cannot be opened
  AVDictionary* opts = nullptr;
  av.av_dict_set(&opts, "protocol_whitelist", "file", 0);
  av.av_dict_set(&opts, "format_whitelist", formats, 0);
  const std::string url = "file:/proc/self/fd/" + std::to_string(fd);
  // fd must stay open until this returns, because the /proc path exists only as long as it does.
  // Afterwards the library has a descriptor of its own.
  int r = av.avformat_open_input(ctx, url.c_str(), nullptr, &opts);
  ::close(fd);
  // avformat_open_input leaves the options it did not use in the dictionary, and those are still
  // ours to free.
  av.av_dict_free(&opts);
  // A file the probe takes for a container outside the list is refused as invalid: bad format.
  if (r == AVERROR(EINVAL)) return AVERROR_INVALIDDATA;
  // A failed avformat_open_input has already freed the context and nulled the pointer. Below this
  // line the context is open and must be closed on failure, so a caller owns one only when the
  // result is 0.
  if (r < 0) return r;
  r = av.avformat_find_stream_info(*ctx, nullptr);
  if (r < 0) {
    av.avformat_close_input(ctx);
    return r;
  }
  return 0;
}

// The deleter carries the table because the close function is reachable only through it.
struct FormatCloser {
  const Av* av = nullptr;
  void operator()(AVFormatContext* c) const { av->avformat_close_input(&c); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
}  // namespace

// ---- frames

struct VideoReader::Impl {
  const Av* api = nullptr;   // set by open
  AVFormatContext* fmt = nullptr;
  AVCodecContext* dec = nullptr;
  SwsContext* sws = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int index = -1;
  std::uint32_t rate = 0, scale = 0;
  // Readable positions run from start to start + length - 1.
  std::int64_t start = 0, length = 0;
  std::int64_t next = -1;   // position the decoder delivers next when read on; -1 unknown
  // Set once the demuxer gives no more packets and the decoder has been told to drain; a seek or a
  // new open clears it.
  bool eof = false;

  // Works at any stage of a half-done open and when repeated, since FFmpeg's free functions accept
  // null and null the pointers they are given. rate, scale, start and length keep their last
  // values.
  void close() {
    index = -1;
    next = -1;
    if (!api) return;
    const Av& av = *api;
    av.sws_freeContext(sws);
    // sws_freeContext takes the pointer by value, so unlike the others it has to be nulled by
    // hand.
    sws = nullptr;
    av.av_frame_free(&frame);
    av.av_packet_free(&packet);
    av.avcodec_free_context(&dec);
    if (fmt) av.avformat_close_input(&fmt);
  }
  // best_effort_timestamp comes first because it is filled from the packet's decode time when no
  // presentation time is known. A result of -1 means the frame cannot be placed.
  std::int64_t position_of(const AVFrame* f) const {
    const std::int64_t ts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    if (ts == AV_NOPTS_VALUE) return -1;
    const AVRational tb = fmt->streams[index]->time_base;
    // Positions count in units of scale / rate.
    return api->av_rescale_q(ts, tb, AVRational{int(scale), int(rate)});
  }
  // The next decoded frame; false at the end or on an error.
  bool decode_next() {
    const Av& av = *api;
    // The decoder is asked before it is fed, since frames need not match packets one to one;
    // EAGAIN is its request for another packet.
    for (;;) {
      const int r = av.avcodec_receive_frame(dec, frame);
      if (r == 0) return true;
      if (r != AVERROR(EAGAIN)) return false;
      // With the input used up there is nothing to answer EAGAIN with, and trying again could loop
      // without end.
      if (eof) return false;
      const int rr = av.av_read_frame(fmt, packet);
      if (rr < 0) {
        eof = true;
        // A null packet starts draining: the frames the decoder still holds come out of the next
        // receive calls before it reports the end. A read error is treated like the end of the
        // file.
        av.avcodec_send_packet(dec, nullptr);
        continue;
      }
      if (packet->stream_index == index) {
        const int s = av.avcodec_send_packet(dec, packet);
        // A damaged packet is dropped and decoding goes on with the next one; other send errors
        // end the read.
        if (s < 0 && s != AVERROR(EAGAIN) && s != AVERROR_INVALIDDATA) {
          av.av_packet_unref(packet);
          return false;
        }
      }
      av.av_packet_unref(packet);
    }
  }
  bool seek_before(std::int64_t pos) {
    const Av& av = *api;
    const AVRational tb = fmt->streams[index]->time_base;
    const std::int64_t ts = av.av_rescale_q(pos, AVRational{int(scale), int(rate)}, tb);
    // The target is the key frame at or before pos, so the caller still has to decode forward to
    // pos. If that fails, the second try goes for timestamp 0 and accepts any frame.
    if (av.av_seek_frame(fmt, index, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
        av.av_seek_frame(fmt, index, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0)
      return false;
    // Drops frames and references from the old place. After draining, the decoder takes no packets
    // again until it is flushed.
    av.avcodec_flush_buffers(dec);
    eof = false;
    next = -1;
    return true;
  }
  std::optional<core::Image32> convert() {
    const Av& av = *api;
    const int w = frame->width, h = frame->height;
    // The decoded size can differ from the one in the file header, so the limit is tested again;
    // the 64-bit product cannot overflow.
    if (w <= 0 || h <= 0 || std::uint64_t(w) * std::uint64_t(h) > kMaxPixels) return std::nullopt;
    // Returns the same context while size and format stay the same and otherwise frees it for a
    // new one, so the result must replace sws.
    sws = av.sws_getCachedContext(sws, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_RGB0, SWS_POINT,
                                  nullptr, nullptr, nullptr);
    if (!sws) return std::nullopt;
    core::Image32 img;
    try {
      img.pixels.resize(std::size_t(w) * std::size_t(h));
    } catch (const std::bad_alloc&) {
      // A frame too large for memory counts as unreadable instead of ending the program.
      return std::nullopt;
    }
    img.width = w;
    img.height = h;
    // RGB0 bytes in memory (red, green, blue, 0) are the colour integer 0x00BBGGRR.
    std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(img.pixels.data()), nullptr, nullptr, nullptr};
    // Rows lie back to back in the image, so the stride is exactly 4 bytes a pixel.
    int stride[4] = {4 * w, 0, 0, 0};
    if (av.sws_scale(sws, frame->data, frame->linesize, 0, h, dst, stride) != h) return std::nullopt;
    // The scaler does not promise a zero in the unused byte, and equal colours must be equal
    // integers.
    core::clear_fourth_bytes(img.pixels.data(), img.pixels.size());
    return img;
  }
};

VideoReader::VideoReader() : m(std::make_unique<Impl>()) {}
VideoReader::~VideoReader() { m->close(); }

// Drops the current video first, even if the new one then fails. Every failure past open_input
// goes through close, so is_open holds only after complete success.
std::int32_t VideoReader::open(const std::string& path) {
  m->close();
  m->api = av_table().get();
  if (!m->api) return kNoLibrary;
  const Av& av = *m->api;
  int r = open_input(av, &m->fmt, path, "avi");
  if (r < 0) return code_of_av_error(r);
  const AVCodec* codec = nullptr;
  m->index = av.av_find_best_stream(m->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (m->index < 0) {
    // The error sits in m->index, which close resets to -1, so it is translated first. A missing
    // video stream is told apart from one without a decoder.
    const std::int32_t e = m->index == AVERROR_STREAM_NOT_FOUND ? kNoData : kNoCompressor;
    m->close();
    return e;
  }
  AVStream* st = m->fmt->streams[m->index];
  const AVCodecParameters* par = st->codecpar;
  // Tested before a decoder is set up for these dimensions.
  if (par->width <= 0 || par->height <= 0 || std::uint64_t(par->width) * std::uint64_t(par->height) > kMaxPixels) {
    m->close();
    return kBadFormat;
  }
  m->dec = av.avcodec_alloc_context3(codec);
  m->frame = av.av_frame_alloc();
  m->packet = av.av_packet_alloc();
  if (!m->dec || !m->frame || !m->packet) {
    m->close();
    return kMemory;
  }
  if (av.avcodec_parameters_to_context(m->dec, par) < 0) {
    m->close();
    return kNoCompressor;
  }
  // The stream itself can announce a larger picture than the container did; this makes the decoder
  // refuse it.
  m->dec->max_pixels = std::int64_t(kMaxPixels);
  // Frame threading would delay output by several frames; one thread adds no such delay.
  m->dec->thread_count = 1;
  if (av.avcodec_open2(m->dec, codec, nullptr) < 0) {
    m->close();
    return kNoCompressor;
  }
  // The container's own time scale: scale / rate seconds per position.
  m->scale = std::uint32_t(std::max(0, st->time_base.num));
  // A time base of 1001/30000 gives scale 1001 and rate 30000. Negative terms become 0 and are
  // refused below, as both serve as divisors.
  m->rate = std::uint32_t(std::max(0, st->time_base.den));
  if (m->scale == 0 || m->rate == 0) {
    m->close();
    return kBadFormat;
  }
  m->start = st->start_time != AV_NOPTS_VALUE ? std::max<std::int64_t>(0, st->start_time) : 0;
  m->start = av.av_rescale_q(m->start, st->time_base, AVRational{int(m->scale), int(m->rate)});
  m->length = st->nb_frames > 0 ? st->nb_frames : 0;
  // The duration counts in the stream's time base, which is one position per unit, so it can stand
  // in for a missing frame count.
  if (m->length == 0 && st->duration > 0) m->length = st->duration;
  // A new decoder stands at the first frame, so reading from the start needs no seek.
  m->next = m->start;
  m->eof = false;
  return 0;
}

void VideoReader::close() { m->close(); }
bool VideoReader::is_open() const { return m->fmt != nullptr; }
std::uint32_t VideoReader::rate() const { return m->rate; }
std::uint32_t VideoReader::scale() const { return m->scale; }
std::int64_t VideoReader::start() const { return m->start; }
std::int64_t VideoReader::length() const { return m->length; }
int VideoReader::width() const { return m->dec ? m->dec->width : 0; }
int VideoReader::height() const { return m->dec ? m->dec->height : 0; }

std::optional<core::Image32> VideoReader::frame(std::int64_t pos) {
  if (!is_open() || pos < m->start || pos >= m->start + m->length) return std::nullopt;
  // Reading on from where the decoder stands is cheap; anything else seeks back to a key frame.
  if (m->next < 0 || pos < m->next || pos > m->next + 32) {
    if (!m->seek_before(pos)) return std::nullopt;
  }
  std::optional<core::Image32> kept;
  for (;;) {
    if (!m->decode_next()) {
      // At the end or on an error the last frame before pos stands in; the result is empty if
      // there was none.
      m->next = -1;
      return kept;
    }
    const std::int64_t at = m->position_of(m->frame);
    if (at > pos) {
      // A gap (a dropped frame): the last frame before it stands for it. The decoder has moved
      // past pos, so the next read seeks.
      m->next = -1;
      m->api->av_frame_unref(m->frame);
      return kept;
    }
    if (at == pos || at < 0) {
      // A frame without a timestamp is taken as the wanted one, since its place cannot be checked.
      // next then stays unknown and the following read seeks.
      m->next = at < 0 ? -1 : at + 1;
      std::optional<core::Image32> img = m->convert();
      m->api->av_frame_unref(m->frame);
      return img;
    }
    // Each frame passed is converted, as it may prove to be the last before a gap: asked for 7
    // with frames 5, 6 and 8 present, the answer is 6.
    kept = m->convert();
    m->api->av_frame_unref(m->frame);
  }
}

// ---- streams

struct MediaStream::Impl {
  const Av* api = nullptr;
  // No file stays open: the path is opened again when the stream is saved, so the file must still
  // be there.
  std::string path;
  int index = -1;
  AVCodecParameters* par = nullptr;
  AVRational time_base{1, 1};
  // Also runs when get_stream gives up halfway; par may then be null, which the free function
  // accepts.
  ~Impl() {
    if (api) api->avcodec_parameters_free(&par);
  }
};

MediaStream::MediaStream(std::unique_ptr<Impl> impl) : m(std::move(impl)) {}
MediaStream::~MediaStream() = default;
bool MediaStream::is_video() const { return m->par->codec_type == AVMEDIA_TYPE_VIDEO; }
bool MediaStream::is_audio() const { return m->par->codec_type == AVMEDIA_TYPE_AUDIO; }

// Each stage reports in its own field: serr1 for the library and the file, serr2 for no matching
// stream, serr3 for copying the parameters. stream is set only at the end.
StreamResult get_stream(const std::string& path, std::uint32_t fcc_type) {
  StreamResult res;
  const Av* api = av_table().get();
  if (!api) {
    res.serr1 = kNoLibrary;
    return res;
  }
  const Av& av = *api;
  AVFormatContext* raw = nullptr;
  const int r = open_input(av, &raw, path, "avi,wav");
  if (r < 0) {
    res.serr1 = code_of_av_error(r);
    return res;
  }
  // From here on each return closes the file.
  FormatPtr fmt(raw, FormatCloser{api});
  int found = -1;
  for (unsigned i = 0; i < fmt->nb_streams && found < 0; ++i) {
    const AVMediaType t = fmt->streams[i]->codecpar->codec_type;
    // The first match wins, and a type of 0 takes the first stream whatever its kind.
    if (fcc_type == 0 || (fcc_type == fourcc("vids") && t == AVMEDIA_TYPE_VIDEO) ||
        (fcc_type == fourcc("auds") && t == AVMEDIA_TYPE_AUDIO))
      found = int(i);
  }
  if (found < 0) {
    res.serr2 = kNoData;
    return res;
  }
  auto impl = std::make_unique<MediaStream::Impl>();
  impl->api = api;
  impl->path = path;
  impl->index = found;
  impl->time_base = fmt->streams[found]->time_base;
  // A copy of our own, because the parameters in fmt go away when it closes at return.
  impl->par = av.avcodec_parameters_alloc();
  if (!impl->par || av.avcodec_parameters_copy(impl->par, fmt->streams[found]->codecpar) < 0) {
    res.serr3 = kMemory;
    return res;
  }
  res.stream = std::make_unique<MediaStream>(std::move(impl));
  return res;
}

namespace {
// A source stream opened again for its packets.
struct Source {
  const Av* api = nullptr;
  FormatPtr fmt;
  // Borrowed from the caller's MediaStream, which must outlive this Source.
  const MediaStream::Impl* s = nullptr;
  AVPacket* pkt = nullptr;
  // has means pkt holds a packet not yet used; done means the file gives no more, and error keeps
  // the reason unless it was the plain end.
  bool has = false, done = false;
  int error = 0;
  ~Source() {
    if (api) api->av_packet_free(&pkt);
  }
  // Moves to the next packet of the chosen stream and drops those of others. The previous packet
  // must be written or unreferenced first, since pkt is filled anew.
  void pull() {
    const Av& av = *api;
    has = false;
    while (!done) {
      const int r = av.av_read_frame(fmt.get(), pkt);
      if (r < 0) {
        done = true;
        if (r != AVERROR_EOF) error = r;
        return;
      }
      if (pkt->stream_index == s->index) {
        has = true;
        return;
      }
      av.av_packet_unref(pkt);
    }
  }
};

// Integer samples as WAV stores them, low byte first. Other codings, such as float or A-law, go
// through the muxer.
bool is_plain_pcm(const AVCodecParameters* p) {
  return p->codec_id == AV_CODEC_ID_PCM_U8 || p->codec_id == AV_CODEC_ID_PCM_S16LE ||
         p->codec_id == AV_CODEC_ID_PCM_S24LE || p->codec_id == AV_CODEC_ID_PCM_S32LE;
}

// A PCM stream as the plain 44-byte-header WAV the sound editor writes and reads.
std::int32_t save_pcm_wav(const Av& av, const std::string& path, Source& src) {
  const AVCodecParameters* p = src.s->par;
  const int chans = p->ch_layout.nb_channels;
  const int bits = av.av_get_bits_per_sample(p->codec_id);
  if (chans <= 0 || bits <= 0 || p->sample_rate <= 0) return kBadFormat;
  // Bytes of one sample across all channels: 2 channels of 16 bits make 4.
  const std::uint32_t block = std::uint32_t(chans * bits / 8);
  // Beside the target first: a failed save leaves an older file of that name whole.
  platform::FileReplacement out(path);
  // The stream gets a duplicate descriptor, so fclose leaves out.fd() open for the truncation and
  // the commit.
  std::FILE* f = out.ok() ? ::fdopen(::dup(out.fd()), "wb") : nullptr;
  if (!f) return kFileOpen;
  std::uint64_t size = 0;
  // Leaves room for the header, which is written last because it holds the data size.
  bool ok = std::fseek(f, 44, SEEK_SET) == 0;
  for (src.pull(); ok && src.has; src.pull()) {
    ok = std::fwrite(src.pkt->data, 1, std::size_t(src.pkt->size), f) == std::size_t(src.pkt->size);
    size += std::uint64_t(src.pkt->size);
    av.av_packet_unref(src.pkt);
    // WAV size fields have 32 bits and the outer one counts header bytes too. The limit also keeps
    // 44 + data from wrapping below.
    if (size > 0xFFFFFFFFull - 64) ok = false;
  }
  // Whole sample blocks only; a torn last block is cut off.
  const std::uint32_t data = std::uint32_t(size - size % block);
  const auto head = formats::pcm_wav_header(chans, p->sample_rate, bits, data);
  ok = ok && std::fseek(f, 0, SEEK_SET) == 0 && std::fwrite(head.data(), 1, head.size(), f) == head.size();
  // Closes even after a failure; buffered bytes that cannot be written show up only here.
  ok = (std::fclose(f) == 0) && ok;
  // Must follow fclose, whose last flush could otherwise lengthen the file again.
  if (ok && data != size) ok = ::ftruncate(out.fd(), off_t(44 + data)) == 0;
  if (!ok || !out.commit()) return kFileWrite;
  return src.error ? kFileRead : 0;
}
}  // namespace

std::int32_t save_streams(const std::string& path, std::span<const MediaStream* const> streams) {
  if (streams.empty()) return kBadParam;
  const Av* api = av_table().get();
  if (!api) return kNoLibrary;
  const Av& av = *api;
  // All sources are opened and the arguments checked before any output exists, so a refused call
  // leaves the target untouched.
  std::vector<std::unique_ptr<Source>> srcs;
  for (const MediaStream* ms : streams) {
    if (!ms) return kBadParam;
    auto src = std::make_unique<Source>();
    src->api = api;
    src->s = &ms->impl();
    AVFormatContext* raw = nullptr;
    const int r = open_input(av, &raw, src->s->path, "avi,wav");
    if (r < 0) return code_of_av_error(r);
    src->fmt = FormatPtr(raw, FormatCloser{api});
    // The file may have changed since get_stream looked at it, so the stored index is tested
    // again.
    if (src->s->index >= int(raw->nb_streams)) return kFileRead;
    src->pkt = av.av_packet_alloc();
    if (!src->pkt) return kMemory;
    srcs.push_back(std::move(src));
  }
  const std::string ext = upper_extension(path);
  const bool wav = ext == ".WAV";
  if (!wav && ext != ".AVI") return kUnsupported;
  // A WAV file holds exactly one stream, and it must be sound.
  if (wav && (srcs.size() != 1 || !streams[0]->is_audio())) return kBadParam;
  if (wav && is_plain_pcm(srcs[0]->s->par)) return save_pcm_wav(av, path, *srcs[0]);

  AVFormatContext* out = nullptr;
  if (av.avformat_alloc_output_context2(&out, nullptr, wav ? "wav" : "avi", nullptr) < 0 || !out) return kMemory;
  // Frees the output on every return. avio_closep nulls pb, so the explicit close further down is
  // not repeated here.
  struct OutCloser {
    const Av& av;
    AVFormatContext* c;
    ~OutCloser() {
      if (c->pb) av.avio_closep(&c->pb);
      av.avformat_free_context(c);
    }
  } closer{av, out};
  // Output streams are made in the order of srcs, so a source's place in srcs is also its output
  // stream index; the packet loop relies on this.
  for (const auto& src : srcs) {
    AVStream* os = av.avformat_new_stream(out, nullptr);
    if (!os || av.avcodec_parameters_copy(os->codecpar, src->s->par) < 0) return kMemory;
    // The muxer picks the tag its container uses for the codec.
    if (!av.av_codec_get_tag(out->oformat->codec_tag, os->codecpar->codec_id) ||
        av.av_codec_get_tag(out->oformat->codec_tag, os->codecpar->codec_id) != os->codecpar->codec_tag)
      os->codecpar->codec_tag = 0;
    // Only a wish: writing the header may change the output time base, which is why packets are
    // rescaled later.
    os->time_base = src->s->time_base;
    const AVStream* is = src->fmt->streams[src->s->index];
    os->avg_frame_rate = is->avg_frame_rate;
    os->r_frame_rate = is->r_frame_rate;
  }
  // The muxer writes a file beside the target, which takes the name only when complete.
  platform::FileReplacement target(path);
  if (!target.ok()) return kFileOpen;
  const std::string url = "file:" + target.temp_path();
  if (av.avio_open(&out->pb, url.c_str(), AVIO_FLAG_WRITE) < 0) return kFileOpen;
  if (av.avformat_write_header(out, nullptr) < 0) return kFileWrite;
  // Each source holds its first packet before the loop, which compares waiting packets only.
  for (auto& src : srcs) src->pull();
  std::int32_t code = 0;
  for (;;) {
    // The packet that comes first in time goes next, so the streams interleave.
    int pick = -1;
    std::int64_t best = 0;
    for (std::size_t i = 0; i < srcs.size(); ++i) {
      if (!srcs[i]->has) continue;
      const AVPacket* p = srcs[i]->pkt;
      // Decode time comes first because packets must be written in decode order. A packet without
      // any timestamp counts as time 0 and so goes early.
      const std::int64_t ts = p->dts != AV_NOPTS_VALUE ? p->dts : (p->pts != AV_NOPTS_VALUE ? p->pts : 0);
      // Microseconds make different time bases comparable: tick 25 at 1/25 s and tick 44100 at
      // 1/44100 s are both 1000000. On a tie the lower index goes first.
      const std::int64_t t = av.av_rescale_q(ts, srcs[i]->s->time_base, AV_TIME_BASE_Q);
      if (pick < 0 || t < best) {
        pick = int(i);
        best = t;
      }
    }
    if (pick < 0) break;
    Source& s = *srcs[std::size_t(pick)];
    s.pkt->stream_index = pick;
    av.av_packet_rescale_ts(s.pkt, s.s->time_base, out->streams[pick]->time_base);
    // The byte offset in the source means nothing in the new file.
    s.pkt->pos = -1;
    // The muxer takes over the packet's data and leaves the packet blank, so pull can fill it
    // again.
    if (av.av_interleaved_write_frame(out, s.pkt) < 0) {
      code = kFileWrite;
      av.av_packet_unref(s.pkt);
      break;
    }
    s.pull();
  }
  // The trailer completes the file and releases the muxer's own state, so it is written after a
  // failed packet too. The tests on code keep the first failure.
  if (av.av_write_trailer(out) < 0 && code == 0) code = kFileWrite;
  if (av.avio_closep(&out->pb) < 0 && code == 0) code = kFileWrite;
  for (const auto& src : srcs)
    if (src->error && code == 0) code = kFileRead;
  // The target's name changes hands only if everything before succeeded, reading included.
  if (code == 0 && !target.commit()) code = kFileWrite;
  return code;
}

bool move_replacing(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A missing source or one that is not a regular file gives false and leaves the target as it
  // was.
  if (!fs::is_regular_file(from, ec)) return false;
  fs::rename(from, to, ec);   // replaces to in one step on one file system
  if (!ec) return true;
  // Another file system: a full copy beside the target first, which takes its name in one step.
  std::string why;
  const int in = platform::open_file(from, O_RDONLY, platform::FileKinds::Regular, why);
  if (in < 0) return false;
  platform::FileReplacement target(to);
  const bool ok = target.ok() && platform::copy_contents(in, target.fd(), why) && target.commit();
  ::close(in);
  // The source goes only after the copy has taken its name. If removing it fails, the move still
  // counts as done and both files remain.
  if (ok) fs::remove(from, ec);
  return ok;
}

}  // namespace formats::avi
