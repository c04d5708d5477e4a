// Small SoundFont 2 and DLS banks built byte by byte for the bank tests: RIFF chunks and lists,
// SF2 sample headers, DLS waves with their INFO name and WSMP, instruments with regions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace support {

inline std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[std::size_t(i)] = char(v >> (8 * i));
  return s;
}
inline std::string le16(std::uint32_t v) { return std::string{char(v), char(v >> 8)}; }

inline std::string chunk(const std::string& id, const std::string& data) { return id + le32(std::uint32_t(data.size())) + data; }
inline std::string riff_list(const std::string& type, const std::string& body) { return chunk("LIST", type + body); }
inline std::string riff_file(const std::string& form, const std::string& body) { return chunk("RIFF", form + body); }

// ---- SoundFont 2
struct Sf2Header {
  std::string name;
  std::uint32_t start = 0, end = 0, loop_start = 0, loop_end = 0, rate = 22050;
  std::uint8_t key = 60;
  std::int8_t correction = 0;
  std::uint16_t link = 0, type = 1;
};

inline std::string sf2_record(const Sf2Header& h) {
  std::string name = h.name.substr(0, 20);
  name.resize(20, '\0');
  return name + le32(h.start) + le32(h.end) + le32(h.loop_start) + le32(h.loop_end) + le32(h.rate) +
         std::string{char(h.key), char(h.correction)} + le16(h.link) + le16(h.type);
}

// The header the tests share: points 1000..1500, loop 1100..1400, 22050 Hz, key 60, -14 cents.
inline Sf2Header sf2_harp_header(const std::string& name = "Harp") {
  Sf2Header h;
  h.name = name;
  h.start = 1000;
  h.end = 1500;
  h.loop_start = 1100;
  h.loop_end = 1400;
  h.rate = 22050;
  h.key = 60;
  h.correction = -14;
  return h;
}

// Sample bytes that differ from their neighbours, so a shifted copy shows.
inline std::string bank_ramp(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = char(i * 7 + i / 251);
  return s;
}

struct Sf2Bank {
  std::string samples;              // the "smpl" data
  std::vector<Sf2Header> headers;   // without the terminal record
  bool eos = true;                  // append the terminal "EOS" record
  bool pdta_first = false;          // the preset list before the sample list
  bool with_smpl = true;            // the sample list holds "smpl"
};

// Bytes before "smpl" data in a bank built with pdta_first false: RIFF header (12), INFO list
// (8 + 4 + 8 + 4), sdta list header (12), smpl header (8).
inline constexpr std::uint32_t kSf2SmplOffset = 12 + 24 + 12 + 8;

inline std::string sf2_bank(const Sf2Bank& b) {
  const std::string info = riff_list("INFO", chunk("ifil", le16(2) + le16(1)));
  const std::string sdta = riff_list("sdta", b.with_smpl ? chunk("smpl", b.samples) : chunk("junk", b.samples));
  std::string shdr;
  for (const Sf2Header& h : b.headers) shdr += sf2_record(h);
  if (b.eos) {
    Sf2Header eos;
    eos.name = "EOS";
    shdr += sf2_record(eos);
  }
  const std::string pdta = riff_list("pdta", chunk("phdr", std::string(38, '\0')) + chunk("shdr", shdr));
  return riff_file("sfbk", b.pdta_first ? info + pdta + sdta : info + sdta + pdta);
}

// ---- DLS
struct Wsmp {
  std::uint16_t note = 60;
  std::int16_t fine = 0;
  std::int32_t loops = 0;
  std::int32_t loop_start = 0, loop_length = 0;
};

inline std::string wsmp_chunk(const Wsmp& w) {
  std::string d = le32(20) + le16(w.note) + le16(std::uint16_t(w.fine)) + le32(0) + le32(0) + le32(std::uint32_t(w.loops));
  if (w.loops > 0) d += le32(16) + le32(0) + le32(std::uint32_t(w.loop_start)) + le32(std::uint32_t(w.loop_length));
  return chunk("wsmp", d);
}

struct DlsWave {
  std::string name;                 // empty: no INFO list
  bool has_wsmp = false;
  Wsmp wsmp;
  std::uint16_t chans = 1, bits = 16;
  std::uint32_t rate = 22050;
  std::string pcm;
};

inline std::string dls_wave(const DlsWave& w) {
  const std::uint16_t align = std::uint16_t(w.chans * w.bits / 8);
  const std::string fmt = le16(1) + le16(w.chans) + le32(w.rate) + le32(w.rate * align) + le16(align) + le16(w.bits);
  std::string body = chunk("fmt ", fmt);
  if (w.has_wsmp) body += wsmp_chunk(w.wsmp);
  body += chunk("data", w.pcm);
  if (!w.name.empty()) {
    std::string inam = w.name + '\0';
    std::string items = chunk("INAM", inam);
    if (inam.size() % 2) items += '\0';   // the pad byte of an odd item
    body += riff_list("INFO", items);
  }
  return riff_list("wave", body);
}

struct DlsRegion {
  bool has_wsmp = false;
  Wsmp wsmp;
  std::int32_t link = 0;
};

struct DlsInstrument {
  bool drum = false;
  std::vector<DlsRegion> regions;
};

inline std::string dls_instrument(const DlsInstrument& ins) {
  const std::string insh = chunk("insh", le32(std::uint32_t(ins.regions.size())) + le32(ins.drum ? 0x80000000u : 0) + le32(0));
  std::string rgns;
  for (const DlsRegion& r : ins.regions) {
    std::string body = chunk("rgnh", le16(0) + le16(127) + le16(0) + le16(127) + le16(0) + le16(0));
    if (r.has_wsmp) body += wsmp_chunk(r.wsmp);
    body += chunk("wlnk", le16(0) + le16(0) + le32(1) + le32(std::uint32_t(r.link)));
    rgns += riff_list("rgn ", body);
  }
  return riff_list("ins ", insh + riff_list("lrgn", rgns));
}

inline std::string dls_bank(const std::vector<DlsWave>& waves, const std::vector<DlsInstrument>& instruments,
                            bool lins_first = true) {
  std::string pool, ptbl_cues, lins;
  for (const DlsWave& w : waves) {
    ptbl_cues += le32(std::uint32_t(pool.size()));
    pool += dls_wave(w);
  }
  for (const DlsInstrument& i : instruments) lins += dls_instrument(i);
  const std::string head = chunk("colh", le32(std::uint32_t(instruments.size()))) + chunk("vers", le32(0) + le32(0));
  const std::string ptbl = chunk("ptbl", le32(8) + le32(std::uint32_t(waves.size())) + ptbl_cues);
  const std::string l = riff_list("lins", lins), p = riff_list("wvpl", pool);
  return riff_file("DLS ", head + (lins_first ? l + ptbl + p : ptbl + p + l));
}

}  // namespace support
