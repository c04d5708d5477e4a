// src/sound/wbr/program_templates.cpp: template lines of the program pane.
#include "sound/wbr/program_templates.h"

#include <algorithm>
#include <cctype>

namespace sound {

std::vector<AnsiString> command_template(int item, const AnsiString& comment) {
  // Indexed by menu item, so the order must follow the menu. Items 0 and 23 hold null because they
  // are not single fixed lines.
  static const char* const kSingle[] = {
      nullptr,
      "C 1,11025,8,1,80b0d9f5fff5d9b0804f260a010a264f",
      "L 1,\"mus1.ins\"",
      "LW 1,\"mus1.wav\"",
      "LS 1,44100,8,1,0.5",
      "LR 1,44100,8,1,0.5,0.5",
      "LT 1,44100,8,1,0.5,0.5",
      "LN 1,44100,8,1,0.5,0.1S",
      "SL 1,100,200",
      "SA 1,0.5",
      "SP 1,0.5,1",
      "SO 10S,0",
      "SS 1.5",
      "ST 1,5",
      "SF 1,0S,0.2S",
      "SE 1,2,0,0.5S,40",
      "SH 1,0.1S,0.1,0.1",
      "IP 1,500,1000",
      "P 1,0,10,0",
      "PL 1,0,10,1S,0",
      "PR 1,0,10,3,0",
      "X",
      "G 10",
      nullptr,
      "RET",
  };
  // The X after the CALL ends the run once the procedure returns; without it the run would go on
  // into PROC1 and meet RET with no call open.
  if (item == 23) return {"CALL PROC1", "X", "PROC1:", comment, "RET"};
  if (item == 26)
    return {"N 44100,16,1,32S",  "LT 1,44100,16,1,0.2,0.5", "SF 1,0.001S,0.01S",      "SE 1,3,0,0.25S,40",
            "LT 2,44100,16,1,0.1,0.5", "SF 2,0.001S,0.01S", "SE 2,3,0,0.125S,40"};
  // The range is tested before the table is read. Items 0 and 25 and unknown numbers fall through
  // to the empty list, which inserts nothing.
  if (item >= 1 && item <= 24 && kSingle[item]) return {AnsiString(kSingle[item])};
  return {};
}

std::vector<AnsiString> new_sound_template(int kind) {
  // The upper half of kind picks the bits and the lower the channels: kind 2 gives 16 bits, mono.
  static const char* const kLines[] = {"N 11025,8,1,5S", "N 11025,8,2,5S", "N 11025,16,1,5S", "N 11025,16,2,5S"};
  if (kind < 0 || kind > 3) return {};
  return {AnsiString(kLines[kind])};
}

std::vector<AnsiString> drumset_template(int first, int bits, const AnsiString& head, const AnsiString& tail) {
  struct Drum {
    const char *comment, *noise, *transpose, *fade;
  };
  // Each string is the tail of a command, starting at the comma after the part built in the loop.
  // A null transpose, as for both hi-hats, leaves out the ST line.
  static const Drum kDrums[] = {
      {"//bass", ",1,0.5,0.001S", ",-66", ",0.001S,0.032S"},
      {"//acoustic snare", ",1,0.5,0.008S", ",-48", ",0.001S,0.128S"},
      {"//clap", ",1,0.5,0.004S", ",-36", ",0.001S,0.032S"},
      {"//electric snare", ",1,0.5,0.008S", ",-40", ",0.001S,0.064S"},
      {"//closed hi-hat", ",1,0.2,0.012S", nullptr, ",0.001S,0.011S"},
      {"//open hi-hat", ",1,0.3,0.24S", nullptr, ",0.01S,0.23S"},
      {"//tomtom", ",1,0.5,0.0015S", ",-60", ",0.001S,0.048S"},
      {"//crash", ",1,0.5,0.24S", ",-6", ",0.01S,0.33S"},
      {"//ride", ",1,0.3,0.30S", ",-2", ",0.03S,0.27S"},
  };
  std::vector<AnsiString> out{head};
  const std::string b = std::to_string(bits);
  // The bound must match the table. With first 5 and 8 bits the bass becomes "LN
  // 5,44100,8,1,0.5,0.001S", "ST 5,-66" and "SF 5,0.001S,0.032S", and the ride gets number 13.
  for (int k = 0; k < 9; ++k) {
    const Drum& d = kDrums[k];
    const std::string n = std::to_string(first + k);
    out.emplace_back(d.comment);
    out.emplace_back("LN " + n + ",44100," + b + d.noise);
    if (d.transpose) out.emplace_back("ST " + n + d.transpose);
    out.emplace_back("SF " + n + d.fade);
  }
  out.push_back(tail);
  return out;
}

std::string wbr_file_name(const std::string& chosen) {
  // Shorter names cannot hold the extension, and the subtraction below would wrap around for them.
  if (chosen.size() >= 4) {
    std::string ext = chosen.substr(chosen.size() - 4);
    // Only the copy is raised to capitals, so "a.WbR" comes back as typed and "a.txt" becomes
    // "a.txt.wbr". The unsigned char keeps bytes above 127 valid for toupper.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (ext == ".WBR") return chosen;
  }
  return chosen + ".wbr";
}

}  // namespace sound
