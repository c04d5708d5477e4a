// src/sound/wbr/fields.h: the lexical and field rules of WBR program lines (pure).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace wbr {

// Blanks and control characters cut from both ends.
std::string trim(std::string_view s);
// Upper case of code page 1251 text (Latin and Cyrillic letters).
std::string upper(std::string_view s);

// A label line: trimmed text of at least 3 characters ending in ":" and not starting with "//".
bool is_label_line(std::string_view trimmed);
// The label's name: the text without its final ":", blanks before the colon kept.
std::string label_name(std::string_view trimmed);
// A line that does nothing when reached: its first ":" is its last character.
bool first_colon_is_last(std::string_view trimmed);

// Integer: leading blanks, optional sign, digits, nothing after; 32-bit signed range.
bool parse_int(std::string_view field, std::int32_t& value);
// Decimal: blanks around, optional sign, digits with an optional "." fraction, optional
// exponent; always "." whatever the locale.
bool parse_decimal(std::string_view field, double& value);
// Time value: "<decimal>S" is floor(seconds x rate) frames, anything else an integer of frames.
bool parse_time(std::string_view field, std::int32_t rate, std::int32_t& frames);
// The seconds of a field that must end in "S" (false without the suffix or on a bad number).
bool parse_seconds(std::string_view field, double& seconds);

// The arguments of a command line: every field but the last runs to the next comma, the last
// takes the rest, commas included; fields are not trimmed one by one.
class Fields {
public:
  explicit Fields(std::string_view args) : m_args(args) {}
  // The next field that must end at a comma; empty when no comma follows.
  std::string next();
  // Everything after the previous field's comma.
  std::string rest();
private:
  std::string m_args;
  std::size_t m_pos = 0;
  bool m_run_out = false;
};

}  // namespace wbr
