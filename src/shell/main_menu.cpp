// The main menu tree: every item with its caption text, shortcut, marks and click handler; and the
// option toggles of the Options menu.
#include "shell/main_menu.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "ui/lg.h"

namespace {
// One row of the tree. table: 'G' Lg::GR, '2' Lg2::GR, 'K' Lg::KKO, 'E' Lg::EF, 0 the fixed
// caption; the caption column holds the English text (the fixed one for table 0).
struct MenuRow {
  // Level of the row in the tree, 0 for the menu bar. A row belongs to the nearest row above it
  // that is one level higher: N65 at depth 2 goes under N3 at depth 1, and N7 at depth 1 returns
  // to N1. A row may be at most one level deeper than the row before it, because BuildMainMenu
  // keeps just the path of open parents.
  int depth;
  // Key of the item in items_by_name, so it must be unique: a second row of the same name would
  // take over the map entry of the first. kCheckedAtStart, the radio group and the member
  // assignments in BuildMainMenu repeat these names as text, so a renamed row has to be renamed
  // there as well.
  const char* name;       // nullptr for a separator
  // Starting text that caption_of hands to the table lookup, and the final text where table is 0.
  // Separator rows carry "-" here, but BuildMainMenu writes that caption itself and does not read
  // this column for them.
  const char* caption;    // UTF-8
  // The fixed-caption mark is the number 0, not the character '0'. RecaptionMainMenu tests this
  // field as a truth value, so a zero also means that a change of language leaves the caption
  // alone.
  char table;
  // Number of the text within its table, so the same number can stand for different texts: 15 is
  // "RNG" in table '2' and "Training" in table 'K'. Rows may share a text, as N165 and N175 do
  // with 48 of table '2'. With table 0 it is not read.
  int id;
  // Must not be nullptr, since it is turned into a std::string; an item without keys has "". The
  // spelling is case-sensitive, and nothing compares the rows with each other, so a new
  // combination has to be checked by hand against the ones already in the table.
  const char* shortcut;   // "Ctrl+Alt+Shift+O", "F2", "Ctrl+," ...; "" for none
  // State at start only. BMP1, GIF1, BMP2 and GIF2 begin disabled although they have handlers,
  // while FTPWend1, EmailZento1 and N139 are disabled and have no handler.
  bool enabled;
  // False on a top-level row keeps its whole branch off the menu bar. mnuService is such a row:
  // its children are marked visible themselves and carry keys such as F2, F4 and F12.
  bool visible;
  // Kept as text and not as a member pointer, because some handlers are registered from elsewhere
  // through add_handler. BuildMainMenu turns the text into the function, and a name that is not
  // registered by then ends the build with an exception. Separators and items without a command
  // also have nullptr.
  const char* handler;    // the TForm1 click handler, nullptr for a submenu
};

// The rows stand in the order in which the menu shows them, each submenu directly followed by its
// children. A new command needs a row here and its handler in handlers() or through add_handler;
// it needs a line in BuildMainMenu only if code uses it as a TForm1 member.
constexpr MenuRow kMenu[] = {
    {0, "N52", "@", 0, 0, "", true, true, "N52Click"},
    {0, "N1", "File", 'G', 0, "", true, true, nullptr},
    {1, "N2", "Create file", 'G', 1, "Ctrl+N", true, true, "N2Click"},
    {1, "N3", "Open", 'G', 2, "", true, true, nullptr},
    {2, "N65", "...", 0, 0, "Ctrl+O", true, true, "N65Click"},
    {2, "N6Real", "???", 0, 0, "", true, true, "N6RealClick"},
    {2, "Clipboard1", "??? (Clipboard)", 0, 0, "Ctrl+Alt+O", true, true, "Clipboard1Click"},
    {2, "Comparator1", "??? (Comparator)", 0, 0, "Ctrl+Alt+K", true, true, "Comparator1Click"},
    {2, "WindowsClipboard1", "Windows Clipboard", 0, 0, "Ctrl+Shift+O", true, true, "WindowsClipboard1Click"},
    {2, "WindowsClipboardClipboard1", "Windows Clipboard (Clipboard)", 0, 0, "Ctrl+Alt+Shift+O", true, true, "WindowsClipboardClipboard1Click"},
    {2, "BMP1", "BMP 8bpp", 0, 0, "", false, true, "BMP1Click"},
    {2, "GIF1", "GIF", 0, 0, "", false, true, "GIF1Click"},
    {2, "PAL1", "PAL", 0, 0, "", true, true, "PAL1Click"},
    {2, "Binary1", "??? (Binary)", 0, 0, "", true, true, "Binary1Click"},
    {1, "N7", "Save", 'G', 3, "", true, true, nullptr},
    {2, "N66", "...", 0, 0, "Ctrl+S", true, true, "N66Click"},
    {2, "BMP2", "BMP", 0, 0, "", false, true, "BMP2Click"},
    {2, "BMP241", "BMP24", 0, 0, "", true, true, "BMP241Click"},
    {2, "ClipboardBMP241", "MLN Clipboard -> BMP24", 0, 0, "Ctrl+Alt+S", true, true, "ClipboardBMP241Click"},
    {2, "GIF2", "GIF", 0, 0, "", false, true, "GIF2Click"},
    {2, "PNG1", "PNG", 0, 0, "", true, true, "PNG1Click"},
    {2, "WBMP2", "WBMP", 0, 0, "", true, true, "WBMP2Click"},
    {2, "ICO1", "ICO", 0, 0, "", true, true, "ICO1Click"},
    {2, "JPG1", "JPG24", 0, 0, "Ctrl+Shift+S", true, true, "JPG1Click"},
    {2, "PAL2", "PAL", 0, 0, "", true, true, "PAL2Click"},
    {2, "HTM1", "HTM", 0, 0, "", true, true, "HTM1Click"},
    {1, "N49", "Save session", 'G', 213, "", true, true, "N49Click"},
    {1, "N50", "Load session", 'G', 214, "", true, true, "N50Click"},
    {1, nullptr, "-", 0, 0, "", true, true, nullptr},
    {1, "N5", "Exit", 'G', 4, "", true, true, "N5Click"},
    {0, "N42", "Edit", 'G', 195, "", true, true, nullptr},
    {1, "N43", "Cut", 'G', 196, "Ctrl+X", true, true, "N43Click"},
    {1, "N44", "Copy", 'G', 197, "Ctrl+C", true, true, "N44Click"},
    {1, "N45", "Paste", 'G', 198, "Ctrl+V", true, true, "N45Click"},
    {1, "N47", "SuperPaste", 'G', 199, "Ctrl+Alt+V", true, true, "N47Click"},
    {1, "N46", "SuperPaste from Windows Clipboard", 'G', 200, "Ctrl+Alt+W", true, true, "N46Click"},
    {1, "comapaste1", "Alphapaste from file", '2', 29, "Ctrl+Shift+V", true, true, "comapaste1Click"},
    {1, "N104", "Pixel search", 'G', 505, "", true, true, nullptr},
    {2, "N102", "Find pixel", 'G', 510, "Ctrl+F3", true, true, "N102Click"},
    {2, "N106", "Find BC pixel", 'G', 511, "Ctrl+Shift+F3", true, true, "N106Click"},
    {2, "N103", "Find next pixel", 'G', 512, "Ctrl+F4", true, true, "N103Click"},
    {2, "N105", "Find previous pixel", 'G', 513, "Ctrl+F2", true, true, "N105Click"},
    {0, "N18", "Commands", 'G', 45, "", true, true, nullptr},
    {1, "N19", "Undo", 'G', 46, "Ctrl+Z", true, true, "N19Click"},
    {1, nullptr, "-", 0, 0, "", true, true, nullptr},
    {1, "N48", "Commands menu", 'G', 203, "Ctrl+Right", true, true, "N48Click"},
    {1, "N20", "Eyedropper", 'G', 47, "Ctrl+Down", true, true, "N20Click"},
    {1, "N23", "Preview", 'G', 81, "F3", true, true, "N23Click"},
    {1, "N25", "Cursor position", 'G', 129, "Ctrl+G", true, true, "N25Click"},
    {1, "N100", "Cursor to center", 'G', 504, "Ctrl+Alt+C", true, true, "N100Click"},
    {1, "N107", "Beam length", 'G', 1088, "", true, true, nullptr},
    {2, "N108", "Set", 'G', 518, "Shift+F11", true, true, "N108Click"},
    {2, "N110", "Decrease", 'G', 519, "Ctrl+F11", true, true, "N110Click"},
    {2, "N109", "Increase", 'G', 520, "Ctrl+F12", true, true, "N109Click"},
    {1, "N24bpp8bpp1", "Change mode (24bpp <-> 8bpp)", 'G', 232, "Ctrl+M", true, true, "N24bpp8bpp1Click"},
    {1, "N24bpp8bpp2", "Change picture format (24bpp <-> 8bpp)", 'G', 233, "Ctrl+Alt+M", true, true, "N24bpp8bpp2Click"},
    {0, "N8", "Functions", 'G', 7, "", true, true, nullptr},
    {1, "N9", "Palette", 'G', 8, "Ctrl+,", true, true, "N9Click"},
    {1, "N13", "Tools", 'G', 24, "Ctrl+.", true, true, "N13Click"},
    {1, "N16", "Effects", 'G', 31, "Alt+,", true, true, "N16Click"},
    {1, "N15", "Selection", 'G', 30, "Alt+.", true, true, "N15Click"},
    {0, "N27", "Utilities", 'G', 148, "", true, true, nullptr},
    {1, "N72", "Photo/frames/video", 'G', 1065, "", true, true, nullptr},
    {2, "Webcam1", "Photo", 'G', 153, "F5", true, true, "Webcam1Click"},
    {2, "N28", "Frame-by-frame video", 'G', 149, "Shift+F5", true, true, "N28Click"},
    {2, "AVI4", "AVI video with sound", 'G', 1066, "Ctrl+Shift+F5", true, true, "AVI4Click"},
    {1, "AVI3", "AVI-video processing", 'G', 868, "", true, true, nullptr},
    {2, "AVIJPG1", "Convert BMP/JPG-frames to AVI-video", 'G', 154, "", true, true, "AVIJPG1Click"},
    {2, "AVIBMPJPG1", "Extract BMP/JPG-frames from AVI-video", 'G', 611, "", true, true, "AVIBMPJPG1Click"},
    {2, "AVI1", "Attach/replace WAV-audio in AVI-video", 'G', 813, "", true, true, "AVI1Click"},
    {2, "AVI2", "Extract WAV-audio from AVI-video", 'G', 865, "", true, true, "AVI2Click"},
    {1, "GIF6", "GIF-animations processing", 'G', 869, "", true, true, nullptr},
    {2, "animGIFGIF1", "Pack GIFs to animated GIF", 'G', 321, "", true, true, "animGIFGIF1Click"},
    {2, "GIF3", "Unpack animated GIF to GIFs", 'G', 340, "", true, true, "GIF3Click"},
    {2, "UNI2", "Adapt frames palette to UNI-palette", 'G', 384, "", true, true, "UNI2Click"},
    {2, "N69", "Restore GIF frames by transparency", 'G', 366, "", true, true, "N69Click"},
    {2, "N70", "Compress GIF frames by transparency", 'G', 367, "", true, true, "N70Click"},
    {1, "N29", "BMPs/JPGs processing", 'G', 160, "", true, true, nullptr},
    {2, "N130", "Sequence view", 'G', 546, "Ctrl+J", true, true, "N130Click"},
    {2, "N125", "Batch processing", 'G', 542, "", true, true, nullptr},
    {3, "N32", "Colorizer", 'G', 103, "", true, true, "N32Click"},
    {3, "N30", "Contrast", 'G', 104, "", true, true, "N30Click"},
    {3, "N33", "Brightness", 'G', 105, "", true, true, "N33Click"},
    {3, "N34", "Color", 'G', 106, "", true, true, "N34Click"},
    {3, "N35", "Gamma", 'G', 107, "", true, true, "N35Click"},
    {3, "N122", "Extender", 'E', 10, "", true, true, "N122Click"},
    {3, "N132", "Crop", 'G', 672, "", true, true, "N132Click"},
    {3, "N133", "Raster size", 'G', 673, "", true, true, "N133Click"},
    {3, "N158", "RNG", '2', 15, "", true, true, "N158Click"},
    {2, "N126", "Convert", 'G', 543, "", true, true, nullptr},
    {3, "GIF4", "Convert BMP/JPG to GIF", 'G', 459, "", true, true, "GIF4Click"},
    {3, "GIFBMP1", "Convert GIF to BMP", 'G', 460, "", true, true, "GIFBMP1Click"},
    {3, "GIFJPG1", "Convert GIF to JPG", 'G', 461, "", true, true, "GIFJPG1Click"},
    {2, "N128", "Frame-sequence", 'G', 544, "", true, true, nullptr},
    {3, "N75", "Shift/copy frames", 'G', 547, "", true, true, "N75Click"},
    {3, "N129", "Freeze frame", 'G', 548, "", true, true, "N129Click"},
    {2, "N127", "Alien frames", 'G', 545, "", true, true, nullptr},
    {3, "N124", "Rename to N.xxx", 'G', 539, "", true, true, "N124Click"},
    {3, "Nxxx1", "Revert names by RNL-list", 'G', 541, "", true, true, "Nxxx1Click"},
    {1, "N115", "Tile editor", 'G', 534, "", true, true, nullptr},
    {2, "N116", "Tile preview", 'G', 535, "Ctrl+Y", true, true, "N116Click"},
    {2, nullptr, "-", 0, 0, "", true, true, nullptr},
    {2, "N118", "Separate picture to tiles", 'G', 537, "", true, true, "N118Click"},
    {2, "N134", "Delete equal tiles", 'G', 536, "", true, true, "N134Click"},
    {2, "N135", "Restore matrix using picture", 'G', 664, "", true, true, "N135Click"},
    {0, "N58", "Fonts", 'G', 285, "", true, true, nullptr},
    {1, "N59", "Open MLF font", 'G', 286, "Ctrl+F", true, true, "N59Click"},
    {1, "N60", "Close MLF font", 'G', 287, "Ctrl+Alt+F", true, true, "N60Click"},
    {1, "N62", "Browse MLF font", 'G', 288, "Ctrl+Shift+F", true, true, "N62Click"},
    {1, "N63", "Unpack MLF to BMPs", 'G', 289, "", true, true, "N63Click"},
    {1, "N64", "Pack BMPs to MLF", 'G', 290, "", true, true, "N64Click"},
    // Hidden and disabled as designed; no command of its own is built behind it.
    {1, "TFBMP1", "Сбор TTF шрифта из BMP букв", 0, 0, "", false, false, nullptr},
    {1, "N99", "Copy BMP chars", 'G', 486, "", true, true, "N99Click"},
    {1, "BMP6", "Processing BMP chars", 'G', 492, "", true, true, "BMP6Click"},
    {1, "BMP3", "Delete BMPs", 'G', 312, "", true, true, "BMP3Click"},
    {1, "TFMLF1", "Morlinta Font Creator (TTF -> MLF)", 'G', 291, "", true, true, "TFMLF1Click"},
    {0, "N119", "Alpha", 'G', 528, "", true, true, nullptr},
    {1, "N123", "Picture<->Clipboard", 'G', 529, "Ctrl+D", true, true, "N123Click"},
    {1, "N120", "Render picture with alpha-clipboard", 'G', 530, "", true, true, "N120Click"},
    {1, nullptr, "-", 0, 0, "", true, true, nullptr},
    {1, "N136", "Capture picture and alpha-clipboard for SuperPaste", 'G', 668, "Ctrl+Shift+C", true, true, "N136Click"},
    {1, "N137", "Cancel capture", 'G', 669, "Ctrl+Shift+X", true, true, "N137Click"},
    {1, "N162", "Alphapaste", '2', 27, "", true, true, nullptr},
    {2, "LR5", "From L+R to picture", '2', 30, "", true, true, "LR5Click"},
    {2, "LR4", "From L+R to picture/alpha-clipboard", '2', 31, "", true, true, "LR4Click"},
    {2, "PNG3", "From PNG to picture", '2', 32, "", true, true, "PNG3Click"},
    {2, "PNG2", "From PNG to picture/alpha-clipboard", '2', 33, "", true, true, "PNG2Click"},
    {1, "N140", "Create mask in clipboard", 'G', 675, "Ctrl+Shift+M", true, true, "N140Click"},
    {0, "N3D1", "3D", 'G', 385, "", true, true, nullptr},
    {1, "N3D6", "3D drawing", 'G', 421, "", true, true, nullptr},
    {2, "N74", "Active", 'G', 386, "Ctrl+T", true, true, "N74Click"},
    {1, "N3D3", "3D photo/video", 'G', 428, "", true, true, nullptr},
    {2, "N3D7", "3D photo using one cam", 'G', 429, "Ctrl+F6", true, true, "N3D7Click"},
    {2, "N3D4", "3D photo using two cams", 'G', 430, "Shift+F6", true, true, "N3D4Click"},
    {2, "N3D5", "3D video using two cams", 'G', 431, "Ctrl+Shift+F6", true, true, "N3D5Click"},
    {2, nullptr, "-", 0, 0, "", true, true, nullptr},
    {2, "mnu3DPhotoBMP", "BMP", 0, 0, "", true, true, nullptr},
    {3, "LR1", "Assemble BMP anaglyph-frame using L and R", 'G', 432, "", true, true, "LR1Click"},
    {3, "LR2", "Assemble BMP stereopair-frame using L and R", 'G', 434, "", true, true, "LR2Click"},
    {3, "BMP2DBMP1", "Restore BMP anaglyph-frame using 2D frames by brightness", 'G', 463, "", true, true, "BMP2DBMP1Click"},
    {3, "BMP2DBMP2", "Restore BMP stereopair-frame using 2D frames by brightness", 'G', 465, "", true, true, "BMP2DBMP2Click"},
    {2, "mnu3DPhotoJPG", "JPG", 0, 0, "", true, true, nullptr},
    {3, "JPGLR2", "Assemble JPG anaglyph-frame using L and R", 'G', 433, "", true, true, "JPGLR2Click"},
    {3, "JPGLR3", "Assemble JPG stereopair-frame using L and R", 'G', 435, "", true, true, "JPGLR3Click"},
    {3, "JPG2DJPG1", "Restore JPG anaglyph-frame using 2D frames by brightness", 'G', 464, "", true, true, "JPG2DJPG1Click"},
    {3, "JPG2DJPG2", "Restore JPG stereopair-frame using 2D frames by brightness", 'G', 466, "", true, true, "JPG2DJPG2Click"},
    {1, "alphapaste1", "3D alphapaste", '2', 28, "", true, true, nullptr},
    {2, "LR6", "From L+R to left and right frames", '2', 34, "", true, true, "LR6Click"},
    {2, "PNG4", "From PNG to left and right frames", '2', 35, "", true, true, "PNG4Click"},
    {1, "N94", "Generate", 'G', 436, "", true, true, nullptr},
    {2, "N96", "Picture/internal clipboard shift", 'G', 437, "", true, true, "N96Click"},
    {2, "Z1", "Create empty Z-map+picture in clipboard and comparator", 'G', 438, "", true, true, "Z1Click"},
    {2, "N97", "Restore Z-map+picture by brightness", 'G', 439, "", true, true, "N97Click"},
    {2, nullptr, "-", 0, 0, "", true, true, nullptr},
    {2, "Z12", "Assemble anaglyph using Z-map and picture in clipboard", 'G', 440, "", true, true, "Z12Click"},
    {2, "Z2", "Assemble stereopair using Z-map and picture in clipboard", 'G', 441, "", true, true, "Z2Click"},
    {2, "N76", "Generate left and right frames using Z-map and picture in clipboard", 'G', 442, "", true, true, "N76Click"},
    {2, "N150", "Generate left and right frames using anaglyph", 'G', 1089, "", true, true, "N150Click"},
    {2, nullptr, "-", 0, 0, "", true, true, nullptr},
    {2, "N78", "Assemble anaglyph using left and right frame", 'G', 443, "", true, true, "N78Click"},
    {2, "N80", "Assemble stereopair using left and right frame", 'G', 444, "", true, true, "N80Click"},
    {1, "N92", "Files", 'G', 445, "", true, true, nullptr},
    {2, "MPO2", "Open MPO-file as left and right frames", 'G', 446, "", true, true, "MPO2Click"},
    {2, "MPO1", "Save left and right frames as MPO-file", 'G', 447, "", true, true, "MPO1Click"},
    {2, "JPS1", "Open JPS-file as left and right frames", 'G', 757, "", true, true, "JPS1Click"},
    {2, "JPS2", "Save left and right frames as JPS-file", 'G', 758, "", true, true, "JPS2Click"},
    {2, nullptr, "-", 0, 0, "", true, true, nullptr},
    {2, "LR3", "Open L and R files as left and right frames", 'G', 448, "", true, true, "LR3Click"},
    {2, "BMP4", "Save left and right frames as L and R files (BMP24)", 'G', 449, "", true, true, "BMP4Click"},
    {2, "JPGLR1", "Save left and right frames as L and R files (JPG)", 'G', 450, "", true, true, "JPGLR1Click"},
    {1, "N84", "Service", 'G', 451, "", true, true, nullptr},
    {2, "N85", "Add eye-points to stereopair", 'G', 452, "", true, true, "N85Click"},
    {2, "N88", "Paint empty pixels", 'G', 454, "", true, true, "N88Click"},
    {2, "N3D8", "Shift L and R frames after 3D photo", 'G', 453, "", true, true, "N3D8Click"},
    {2, "N82", "Restoring by brightness: light before dark", 'G', 467, "", true, true, "N82Click"},
    {2, "Z4", "Antialiasing for Z-map processing", 'G', 1087, "", true, true, "Z4Click"},
    {2, "N3D2", "Max 3D depth", 'G', 455, "", true, true, nullptr},
    {3, "N1281", "4", 0, 0, "", true, true, "N1281Click"},
    {3, "N641", "8", 0, 0, "", true, true, "N641Click"},
    {3, "N321", "16", 0, 0, "", true, true, "N321Click"},
    {3, "N161", "32", 0, 0, "", true, true, "N161Click"},
    {3, "N810", "64", 0, 0, "", true, true, "N810Click"},
    {3, "N410", "128", 0, 0, "", true, true, "N410Click"},
    {2, nullptr, "-", 0, 0, "", true, true, nullptr},
    {2, "N83", "Copy picture to buffer", 'G', 456, "", true, true, "N83Click"},
    {2, "N89", "Put internal clipboard to comparator", 'G', 457, "", true, true, "N89Click"},
    {1, "N77", "Anaglyph glasses test", 'G', 458, "", true, true, "N77Click"},
    {0, "N151", "RNG", 'G', 1099, "", true, true, nullptr},
    {1, "N154", "Random drawing", 'G', 1102, "Ctrl+Shift+R", true, true, "N154Click"},
    {1, "N159", "Step of random drawing", '2', 19, "Ctrl+Alt+R", true, true, "N159Click"},
    {1, "Cke1", "Random cursor position", 'G', 318, "", true, true, "Cke1Click"},
    {1, "N155", "Random cursor position (in selection)", '2', 16, "Ctrl+R", true, true, "N155Click"},
    {1, "N156", "Random selection", '2', 17, "", true, true, "N156Click"},
    {1, "N152", "Random FC", 'G', 1100, "", true, true, "N152Click"},
    {1, "N153", "Random BC", 'G', 1101, "", true, true, "N153Click"},
    {1, "N157", "Random shape", '2', 18, "", true, true, "N157Click"},
    {0, "N14", "Options", 'G', 26, "", true, true, nullptr},
    {1, "N112", "Common", 'G', 532, "", true, true, nullptr},
    {2, "N113", "Effect-action outside of defined color", 'G', 533, "", true, true, "N113Click"},
    {2, "N147", "Load previous session during launch", 'G', 717, "", true, true, "N147Click"},
    {2, "GIF5", "GIF loading: fill transparent pixels with FC", 'G', 822, "", true, true, "GIF5Click"},
    {2, "N160", "Fast UI repaint (for slow PCs)", '2', 25, "", true, true, "N160Click"},
    {2, "ASCIIWin9x1", "Text: ASCII-arts for Win9x", '2', 94, "", true, true, "ASCIIWin9x1Click"},
    {1, "N2561", "256-colors mode", 'G', 41, "", true, true, nullptr},
    {2, "UNI3", "UNI-palette color count", '2', 64, "", true, true, nullptr},
    {3, "N2562", "256", 0, 0, "", true, true, "N2562Click"},
    {3, "N1282", "128", 0, 0, "", true, true, "N1282Click"},
    {3, "N642", "64", 0, 0, "", true, true, "N642Click"},
    {3, "N322", "32", 0, 0, "", true, true, "N322Click"},
    {3, "N169", "16", 0, 0, "", true, true, "N169Click"},
    {3, "N811", "8", 0, 0, "", true, true, "N811Click"},
    {3, "N172", "<->", 0, 0, "Ctrl+Shift+U", true, true, "N172Click"},
    {2, "N26", "Color interpolation", 'G', 130, "", true, true, nullptr},
    {3, "UNI1", "UNI", 0, 0, "", true, true, "UNI1Click"},
    {3, "Hyper1", "Hyper-palette", 'G', 40, "", true, true, "Hyper1Click"},
    {3, "N170", "Current palette, 1 equal/zero color", '2', 65, "", true, true, "N170Click"},
    {3, "N171", "Current palette, 1 nearest color", '2', 66, "", true, true, "N171Click"},
    {3, "N210", "Current palette, 2 colors, absolute", '2', 67, "", true, true, "N210Click"},
    {3, "N211", "Current palette, 2 colors, relative", '2', 68, "", true, true, "N211Click"},
    {3, "N310", "Current palette, 3 colors, absolute", '2', 69, "", true, true, "N310Click"},
    {3, "N311", "Current palette, 3 colors, relative", '2', 70, "", true, true, "N311Click"},
    {3, "N411", "Current palette, 4 colors, absolute", '2', 71, "", true, true, "N411Click"},
    {3, "N412", "Current palette, 4 colors, relative", '2', 72, "", true, true, "N412Click"},
    {2, "N17", "UNI-Palette adaptation", 'G', 37, "", true, true, nullptr},
    {3, "UNI11", "UNI-palette simple", 'G', 38, "", true, true, "UNI11Click"},
    {3, "UNI21", "UNI-palette super", 'G', 39, "", true, true, "UNI21Click"},
    {3, nullptr, "-", 0, 0, "", true, true, nullptr},
    {3, "N68", "<->", 0, 0, "Ctrl+U", true, true, "N68Click"},
    {1, "Wubra2", "Wubra", 0, 0, "", true, true, nullptr},
    {2, "WubraHDDRAM1", "File: use HDD instead of RAM", 'G', 976, "", true, true, "WubraHDDRAM1Click"},
    {2, "HDDRAM1", "Instruments/CB: use HDD instead of RAM", 'G', 977, "", true, true, "HDDRAM1Click"},
    {2, "WubraAllCodecs1", "Show all codecs", 'G', 975, "", true, true, "WubraAllCodecs1Click"},
    {2, "WubraComments1", "Note input: comments with guitar string numbers", 'G', 1044, "", true, true, "WubraComments1Click"},
    {1, "mnuOxaTavik", "Oxa/Tavik", 0, 0, "", true, true, nullptr},
    {2, "OxaTavik1", "Oxa/Tavik fullscreen mode", '2', 98, "", true, true, "OxaTavik1Click"},
    {2, "Useragent1", "Oxa like GoogleBot", 'G', 811, "", true, true, "Useragent1Click"},
    {2, "loginIEOxa1", "Oxa in silent mode", 'G', 762, "", true, true, "loginIEOxa1Click"},
    {1, "N164", "Virtual keyboard", '2', 47, "", true, true, nullptr},
    {2, "N163", "Zoom", '2', 43, "", true, true, "N163Click"},
    {2, "N165", "Binding", '2', 48, "", true, true, nullptr},
    {3, "N166", "Top", '2', 49, "", true, true, "N166Click"},
    {3, "N167", "Center", '2', 50, "", true, true, "N167Click"},
    {3, "N168", "Bottom", '2', 51, "", true, true, "N168Click"},
    {1, "N174", "Minipalette", '2', 77, "", true, true, nullptr},
    {2, "N175", "Binding", '2', 48, "", true, true, nullptr},
    {3, "N177", "Near to FC/BC cells", '2', 79, "", true, true, "N177Click"},
    {3, "N178", "Right-Top", '2', 80, "", true, true, "N178Click"},
    {3, "N179", "Right-Bottom", '2', 81, "", true, true, "N179Click"},
    {3, "N180", "Left-Bottom", '2', 82, "", true, true, "N180Click"},
    {2, "N173", "Show by left click on FC/BC", '2', 76, "", true, true, "N173Click"},
    {2, "N176", "Hide after doubleclick on palette color", '2', 78, "", true, true, "N176Click"},
    {0, "N87", "Extra", 'G', 472, "", true, true, nullptr},
    {1, "VribPlayer1", "Vrib Music Generator", 'G', 471, "", true, true, nullptr},
    {2, "N142", "Play", 'G', 682, "Ctrl+P", true, true, "N142Click"},
    {2, "N144", "Save current melody to MID/WBR", 'G', 693, "Alt+P", true, true, "N144Click"},
    {2, "N143", "Settings", 'G', 683, "Ctrl+Shift+P", true, true, "N143Click"},
    {2, "MIDI1", "MIDI/WBR-blaster", 'G', 684, "Shift+P", true, true, "MIDI1Click"},
    {1, "Wubra1", "Wubra sound editor", 'G', 473, "Ctrl+Q", true, true, "Wubra1Click"},
    {1, "N73", "Oxa mini-browser", 'G', 474, "Ctrl+B", true, true, "N73Click"},
    {1, "IRC1", "Tavik IRC-chat", 'G', 475, "Ctrl+I", true, true, "IRC1Click"},
    {1, "Rondu1", "Rondu 3D editor", 'G', 874, "Ctrl+H", true, true, "Rondu1Click"},
    {1, "FTPWend1", "Wend FTP-client", 'G', 720, "", false, true, nullptr},
    {1, "EmailZento1", "Zento email-client", 'G', 721, "", false, true, nullptr},
    {1, "N139", "Games", 'G', 674, "", false, true, nullptr},
    {1, "N149", "Taverin", 'G', 777, "Ctrl+E", true, true, "N149Click"},
    {1, "N145", "Special", 'G', 697, "", true, true, nullptr},
    {2, "RAW1", "Raw-log site analyzer", 'G', 698, "", true, true, "RAW1Click"},
    {2, "N148", "Download file", 'G', 730, "", true, true, "N148Click"},
    {2, "C1", "Synchronize time", 'G', 737, "", true, true, "C1Click"},
    {2, "Oxa1", "Open file in Oxa browser", 'G', 755, "Ctrl+Shift+B", true, true, "Oxa1Click"},
    {0, "Language1", "Язык/Language", 'G', 477, "", true, true, nullptr},
    {1, "N10", "Русский", 'G', 478, "", true, true, "N10Click"},
    {1, "English1", "English", 'G', 479, "", true, true, "English1Click"},
    {0, "N36", "Help", 'G', 167, "", true, true, nullptr},
    {1, "N40", "What???", 'G', 192, "", true, true, "N40Click"},
    {1, "N37", "Help", 'G', 168, "F1", true, true, "N37Click"},
    {1, "N98", "Training", 'K', 15, "", true, true, "N98Click"},
    {1, "N39", "Check MLN updates ", 'G', 175, "", true, true, "N39Click"},
    {1, "MLN1", "Web-page and newest MLN beta", 'G', 643, "", true, true, "MLN1Click"},
    {1, "N53", "Test crash", 'G', 235, "", true, true, "N53Click"},
    {1, "N114", "Safe restart", 'G', 521, "", true, true, "N114Click"},
    {1, "N146", "Battery charge", 'G', 716, "Shift+F1", true, true, "N146Click"},
    {1, nullptr, "-", 0, 0, "", true, true, nullptr},
    {1, "Morlinta1", "About Morlinta", 'G', 165, "", true, true, "Morlinta1Click"},
    {0, "mnuService", "service", 0, 0, "", true, false, nullptr},
    {1, "maximiz1", "maximiz", 0, 0, "F2", true, true, "maximiz1Click"},
    {1, "layout1", "layout", 0, 0, "F4", true, true, "layout1Click"},
    {1, "virtkey1", "virtkey", 0, 0, "F12", true, true, "virtkey1Click"},
    {1, "compr1", "compr", 0, 0, "Ctrl+K", true, true, "compr1Click"},
    {1, "prevframe1", "prevframe", 0, 0, "F6", true, true, "prevframe1Click"},
    {1, "nextframe1", "nextframe", 0, 0, "F8", true, true, "nextframe1Click"},
    {1, "animenab1", "animenab", 0, 0, "F7", true, true, "animenab1Click"},
    {1, "multibuffer1", "multibuffer", 0, 0, "F11", true, true, "multibuffer1Click"},
    {1, "nextclearframe1", "nextclearframe", 0, 0, "Ctrl+F8", true, true, "nextclearframe1Click"},
    {1, "wmin1", "wmin", 0, 0, "F9", true, true, "wmin1Click"},
    {1, "wplu1", "wplu", 0, 0, "F10", true, true, "wplu1Click"},
    {1, "hmin1", "hmin", 0, 0, "Ctrl+F9", true, true, "hmin1Click"},
    {1, "hplu1", "hplu", 0, 0, "Ctrl+F10", true, true, "hplu1Click"},
};

// Check marks as the window is designed: the defaults the settings file starts from.
constexpr const char* kCheckedAtStart[] = {
    "N85", "N88", "N3D8", "N82", "N641", "UNI21", "N147", "loginIEOxa1", "WubraComments1",
    "Z4", "N166", "N2562", "N176", "N177", "N10"};

// Turns the name of one key, without modifiers, into its virtual-key code. Names are matched
// exactly, capitals included, and 0 comes back for a name it does not know, so a misspelt key in
// the table raises no error here.
WORD key_of(const std::string& k) {
  // Single characters are handled first, which keeps the letter "F" apart from the function keys:
  // "F" is the letter key, while "F5" has two characters and goes on to the branch below.
  if (k.size() == 1) {
    const char c = k[0];
    // The virtual-key codes of the capital letters and of the digits equal their ASCII codes, so
    // the character itself is the result: 'N' gives 0x4E.
    if (c >= 'A' && c <= 'Z') return WORD(c);
    if (c >= '0' && c <= '9') return WORD(c);
    // Punctuation cannot be passed through as letters are: the ASCII code of the comma, 0x2C, is
    // the virtual-key code of Print Screen, and that of the full stop, 0x2E, is Delete.
    if (c == ',') return VK_OEM_COMMA;
    if (c == '.') return VK_OEM_PERIOD;
  }
  // The codes of the function keys follow one another, so "F11" gives VK_F1 + 11 - 1 = VK_F11.
  // std::stoi throws when no number follows the F, so any other key name that begins with F has to
  // be tested before this line.
  if (k.size() >= 2 && k[0] == 'F') return WORD(VK_F1 + std::stoi(k.substr(1)) - 1);
  // Of the arrows the menu table uses Right (N48) and Down (N20); the other two are accepted for
  // the same spelling.
  if (k == "Right") return VK_RIGHT;
  if (k == "Left") return VK_LEFT;
  if (k == "Up") return VK_UP;
  if (k == "Down") return VK_DOWN;
  // Reached by unknown names and also by single characters that the first branch does not list,
  // such as lower-case letters.
  return 0;
}

// "Ctrl+Alt+O" -> the shortcut value; the key is the text after the last '+' ("Ctrl+," too).
TShortCut parse_shortcut(const std::string& text) {
  // An item without keys gets the shortcut value 0 directly, without going through the key lookup.
  if (text.empty()) return 0;
  TShiftState shift;
  // Start of the text not yet used up. For "Ctrl+Shift+O" it moves from 0 to 5 and then to 11,
  // where only "O" is left as the key.
  std::size_t start = 0;
  for (;;) {
    // Each pass takes one modifier, so they may come in any order and number.
    const std::size_t plus = text.find('+', start);
    // Ends the modifiers when no '+' is left or when the '+' is the last character. The second
    // test leaves a closing '+' in the key text and does not cut off an empty key behind it.
    if (plus == std::string::npos || plus + 1 >= text.size()) break;
    const std::string mod = text.substr(start, plus - start);
    // A word that is none of the three modifiers ends the loop with start unmoved, so the word and
    // all that follows it go to key_of as one key name. "Win+A" therefore ends up with key code 0.
    if (mod == "Ctrl") shift << ssCtrl;
    else if (mod == "Alt") shift << ssAlt;
    else if (mod == "Shift") shift << ssShift;
    else break;
    // Moves past the '+' only after the modifier was recognised; the test above made sure that at
    // least one character follows.
    start = plus + 1;
  }
  // Joins the key code with the collected modifiers. "Ctrl+," arrives here with "," as the key
  // text and ssCtrl in the set.
  return ShortCut(key_of(text.substr(start)), shift);
}

// Gives the caption of a row in the language the text tables answer in at the time of the call.
// BuildMainMenu and RecaptionMainMenu both use it, so an item gets its text by the same rule at
// the start and after a change of language.
AnsiString caption_of(const MenuRow& r) {
  // The table's literals are UTF-8 and some are Cyrillic, such as the caption of N10, so they have
  // to be converted explicitly.
  AnsiString s = AnsiString::FromUtf8(r.caption);
  // The lookups receive the text in s and leave their result there. A new table letter needs a
  // case here; without one its rows would keep the English text.
  switch (r.table) {
    case 'G': Lg::GR(r.id, s); break;
    case '2': Lg2::GR(r.id, s); break;
    case 'K': Lg::KKO(r.id, s); break;
    case 'E': Lg::EF(r.id, s); break;
    // Table 0 ends here, and the fixed caption goes out as it was converted.
    default: break;
  }
  return s;
}

// The click handlers the table names, but the program's own, which app::install_hooks adds.
using shell::main_menu::Handler;
// Registry from handler name to TForm1 method, shared by add_handler, which writes to it, and
// handler, which reads it. As a static inside a function it is filled on first use, so it is ready
// however early another part of the program adds its handlers.
std::map<std::string, Handler>& handlers() {
  // Filled once, on the first call. The keys must match the handler column of kMenu letter for
  // letter. Names that kMenu uses but this list lacks, such as N5Click, N10Click and
  // Morlinta1Click, have to come in through add_handler before the main window is constructed.
  static std::map<std::string, Handler> table = {
      {"N30Click", &TForm1::N30Click},
      {"N32Click", &TForm1::N32Click},
      {"N33Click", &TForm1::N33Click},
      {"N34Click", &TForm1::N34Click},
      {"N35Click", &TForm1::N35Click},
      {"N122Click", &TForm1::N122Click},
      {"N132Click", &TForm1::N132Click},
      {"N133Click", &TForm1::N133Click},
      {"N158Click", &TForm1::N158Click},
      {"N124Click", &TForm1::N124Click},
      {"Nxxx1Click", &TForm1::Nxxx1Click},
      {"N75Click", &TForm1::N75Click},
      {"N129Click", &TForm1::N129Click},
      {"N130Click", &TForm1::N130Click},
      {"N154Click", &TForm1::N154Click},
      {"N159Click", &TForm1::N159Click},
      {"N152Click", &TForm1::N152Click},
      {"N153Click", &TForm1::N153Click},
      {"N155Click", &TForm1::N155Click},
      {"N156Click", &TForm1::N156Click},
      {"N157Click", &TForm1::N157Click},
      {"N59Click", &TForm1::N59Click},
      {"N60Click", &TForm1::N60Click},
      {"N62Click", &TForm1::N62Click},
      {"N63Click", &TForm1::N63Click},
      {"N64Click", &TForm1::N64Click},
      {"N99Click", &TForm1::N99Click},
      {"BMP6Click", &TForm1::BMP6Click},
      {"BMP3Click", &TForm1::BMP3Click},
      {"TFMLF1Click", &TForm1::TFMLF1Click},
      {"N9Click", &TForm1::N9Click},
      {"N13Click", &TForm1::N13Click},
      {"N19Click", &TForm1::N19Click},
      {"N20Click", &TForm1::N20Click},
      {"N108Click", &TForm1::N108Click},
      {"N109Click", &TForm1::N109Click},
      {"N110Click", &TForm1::N110Click},
      {"N6RealClick", &TForm1::N6RealClick},
      {"Clipboard1Click", &TForm1::Clipboard1Click},
      {"Comparator1Click", &TForm1::Comparator1Click},
      {"Webcam1Click", &TForm1::Webcam1Click},
      {"N28Click", &TForm1::N28Click},
      {"AVI4Click", &TForm1::AVI4Click},
      {"N3D7Click", &TForm1::N3D7Click},
      {"N3D4Click", &TForm1::N3D4Click},
      {"N3D5Click", &TForm1::N3D5Click},
      {"LR1Click", &TForm1::LR1Click},
      {"LR2Click", &TForm1::LR2Click},
      {"JPGLR2Click", &TForm1::JPGLR2Click},
      {"JPGLR3Click", &TForm1::JPGLR3Click},
      {"BMP2DBMP1Click", &TForm1::BMP2DBMP1Click},
      {"BMP2DBMP2Click", &TForm1::BMP2DBMP2Click},
      {"JPG2DJPG1Click", &TForm1::JPG2DJPG1Click},
      {"JPG2DJPG2Click", &TForm1::JPG2DJPG2Click},
      {"WindowsClipboard1Click", &TForm1::WindowsClipboard1Click},
      {"WindowsClipboardClipboard1Click", &TForm1::WindowsClipboardClipboard1Click},
      {"N50Click", &TForm1::N50Click},
      {"N113Click", &TForm1::N113Click},
      {"N147Click", &TForm1::N147Click},
      {"GIF5Click", &TForm1::GIF5Click},
      {"N160Click", &TForm1::N160Click},
      {"ASCIIWin9x1Click", &TForm1::ASCIIWin9x1Click},
      {"WubraHDDRAM1Click", &TForm1::WubraHDDRAM1Click},
      {"HDDRAM1Click", &TForm1::HDDRAM1Click},
      {"WubraAllCodecs1Click", &TForm1::WubraAllCodecs1Click},
      {"WubraComments1Click", &TForm1::WubraComments1Click},
      {"N100Click", &TForm1::N100Click},
      {"compr1Click", &TForm1::compr1Click},
      {"C1Click", &TForm1::C1Click},
      {"N146Click", &TForm1::N146Click},
      {"N148Click", &TForm1::N148Click},
      {"RAW1Click", &TForm1::RAW1Click},
      {"N40Click", &TForm1::N40Click},
      {"N37Click", &TForm1::N37Click},
      {"N98Click", &TForm1::N98Click},
      {"MLN1Click", &TForm1::MLN1Click},
      {"N142Click", &TForm1::N142Click},
      {"N144Click", &TForm1::N144Click},
      {"N143Click", &TForm1::N143Click},
      {"MIDI1Click", &TForm1::MIDI1Click},
      {"Wubra1Click", &TForm1::Wubra1Click},
      {"N73Click", &TForm1::N73Click},
      {"Oxa1Click", &TForm1::Oxa1Click},
      {"IRC1Click", &TForm1::IRC1Click},
      {"N149Click", &TForm1::N149Click},
      {"Rondu1Click", &TForm1::Rondu1Click},
      {"OxaTavik1Click", &TForm1::OxaTavik1Click},
      {"Useragent1Click", &TForm1::Useragent1Click},
      {"loginIEOxa1Click", &TForm1::loginIEOxa1Click},
      {"N66Click", &TForm1::N66Click},
      {"BMP2Click", &TForm1::BMP2Click},
      {"BMP241Click", &TForm1::BMP241Click},
      {"ClipboardBMP241Click", &TForm1::ClipboardBMP241Click},
      {"JPG1Click", &TForm1::JPG1Click},
      {"ICO1Click", &TForm1::ICO1Click},
      {"PNG1Click", &TForm1::PNG1Click},
      {"WBMP2Click", &TForm1::WBMP2Click},
      {"GIF1Click", &TForm1::GIF1Click},
      {"N65Click", &TForm1::N65Click},
      {"BMP1Click", &TForm1::BMP1Click},
      {"GIF2Click", &TForm1::GIF2Click},
      {"PAL1Click", &TForm1::PAL1Click},
      {"PAL2Click", &TForm1::PAL2Click},
      {"N43Click", &TForm1::N43Click},
      {"N44Click", &TForm1::N44Click},
      {"N45Click", &TForm1::N45Click},
      {"N15Click", &TForm1::N15Click},
      {"N23Click", &TForm1::N23Click},
      {"N46Click", &TForm1::N46Click},
      {"N47Click", &TForm1::N47Click},
      {"multibuffer1Click", &TForm1::multibuffer1Click},
      {"HTM1Click", &TForm1::HTM1Click},
      {"Binary1Click", &TForm1::Binary1Click},
      {"N116Click", &TForm1::N116Click},
      {"N118Click", &TForm1::N118Click},
      {"N134Click", &TForm1::N134Click},
      {"N135Click", &TForm1::N135Click},
      // Commands menu, pixel search and the canvas steppers' keys
      {"N48Click", &TForm1::N48Click},
      {"N16Click", &TForm1::N16Click},
      {"N102Click", &TForm1::N102Click},
      {"N106Click", &TForm1::N106Click},
      {"N103Click", &TForm1::N103Click},
      {"N105Click", &TForm1::N105Click},
      {"wmin1Click", &TForm1::wmin1Click},
      {"wplu1Click", &TForm1::wplu1Click},
      {"hmin1Click", &TForm1::hmin1Click},
      {"hplu1Click", &TForm1::hplu1Click},
      {"N25Click", &TForm1::N25Click},
      {"Cke1Click", &TForm1::Cke1Click},
      {"N163Click", &TForm1::N163Click},
      {"N166Click", &TForm1::N166Click},
      {"N167Click", &TForm1::N167Click},
      {"N168Click", &TForm1::N168Click},
      {"virtkey1Click", &TForm1::virtkey1Click},
      // the 3D menu
      {"N74Click", &TForm1::N74Click},
      {"N96Click", &TForm1::N96Click},
      {"Z1Click", &TForm1::Z1Click},
      {"N97Click", &TForm1::N97Click},
      {"Z12Click", &TForm1::Z12Click},
      {"Z2Click", &TForm1::Z2Click},
      {"N76Click", &TForm1::N76Click},
      {"N150Click", &TForm1::N150Click},
      {"N78Click", &TForm1::N78Click},
      {"N80Click", &TForm1::N80Click},
      {"N85Click", &TForm1::N85Click},
      {"N88Click", &TForm1::N88Click},
      {"N3D8Click", &TForm1::N3D8Click},
      {"N82Click", &TForm1::N82Click},
      {"Z4Click", &TForm1::Z4Click},
      {"N1281Click", &TForm1::N1281Click},
      {"N641Click", &TForm1::N641Click},
      {"N321Click", &TForm1::N321Click},
      {"N161Click", &TForm1::N161Click},
      {"N810Click", &TForm1::N810Click},
      {"N410Click", &TForm1::N410Click},
      {"N83Click", &TForm1::N83Click},
      {"N89Click", &TForm1::N89Click},
      {"N77Click", &TForm1::N77Click},
      // stereo files and the alpha commands
      {"MPO2Click", &TForm1::MPO2Click},
      {"MPO1Click", &TForm1::MPO1Click},
      {"JPS1Click", &TForm1::JPS1Click},
      {"JPS2Click", &TForm1::JPS2Click},
      {"LR3Click", &TForm1::LR3Click},
      {"BMP4Click", &TForm1::BMP4Click},
      {"JPGLR1Click", &TForm1::JPGLR1Click},
      {"LR4Click", &TForm1::LR4Click},
      {"LR5Click", &TForm1::LR5Click},
      {"PNG3Click", &TForm1::PNG3Click},
      {"PNG2Click", &TForm1::PNG2Click},
      {"LR6Click", &TForm1::LR6Click},
      {"PNG4Click", &TForm1::PNG4Click},
      {"comapaste1Click", &TForm1::comapaste1Click},
      {"N123Click", &TForm1::N123Click},
      {"N120Click", &TForm1::N120Click},
      {"N136Click", &TForm1::N136Click},
      {"N137Click", &TForm1::N137Click},
      {"N140Click", &TForm1::N140Click},
      // video
      {"AVIJPG1Click", &TForm1::AVIJPG1Click},
      {"AVIBMPJPG1Click", &TForm1::AVIBMPJPG1Click},
      {"AVI1Click", &TForm1::AVI1Click},
      {"AVI2Click", &TForm1::AVI2Click},
      // animated GIF tools
      {"animGIFGIF1Click", &TForm1::animGIFGIF1Click},
      {"GIF3Click", &TForm1::GIF3Click},
      {"N69Click", &TForm1::N69Click},
      {"N70Click", &TForm1::N70Click},
      {"UNI2Click", &TForm1::UNI2Click},
      {"GIF4Click", &TForm1::GIF4Click},
      {"GIFBMP1Click", &TForm1::GIFBMP1Click},
      {"GIFJPG1Click", &TForm1::GIFJPG1Click},
      // the frame animation panel's keys
      {"prevframe1Click", &TForm1::prevframe1Click},
      {"nextframe1Click", &TForm1::nextframe1Click},
      {"nextclearframe1Click", &TForm1::nextclearframe1Click},
      {"animenab1Click", &TForm1::animenab1Click},
      // new picture, session save, the canvas pop-up at the cursor and the frame's keys
      {"N2Click", &TForm1::N2Click},
      {"N49Click", &TForm1::N49Click},
      {"N52Click", &TForm1::N52Click},
      {"maximiz1Click", &TForm1::maximiz1Click},
      {"layout1Click", &TForm1::layout1Click},
      // the picture's mode, the UNI palette's size, the colour interpolation, the adaptation
      {"N24bpp8bpp1Click", &TForm1::N24bpp8bpp1Click},
      {"N24bpp8bpp2Click", &TForm1::N24bpp8bpp2Click},
      {"N2562Click", &TForm1::N2562Click},
      {"N1282Click", &TForm1::N1282Click},
      {"N642Click", &TForm1::N642Click},
      {"N322Click", &TForm1::N322Click},
      {"N169Click", &TForm1::N169Click},
      {"N811Click", &TForm1::N811Click},
      {"N172Click", &TForm1::N172Click},
      {"UNI1Click", &TForm1::UNI1Click},
      {"Hyper1Click", &TForm1::Hyper1Click},
      {"N170Click", &TForm1::N170Click},
      {"N171Click", &TForm1::N171Click},
      {"N210Click", &TForm1::N210Click},
      {"N211Click", &TForm1::N211Click},
      {"N310Click", &TForm1::N310Click},
      {"N311Click", &TForm1::N311Click},
      {"N411Click", &TForm1::N411Click},
      {"N412Click", &TForm1::N412Click},
      {"UNI11Click", &TForm1::UNI11Click},
      {"UNI21Click", &TForm1::UNI21Click},
      {"N68Click", &TForm1::N68Click},
      // the minipalette's options
      {"N177Click", &TForm1::N177Click},
      {"N178Click", &TForm1::N178Click},
      {"N179Click", &TForm1::N179Click},
      {"N180Click", &TForm1::N180Click},
      {"N173Click", &TForm1::N173Click},
      {"N176Click", &TForm1::N176Click},
  };
  // Returned by reference, so that what add_handler stores stays in the one table that later
  // lookups read.
  return table;
}

// Turns the mark of an option item over. The item is a TForm1 member that BuildMainMenu sets, so
// the toggles below depend on the menu having been built.
void flip(TMenuItem* item) { item->Checked = !item->Checked; }

// Index of the named menu items, used by BuildMainMenu, RecaptionMainMenu and FindMenuItem. It is
// one map for the whole program and not one per form, so it describes the menu built last. Its
// pointers do not own the items, which are created with MainMenu1 as their owner. Separators have
// no name and are not in it.
std::map<std::string, TMenuItem*>& items_by_name() {
  static std::map<std::string, TMenuItem*> items;
  return items;
}
}  // namespace

// Creates the menu in one pass over kMenu, then sets the marks, then fills the TForm1 members. The
// constructor calls it before it assigns Menu and before it makes the other controls, so they can
// count on the item members. All handlers that kMenu names must be registered before this call.
void TForm1::BuildMainMenu() {
  MainMenu1 = new TMainMenu(this);
  auto& by_name = items_by_name();
  // The map outlives the form, so pointers to the items of an earlier menu are dropped before new
  // ones are stored.
  by_name.clear();
  // Path from the root to the row added last: parents[d] is the item that a row of depth d goes
  // under. The root is the menu's own item list, which takes the rows of depth 0.
  std::vector<TMenuItem*> parents = {MainMenu1->Items};
  for (const MenuRow& r : kMenu) {
    // Cuts the path back to the parent of this row. After Binary1 the path is root, N1, N3,
    // Binary1; N7 has depth 1, so two entries remain and N1 is the last. A row that skipped a
    // level would make the vector grow with null pointers, and the Add below would go through one
    // of them.
    parents.resize(std::size_t(r.depth) + 1);
    // The menu is the owner of each item, whatever its depth; its place in the tree comes from the
    // Add call below and not from the owner.
    auto* item = new TMenuItem(MainMenu1);
    // A row without a name is a dividing line. It gets neither name, shortcut nor handler, and so
    // it cannot be found later by FindMenuItem.
    if (!r.name) {
      item->Caption = "-";
    } else {
      // The item carries the same name as its map key, so a lookup by component name and one
      // through FindMenuItem use the same text.
      item->Name = r.name;
      item->Caption = caption_of(r);
      // Set once, when the menu is built: RecaptionMainMenu changes captions only, so the keys
      // stay the same in each language.
      item->ShortCut = parse_shortcut(r.shortcut);
      item->Enabled = r.enabled;
      item->Visible = r.visible;
      // Stored while the rows are walked, because everything after the loop finds its items
      // through this map.
      by_name[r.name] = item;
      // The name is resolved now and not at the click, so a missing handler shows up as soon as
      // the main window is constructed. The event keeps the method found here; a handler
      // registered under the same name later does not reach items that already exist.
      if (r.handler) item->OnClick = platform::method(this, shell::main_menu::handler(r.handler));
    }
    // The item is added before it joins the path, while the last entry is still its parent. In the
    // opposite order it would be added to itself.
    parents.back()->Add(item);
    // Every row joins the path, as a row does not say whether children follow. If none do, the
    // resize of the next row removes it again.
    parents.push_back(item);
  }
  // Runs after the loop because at() throws for a name that is not in the map yet. Only the marks
  // are set: values that a click handler keeps beside its mark are not touched, such as
  // Unit28::csilent, which loginIEOxa1Click sets along with the mark.
  for (const char* n : kCheckedAtStart) by_name.at(n)->Checked = true;
  // The maximum depth: one of six, shown as a radio group.
  for (const char* n : {"N1281", "N641", "N321", "N161", "N810", "N410"}) {
    // The digits in these names are not the depths: N1281 reads 4, N641 reads 8 and N410 reads
    // 128. Exactly one of the six, N641, is in kCheckedAtStart, so the group starts with a single
    // choice, the depth 8.
    by_name.at(n)->RadioItem = true;
    // The common non-zero index ties the six together as one group. The other choices of one among
    // several, such as the UNI-palette sizes from N2562 on, are not made radio items here.
    by_name.at(n)->GroupIndex = 1;
  }
  // Uses at() so that a member whose row was removed or renamed stops the construction with
  // std::out_of_range. When this method returns, none of the members assigned through it is null.
  const auto find = [&](const char* n) { return by_name.at(n); };
  // From here on the TForm1 members are pointed at the items, in the order of the table. They hold
  // the same pointers as the map, so item and member stay one object, and RecaptionMainMenu can
  // change texts without touching them.
  N52 = find("N52");
  N1 = find("N1");
  N2 = find("N2");
  N3 = find("N3");
  N65 = find("N65");
  N6Real = find("N6Real");
  Clipboard1 = find("Clipboard1");
  Comparator1 = find("Comparator1");
  WindowsClipboard1 = find("WindowsClipboard1");
  WindowsClipboardClipboard1 = find("WindowsClipboardClipboard1");
  // Starts disabled, as do GIF1, BMP2 and GIF2, so these members are needed to switch the commands
  // on.
  BMP1 = find("BMP1");
  GIF1 = find("GIF1");
  PAL1 = find("PAL1");
  Binary1 = find("Binary1");
  N7 = find("N7");
  N66 = find("N66");
  BMP2 = find("BMP2");
  BMP241 = find("BMP241");
  ClipboardBMP241 = find("ClipboardBMP241");
  GIF2 = find("GIF2");
  PNG1 = find("PNG1");
  WBMP2 = find("WBMP2");
  ICO1 = find("ICO1");
  JPG1 = find("JPG1");
  PAL2 = find("PAL2");
  HTM1 = find("HTM1");
  N49 = find("N49");
  N50 = find("N50");
  N5 = find("N5");
  N42 = find("N42");
  N43 = find("N43");
  N44 = find("N44");
  N45 = find("N45");
  N47 = find("N47");
  N46 = find("N46");
  comapaste1 = find("comapaste1");
  N104 = find("N104");
  N102 = find("N102");
  N106 = find("N106");
  N103 = find("N103");
  N105 = find("N105");
  N18 = find("N18");
  N19 = find("N19");
  N48 = find("N48");
  N20 = find("N20");
  N23 = find("N23");
  N25 = find("N25");
  N100 = find("N100");
  N107 = find("N107");
  N108 = find("N108");
  N110 = find("N110");
  N109 = find("N109");
  N24bpp8bpp1 = find("N24bpp8bpp1");
  N24bpp8bpp2 = find("N24bpp8bpp2");
  N8 = find("N8");
  N9 = find("N9");
  N13 = find("N13");
  N16 = find("N16");
  N15 = find("N15");
  N27 = find("N27");
  N72 = find("N72");
  Webcam1 = find("Webcam1");
  N28 = find("N28");
  AVI4 = find("AVI4");
  AVI3 = find("AVI3");
  AVIJPG1 = find("AVIJPG1");
  AVIBMPJPG1 = find("AVIBMPJPG1");
  AVI1 = find("AVI1");
  AVI2 = find("AVI2");
  GIF6 = find("GIF6");
  animGIFGIF1 = find("animGIFGIF1");
  GIF3 = find("GIF3");
  UNI2 = find("UNI2");
  N69 = find("N69");
  N70 = find("N70");
  N29 = find("N29");
  N130 = find("N130");
  N125 = find("N125");
  N32 = find("N32");
  N30 = find("N30");
  N33 = find("N33");
  N34 = find("N34");
  N35 = find("N35");
  N122 = find("N122");
  N132 = find("N132");
  N133 = find("N133");
  N158 = find("N158");
  N126 = find("N126");
  GIF4 = find("GIF4");
  GIFBMP1 = find("GIFBMP1");
  GIFJPG1 = find("GIFJPG1");
  N128 = find("N128");
  N75 = find("N75");
  N129 = find("N129");
  N127 = find("N127");
  N124 = find("N124");
  Nxxx1 = find("Nxxx1");
  N115 = find("N115");
  N116 = find("N116");
  N118 = find("N118");
  N134 = find("N134");
  N135 = find("N135");
  N58 = find("N58");
  N59 = find("N59");
  N60 = find("N60");
  N62 = find("N62");
  N63 = find("N63");
  N64 = find("N64");
  // Its row is hidden, disabled and has no handler, yet the member is still set, so code that goes
  // through it finds a real item.
  TFBMP1 = find("TFBMP1");
  N99 = find("N99");
  BMP6 = find("BMP6");
  BMP3 = find("BMP3");
  TFMLF1 = find("TFMLF1");
  N119 = find("N119");
  N123 = find("N123");
  N120 = find("N120");
  N136 = find("N136");
  N137 = find("N137");
  N162 = find("N162");
  LR5 = find("LR5");
  LR4 = find("LR4");
  PNG3 = find("PNG3");
  PNG2 = find("PNG2");
  N140 = find("N140");
  N3D1 = find("N3D1");
  N3D6 = find("N3D6");
  N74 = find("N74");
  N3D3 = find("N3D3");
  N3D7 = find("N3D7");
  N3D4 = find("N3D4");
  N3D5 = find("N3D5");
  // A submenu title with a fixed caption, like mnu3DPhotoJPG below: a change of language leaves
  // the title alone and changes only the texts of its children.
  mnu3DPhotoBMP = find("mnu3DPhotoBMP");
  LR1 = find("LR1");
  LR2 = find("LR2");
  BMP2DBMP1 = find("BMP2DBMP1");
  BMP2DBMP2 = find("BMP2DBMP2");
  mnu3DPhotoJPG = find("mnu3DPhotoJPG");
  JPGLR2 = find("JPGLR2");
  JPGLR3 = find("JPGLR3");
  JPG2DJPG1 = find("JPG2DJPG1");
  JPG2DJPG2 = find("JPG2DJPG2");
  alphapaste1 = find("alphapaste1");
  LR6 = find("LR6");
  PNG4 = find("PNG4");
  N94 = find("N94");
  N96 = find("N96");
  Z1 = find("Z1");
  N97 = find("N97");
  Z12 = find("Z12");
  Z2 = find("Z2");
  N76 = find("N76");
  N150 = find("N150");
  N78 = find("N78");
  N80 = find("N80");
  N92 = find("N92");
  MPO2 = find("MPO2");
  MPO1 = find("MPO1");
  JPS1 = find("JPS1");
  JPS2 = find("JPS2");
  LR3 = find("LR3");
  BMP4 = find("BMP4");
  JPGLR1 = find("JPGLR1");
  N84 = find("N84");
  N85 = find("N85");
  N88 = find("N88");
  N3D8 = find("N3D8");
  N82 = find("N82");
  Z4 = find("Z4");
  N3D2 = find("N3D2");
  // First of the six radio items for the maximum depth, in the order of their captions: 4, 8, 16,
  // 32, 64, 128.
  N1281 = find("N1281");
  N641 = find("N641");
  N321 = find("N321");
  N161 = find("N161");
  N810 = find("N810");
  N410 = find("N410");
  N83 = find("N83");
  N89 = find("N89");
  N77 = find("N77");
  N151 = find("N151");
  N154 = find("N154");
  N159 = find("N159");
  Cke1 = find("Cke1");
  N155 = find("N155");
  N156 = find("N156");
  N152 = find("N152");
  N153 = find("N153");
  N157 = find("N157");
  N14 = find("N14");
  N112 = find("N112");
  // Its mark has a counterpart in Unit1::ninvmark, which holds the opposite value. Code that sets
  // the mark without N113Click has to set that variable too.
  N113 = find("N113");
  N147 = find("N147");
  GIF5 = find("GIF5");
  N160 = find("N160");
  ASCIIWin9x1 = find("ASCIIWin9x1");
  N2561 = find("N2561");
  UNI3 = find("UNI3");
  // Checked at the start, so the UNI-palette begins with 256 colours. Its neighbours down to N811
  // have no group index, so clearing the old mark is left to whoever sets the new one.
  N2562 = find("N2562");
  N1282 = find("N1282");
  N642 = find("N642");
  N322 = find("N322");
  N169 = find("N169");
  N811 = find("N811");
  N172 = find("N172");
  N26 = find("N26");
  UNI1 = find("UNI1");
  Hyper1 = find("Hyper1");
  N170 = find("N170");
  N171 = find("N171");
  N210 = find("N210");
  N211 = find("N211");
  N310 = find("N310");
  N311 = find("N311");
  N411 = find("N411");
  N412 = find("N412");
  N17 = find("N17");
  UNI11 = find("UNI11");
  UNI21 = find("UNI21");
  N68 = find("N68");
  Wubra2 = find("Wubra2");
  WubraHDDRAM1 = find("WubraHDDRAM1");
  HDDRAM1 = find("HDDRAM1");
  WubraAllCodecs1 = find("WubraAllCodecs1");
  WubraComments1 = find("WubraComments1");
  mnuOxaTavik = find("mnuOxaTavik");
  // Its mark is read later as state: IRC1Click chooses between two radio buttons by it. The
  // matching border style of Form28 is set in OxaTavik1Click only, so setting the mark alone does
  // not change the window.
  OxaTavik1 = find("OxaTavik1");
  // The mark is the whole setting. The browser launch reads it each time it prepares a run, so a
  // click takes effect with the next launch and not in a browser that is already open.
  Useragent1 = find("Useragent1");
  // Checked at the start. Its click handler also sets Unit28::csilent and refreshes the browser,
  // which a bare change of the mark leaves out.
  loginIEOxa1 = find("loginIEOxa1");
  N164 = find("N164");
  N163 = find("N163");
  N165 = find("N165");
  N166 = find("N166");
  N167 = find("N167");
  N168 = find("N168");
  N174 = find("N174");
  N175 = find("N175");
  N177 = find("N177");
  N178 = find("N178");
  N179 = find("N179");
  N180 = find("N180");
  N173 = find("N173");
  N176 = find("N176");
  N87 = find("N87");
  VribPlayer1 = find("VribPlayer1");
  // N142Click serves both playing and stopping under this one item: it looks at which button of
  // the generator window is enabled to decide what the click does.
  N142 = find("N142");
  N144 = find("N144");
  N143 = find("N143");
  MIDI1 = find("MIDI1");
  Wubra1 = find("Wubra1");
  N73 = find("N73");
  IRC1 = find("IRC1");
  Rondu1 = find("Rondu1");
  // Disabled and without a handler, like EmailZento1 and N139 below; enabling one of them would
  // give an item that does nothing when clicked.
  FTPWend1 = find("FTPWend1");
  EmailZento1 = find("EmailZento1");
  N139 = find("N139");
  N149 = find("N149");
  N145 = find("N145");
  RAW1 = find("RAW1");
  N148 = find("N148");
  C1 = find("C1");
  Oxa1 = find("Oxa1");
  Language1 = find("Language1");
  // Of the two languages this one has the mark at the start. The handlers of both come in through
  // add_handler.
  N10 = find("N10");
  English1 = find("English1");
  N36 = find("N36");
  N40 = find("N40");
  N37 = find("N37");
  N98 = find("N98");
  N39 = find("N39");
  MLN1 = find("MLN1");
  N53 = find("N53");
  N114 = find("N114");
  N146 = find("N146");
  Morlinta1 = find("Morlinta1");
  // Title of the hidden branch. The items assigned below it are there for their shortcuts, so
  // removing the branch as unseen would take away keys such as F6, F7 and F8.
  mnuService = find("mnuService");
  maximiz1 = find("maximiz1");
  layout1 = find("layout1");
  virtkey1 = find("virtkey1");
  compr1 = find("compr1");
  prevframe1 = find("prevframe1");
  nextframe1 = find("nextframe1");
  animenab1 = find("animenab1");
  multibuffer1 = find("multibuffer1");
  nextclearframe1 = find("nextclearframe1");
  wmin1 = find("wmin1");
  wplu1 = find("wplu1");
  hmin1 = find("hmin1");
  hplu1 = find("hplu1");
}

// Gives the existing items their texts anew, for use after the language has changed. No item is
// created or removed, so marks, enabled states, shortcuts, handlers and the member pointers stay
// valid. It needs a finished BuildMainMenu, since FindMenuItem returns nullptr for items that are
// not in the map.
void TForm1::RecaptionMainMenu() {
  // Separators and rows with a fixed caption are passed over, so "BMP" or "..." keeps the text
  // from the table, and so does any other caption that was changed at run time on a row with table
  // 0.
  for (const MenuRow& r : kMenu)
    if (r.name && r.table) FindMenuItem(r.name)->Caption = caption_of(r);
  // Called once after the loop, so the menu is not rebuilt for each of the changed captions.
  MainMenu1->Rebuild();
}

// Finds an item by its name in the table, with exact spelling. Unlike the lookups inside
// BuildMainMenu it returns nullptr for an unknown name and does not throw, so a caller whose name
// may be wrong has to test the result.
TMenuItem* TForm1::FindMenuItem(const AnsiString& name) const {
  // The index is not a member of the form, so this const method can still hand out items that the
  // caller may change.
  const auto& by_name = items_by_name();
  const auto it = by_name.find(name.str());
  return it == by_name.end() ? nullptr : it->second;
}

namespace shell::main_menu {
// Registers a handler under a name of the handler column, replacing an entry that is already
// there. It has to run before BuildMainMenu, which copies each method into its item; a later call
// changes the registry but not the menu.
void add_handler(const std::string& name, Handler h) { handlers()[name] = h; }

// Looks up the method for a name and throws when there is none. A typing error in kMenu or a
// forgotten registration thus ends the start-up with the name in the message, where a null result
// would leave a dead menu item.
Handler handler(const std::string& name) {
  // Searches with find because operator[] would insert an empty entry for an unknown name, and the
  // next lookup of that name would then succeed with a null method.
  const auto it = handlers().find(name);
  if (it == handlers().end()) throw std::logic_error("main menu: no handler named " + name);
  return it->second;
}

// Lists which item calls which handler, in the order of the menu. It reads only the constant
// table, so it works before the menu is built and before all handlers are registered, and it
// includes names that are not registered yet.
std::vector<HandledItem> handled_items() {
  std::vector<HandledItem> items;
  // Submenu titles, separators and items without a command drop out here. Each row that has a
  // handler also has a name, so no null name gets into the list.
  for (const MenuRow& r : kMenu)
    if (r.handler) items.push_back({r.name, r.handler});
  return items;
}
}  // namespace shell::main_menu

// ---- the option toggles: each item keeps its own mark, which the settings file stores

void TForm1::N113Click(TObject*) {
  // The flip comes first because the next line reads the new mark. If N113 was clear, it is now
  // checked and ninvmark becomes false; the next click reverses both. In the other order the
  // variable would stay one click behind.
  flip(N113);
  Unit1::ninvmark = !N113->Checked;
}
// The toggles from here on change nothing but the mark, so the item is the only place where the
// option is kept. N147 is checked at the start, and the first click therefore switches it off.
void TForm1::N147Click(TObject*) { flip(N147); }
// Not in kCheckedAtStart, so unlike N147 it starts clear and the first click switches it on.
void TForm1::GIF5Click(TObject*) { flip(GIF5); }
void TForm1::N160Click(TObject*) { flip(N160); }
void TForm1::ASCIIWin9x1Click(TObject*) { flip(ASCIIWin9x1); }
// Separate from HDDRAM1 below: each has its own mark, and switching one leaves the other as it is.
void TForm1::WubraHDDRAM1Click(TObject*) { flip(WubraHDDRAM1); }
void TForm1::HDDRAM1Click(TObject*) { flip(HDDRAM1); }
void TForm1::WubraAllCodecs1Click(TObject*) { flip(WubraAllCodecs1); }
// Starts checked, so the first click takes the mark away. A new toggle of this kind needs its row
// in kMenu, its entry in handlers() and its member assignment in BuildMainMenu, because flip works
// through the member.
void TForm1::WubraComments1Click(TObject*) { flip(WubraComments1); }
