// Whether the captions of a window fit their controls: labels, panels, check boxes, radio
// buttons and push buttons, each measured in the font it is drawn in.
#pragma once
#include <set>
#include <string>
#include <vector>

class TForm;

namespace support {
struct CaptionFault {
  std::string form;      // the window's class, "TForm13"
  std::string caption;   // UTF-8, as shown
  std::string what;      // "cut", "covered by a picture", "runs into another caption"...
  std::string where;     // the control's bounds, the caption's rectangle and the room it has
};

// Every visible control of form whose caption is cut by its own bounds or its parent's, runs
// into the caption of a control beside it (a check box's or radio button's also into the control
// after it in its row), shares its room with a small picture (an icon)
// beside or inside it, or (a label) runs over part of a button beside it, and every page tab
// too narrow for its caption; with english, also every caption that holds Cyrillic letters, and
// without, every caption found in english_texts (UTF-8, the tables' English texts that are not
// also Russian ones), when given.
std::vector<CaptionFault> caption_faults(TForm* form, bool english = false,
                                         const std::set<std::string>* english_texts = nullptr);

// Rows of captioned panels (buttons side by side in one parent) whose captions mix font sizes,
// and captioned panels under min_points: each a fault "sizes differ in a row" or "under N
// points", its caption the row's captions or the panel's.
std::vector<CaptionFault> button_size_faults(TForm* form, int min_points);

// The window's class name as written in the code.
std::string form_class(const TForm* form);
}  // namespace support
