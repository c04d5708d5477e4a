// src/canvas/controls/shell_icons.h: the main window's own icons, drawn in code in one look (dark
// outlines, flat colours) so that every picture on the tool strip is ours.
#pragma once
#include "platform/types.h"

class TBitmap;
class TCanvas;
class TImage;

namespace canvas {

enum class ShellIcon {
  Menu,        // three bars: the main menu as a pop-up
  Undo,        // an arrow turning back
  Eyedropper,  // a pipette with a drop
  Effects,     // a wand with a star
  Selection,   // a dashed frame with corner handles
  Maximize,    // a window with an arrow up
  Layout,      // a window split into panes
  Preview,     // an eye
  Keypad,      // a three by three grid of keys
  Swap,        // two arrows in opposite directions (16 by 16)
  CursorPanel, // a cross-hair in a ring
  Program,     // a painter's palette: the program's window icon
  Help,        // a question mark in a blue disc
  Tools,       // a pencil over a brush
  CommandList, // a list of rows with bullets
  NewFile,     // a blank sheet with a folded corner
  OpenFile,    // an open folder
  SaveFile,    // a floppy disk
  Exit,        // an open door with an arrow leaving
  Cut,         // scissors
  Copy,        // two sheets, one over the other
  Paste,       // a clipboard with a sheet
  Find,        // a magnifying glass
  Camera,      // a photo camera
  Font,        // the letter A
  Glasses,     // red and blue stereo glasses
  Dice,        // a die showing five
  Music,       // two joined notes
  Globe,       // a globe with meridians
  Chat,        // a speech balloon
  About,       // the letter i in a green disc
  PrevFrame,   // a film frame with an arrow to the left
  NextFrame,   // a film frame with an arrow to the right
  NextClear,   // a blank film frame with an arrow to the right
  Record,      // a red disc in a ring
  Script,      // a sheet with lines of text
  NextPlace,   // a panel in a corner and an arrow on to the next corner (16 by 16)
};

constexpr TColor kIconKey = RGB(255, 0, 255);   // transparent pixels of every icon

// A new 32 by 32 bitmap (16 by 16 for Swap and NextPlace) with the icon on kIconKey; the caller
// frees it.
TBitmap* shell_icon(ShellIcon which);

// Makes the icon the image's picture, its key colour see-through.
void show_shell_icon(TImage* image, ShellIcon which);

// Draws the icon with its top-left at (x, y), its key colour left out.
void draw_shell_icon(TCanvas* c, int x, int y, ShellIcon which);

}  // namespace canvas
