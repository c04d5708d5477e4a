// Battery and mains state from the power-supply folders of sysfs.
#include "platform/devices/power_supply.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/devices/sysfs_text.h"

namespace platform {
namespace {
// Builds one power status from the small text files in each supply's folder. read_power_status
// walks the folders, takes mains state from any supply that reports it, and charge and remaining
// time from the first battery present. A file that is missing or not wholly a number yields no
// value, and each caller then picks its own fallback.
std::optional<long long> read_number(const std::filesystem::path& p) {
  const std::string s = sysfs_line(p);
  if (s.empty()) return std::nullopt;
  try {
    std::size_t used = 0;
    const long long v = std::stoll(s, &used);
    if (used != s.size()) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

// Hours left from what is stored now over what is drawn now (energy or charge pairs).
int seconds_left(const std::filesystem::path& dir) {
  if (sysfs_line(dir / "status") != "Discharging") return -1;
  if (auto t = read_number(dir / "time_to_empty_now"); t && *t > 0) return int(*t);
  const auto stored = read_number(dir / "energy_now") ? read_number(dir / "energy_now")
                                                      : read_number(dir / "charge_now");
  const auto rate = read_number(dir / "power_now") ? read_number(dir / "power_now")
                                                   : read_number(dir / "current_now");
  if (!stored || !rate || *rate <= 0 || *stored < 0) return -1;
  // Stored over rate is hours, so 3600 makes it seconds: 30000000 stored at a rate of 15000000
  // gives 7200.
  return int(*stored * 3600 / *rate);
}
}  // namespace

PowerStatus read_power_status(const std::string& root) {
  PowerStatus st;
  std::error_code ec;
  std::vector<std::filesystem::path> dirs;
  for (const auto& e : std::filesystem::directory_iterator(root, ec)) dirs.push_back(e.path());
  // Directory order is unspecified; sorting keeps the choice of first battery stable between
  // calls.
  std::sort(dirs.begin(), dirs.end());
  for (const auto& d : dirs) {
    const std::string type = sysfs_line(d / "type");
    if (type == "Mains") {
      if (read_number(d / "online").value_or(0) != 0) st.ac_online = true;
    } else if (type == "Battery" && !st.has_battery) {
      // A missing "present" file counts as present. An empty bay is skipped before has_battery is
      // set, so a later battery can still be used.
      if (read_number(d / "present").value_or(1) == 0) continue;
      st.has_battery = true;
      const auto cap = read_number(d / "capacity");
      st.percent = cap && *cap >= 0 && *cap <= 100 ? int(*cap) : 255;
      st.seconds_left = seconds_left(d);
      const std::string status = sysfs_line(d / "status");
      if (status == "Charging" || status == "Full") st.ac_online = true;
    }
  }
  return st;
}
}  // namespace platform
