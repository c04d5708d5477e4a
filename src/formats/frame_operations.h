// src/formats/frame_operations.h: the answers of one run to the overwrite question (list menu 23)
// that the frame commands ask before a frame file that exists would be replaced. Pure.
#pragma once
#include <functional>

namespace formats {

enum class Conflict { Replace, Skip, Stop };

// Items of menu 23: 0 rewrite, 1 skip, 2 rewrite all, 3 skip all, 4 stop; a closed menu (-1 or
// anything else) stops. Items 2 and 3 answer every later conflict of the run without asking.
class OverwriteAnswers {
public:
  // ask shows the menu and gives the item; it is called only while no answer is remembered.
  Conflict resolve(const std::function<int()>& ask) {
    if (m_all >= 0) return m_all == 2 ? Conflict::Replace : Conflict::Skip;
    const int item = ask();
    if (item == 2 || item == 3) m_all = item;
    switch (item) {
      case 0: case 2: return Conflict::Replace;
      case 1: case 3: return Conflict::Skip;
      default: return Conflict::Stop;
    }
  }

private:
  int m_all = -1;   // 2 or 3 once answered for all
};

}  // namespace formats
