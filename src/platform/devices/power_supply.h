// src/platform/devices/power_supply.h: the battery and mains state from the kernel's power-supply
// class (/sys/class/power_supply); a machine without a battery is an ordinary answer.
#pragma once
#include <string>

namespace platform {
struct PowerStatus {
  bool has_battery = false;
  int percent = 255;        // charge 0..100; 255 when the battery does not say
  int seconds_left = -1;    // remaining running time; -1 when unknown (charging, on mains)
  bool ac_online = false;   // mains power present
};
// Reads every supply under root (normally /sys/class/power_supply); the first battery counts.
PowerStatus read_power_status(const std::string& root = "/sys/class/power_supply");
}  // namespace platform
