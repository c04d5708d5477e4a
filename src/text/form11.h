// src/text/form11.h: TForm11, the text tool and paste-position window.
#pragma once
#include "platform/forms.h"
#include "platform/keyboard.h"

#include <string>

class TBitmap;
class TComboBox;
class TFontDialog;
class TGroupBox;
class TImage;
class TLabel;
class TListBox;
class TMainMenu;
class TMenuItem;
class TPanel;
class TRichEdit;
class TScrollBar;

class TForm11 : public TForm {
public:
  explicit TForm11(TComponent* AOwner);

  // Positioning controls (given names).
  TPanel* Panel4 = nullptr;         // the view area; Image1 lies on it
  TImage* Image1 = nullptr;         // the picture at 1:1 with the bitmap and the cursor mark
  TImage* buf = nullptr;            // hidden, untouched copy of the picture shown
  TImage* Image5 = nullptr;         // the loupe, 111 x 111
  TScrollBar* ScrollBarH = nullptr; // the cursor's x and its range
  TScrollBar* ScrollBarV = nullptr; // the cursor's y and its range
  TLabel* Label4 = nullptr;         // "X:" n " Y:" m
  TLabel* Label2 = nullptr;         // anchor title
  TLabel* Label20 = nullptr;        // loupe title
  TPanel* Panel20 = nullptr;        // anchor buttons Q W E / A S D / Z X C
  TPanel* Panel21 = nullptr;
  TPanel* Panel22 = nullptr;
  TPanel* Panel23 = nullptr;
  TPanel* Panel24 = nullptr;
  TPanel* Panel25 = nullptr;
  TPanel* Panel26 = nullptr;
  TPanel* Panel27 = nullptr;
  TPanel* Panel28 = nullptr;
  TPanel* Panel29 = nullptr;        // "Loop" toggle
  TPanel* Panel30 = nullptr;        // "Sliding" toggle
  TPanel* Panel31 = nullptr;        // random jump
  TPanel* Panel36 = nullptr;        // jump to typed coordinates
  TImage* Image23 = nullptr;        // the "Ctrl+G" image
  TPanel* Panel1 = nullptr;         // cancel button
  TPanel* Panel2 = nullptr;         // OK button
  TMenuItem* goto1 = nullptr;       // Ctrl+G in the window's hidden menu
  TPanel* Panel3 = nullptr;         // edit button: back to text entry
  // Text entry: the text panel covers the positioning controls; the text tool sizes the edit and
  // places the preview before it shows.
  TPanel* Panel5 = nullptr;
  TLabel* Label1 = nullptr;         // prompt
  TRichEdit* RichEdit1 = nullptr;   // the text being entered
  TImage* Image22 = nullptr;        // preview of the text in the loaded MLF font
  // Values the code reads back as numbers: size or scale, glyph and line interval.
  TLabel* Label3 = nullptr;
  TLabel* Label8 = nullptr;
  TLabel* Label9 = nullptr;
  TLabel* Label5 = nullptr;         // font name, or "MLF: " and the font's file name
  TLabel* Label10 = nullptr;        // character set identifier
  TPanel* Panel6 = nullptr;         // bold, italic, underline, strike-out: caption bold when on
  TPanel* Panel7 = nullptr;
  TPanel* Panel8 = nullptr;
  TPanel* Panel9 = nullptr;
  TPanel* Panel10 = nullptr;        // size or scale - 1, + 1
  TPanel* Panel11 = nullptr;
  TPanel* Panel12 = nullptr;        // previous, next font
  TPanel* Panel13 = nullptr;
  TPanel* Panel14 = nullptr;        // left, centre, right: caption bold for the paragraph's
  TPanel* Panel15 = nullptr;
  TPanel* Panel16 = nullptr;
  TPanel* Panel17 = nullptr;        // F2: maximise
  TPanel* Panel18 = nullptr;        // superscript, subscript
  TPanel* Panel19 = nullptr;
  TPanel* Panel32 = nullptr;        // glyph interval - 1, + 1
  TPanel* Panel33 = nullptr;
  TPanel* Panel34 = nullptr;        // line interval - 1, + 1
  TPanel* Panel35 = nullptr;
  TPanel* Panel38 = nullptr;        // "...": font dialog
  TPanel* menu_button = nullptr;    // "Ctrl+0": the text tool menu
  TGroupBox* font_group = nullptr;
  TGroupBox* size_group = nullptr;
  TGroupBox* hor_group = nullptr;
  TGroupBox* vert_group = nullptr;
  TGroupBox* menu_group = nullptr;
  TComboBox* ComboBox1 = nullptr;   // hidden: the screen's font names
  TComboBox* ComboBox2 = nullptr;   // hidden: character set identifiers in ascending order
  TListBox* ListBox1 = nullptr;     // the font list shown by a click on the font name
  TFontDialog* FontDialog1 = nullptr;
  // The hidden menu's shortcuts.
  TMenuItem* bold1 = nullptr;
  TMenuItem* italic1 = nullptr;
  TMenuItem* underline1 = nullptr;
  TMenuItem* sout1 = nullptr;
  TMenuItem* fontmin = nullptr;
  TMenuItem* fontplu1 = nullptr;
  TMenuItem* sizemin = nullptr;
  TMenuItem* sizeplu = nullptr;
  TMenuItem* hormin1 = nullptr;
  TMenuItem* horplu1 = nullptr;
  TMenuItem* vermin1 = nullptr;
  TMenuItem* velplu1 = nullptr;
  TMenuItem* maximiz1 = nullptr;
  TMenuItem* menu1 = nullptr;
  // Captions under the three toggles (texts 65, 173, 193), set again by the language switch.
  TLabel* loop_label = nullptr;
  TLabel* sliding_label = nullptr;
  TLabel* random_label = nullptr;

  // ---- paste_positioning.cpp: the positioning mode
  void FormShow(TObject* Sender);
  void ScrollBarHChange(TObject* Sender);
  void RepaintZoom();
  void Panel20MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ResetPanels();
  void Panel29Click(TObject* Sender);
  void Panel30Click(TObject* Sender);
  void Panel31Click(TObject* Sender);
  void goto1Click(TObject* Sender);
  void Image23Click(TObject* Sender);
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  bool IsPushed(int Key);
  void Panel1Click(TObject* Sender);

  // ---- text_entry.cpp: the text entry mode
  // Lays the window out for the current mode; on every show and every change of mode.
  void FormShowText();
  void Panel3Click(TObject* Sender);
  void RefreshButtons();
  void Panel6MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel7MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel8MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel9MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel10Click(TObject* Sender);
  void Panel11Click(TObject* Sender);
  void Panel12Click(TObject* Sender);
  void Panel13Click(TObject* Sender);
  void Label5Click(TObject* Sender);
  void ListBox1Click(TObject* Sender);
  void Panel38Click(TObject* Sender);
  void Panel32Click(TObject* Sender);
  void Panel33Click(TObject* Sender);
  void Panel34Click(TObject* Sender);
  void Panel35Click(TObject* Sender);
  void Label10MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel14MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel15MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel16MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel18MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel19MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel17Click(TObject* Sender);
  void RichEdit1KeyPress(TObject* Sender, char& Key);
  void RichEdit1KeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void RichEdit1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  // ---- text_menu.cpp: the text tool menu (Ctrl+0)
  void menu1Click(TObject* Sender);
  AnsiString ByteToOldRTF(unsigned char a);
  AnsiString ByteToNewRTF(unsigned char a);

  // ---- text_render.cpp: measuring, rendering and the confirm step
  void Panel2Click(TObject* Sender);
  int RTFToBitmap3(TRichEdit* ARichEdit, TBitmap* ABitmap);
  TBitmap* CreateEmptyBmp(TColor myColor, int Width, int Height);
  void RecountSize();
  int GetReqWidth(TRichEdit* RE, int StartPos, int EndPos);
  void RichEdit1ResizeRequest(TObject* Sender, TRect& Rect);
  void RenderMLF();
  // Bold as the bold button shows it: its caption style is exactly bold.
  bool bold_on() const;
  // Green (0, 128, 0) under white text, white under any other.
  static TColor key_background(TColor text);

  // What every caller does before ShowModal: shows the picture shown (copied into Image1 and
  // buf), sets the ranges to the picture, places Image1 at the centre of the view area and the
  // cursor at (x, y). The caller then sets Unit11's mode globals and the two toggles.
  void prepare_positioning(const TBitmap* shown, int x, int y);
  // The "Loop" and "Sliding" toggles as the code reads them (panel colour Lg::flagon).
  bool loop_on() const;
  bool sliding_on() const;
  // Sets the anchor (column, row 0..2), recolours the buttons and redraws.
  void set_anchor(int column, int row);
  // The result: cursor minus the anchor offsets of the bitmap placed (Unit11::picx, picy).
  void place_result();

private:
  void layout_controls();
  void build_text_entry();
  void layout_text_entry();
  void toggle_style(TFontStyle style);
  void set_size_or_scale(int value);
  void step_font(int direction);
  void step_interval(TLabel* label, int delta);
  void set_caption_bold(TPanel* p, bool bold);
  void render_for_index_plane(const TColor key);
  void load_generated(const std::string& rtf);
  void import_dos_text();
  void load_text_file();
  void save_text_file();
  void generate_ascii_art();
  void insert_windows_table();
  TPanel* anchor_panel(int index) const;
  platform::KeysDownHere m_keys_down;   // dialog keys act at key-up when they went down here
  bool m_ctrl_with_enter = false;       // Ctrl was held when Enter last went down here
};

namespace Unit11 {
extern platform::LateForm<TForm11> Form11;   // the one instance, made on first use, alive until exit
}
using Unit11::Form11;
