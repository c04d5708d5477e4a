// src/text/form25.h: TForm25, the font creator: installed fonts into MLF font files.
#pragma once
#include "platform/forms.h"

#include <vector>

class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TMenuItem;
class TPanel;
class TProgressBar;
class TSaveDialog;
class TSpinEdit;

namespace text {
struct Letter;
}

class TForm25 : public TForm {
public:
  explicit TForm25(TComponent* AOwner);

  // Settings in hidden controls.
  TComboBox* ComboBox1 = nullptr;   // font name among the installed fonts
  TSpinEdit* SpinEdit1 = nullptr;   // size in points, 1..1000
  TComboBox* ComboBox2 = nullptr;   // character set identifier
  TCheckBox* CheckBox1 = nullptr;   // bold, italic, underline, strike-out
  TCheckBox* CheckBox2 = nullptr;
  TCheckBox* CheckBox3 = nullptr;
  TCheckBox* CheckBox4 = nullptr;
  TCheckBox* CheckBox8 = nullptr;   // symbolic: every code 32..255 as its own character
  TCheckBox* CheckBox5 = nullptr;   // without English letters
  TCheckBox* CheckBox6 = nullptr;   // without Russian letters
  TSpinEdit* SpinEdit2 = nullptr;   // extra width right (RdX), 0..10000
  TSpinEdit* SpinEdit5 = nullptr;   // extra width left (LdX)
  TCheckBox* CheckBox9 = nullptr;   // measure the extra width for every font (always on)
  TSpinEdit* SpinEdit3 = nullptr;   // set: smallest size, largest size, step
  TSpinEdit* SpinEdit4 = nullptr;
  TSpinEdit* SpinEdit6 = nullptr;
  TEdit* Edit1 = nullptr;           // preview text
  // Shown parts.
  TLabel* Label1 = nullptr;         // preview in the chosen font
  TLabel* Label9 = nullptr;         // font name
  TLabel* Label3 = nullptr;         // size
  TLabel* Label6 = nullptr;         // character set
  TLabel* Label26 = nullptr;        // set from, to, step
  TLabel* Label27 = nullptr;
  TLabel* Label29 = nullptr;
  TLabel* Label31 = nullptr;        // sizes of the set
  TLabel* Label32 = nullptr;        // status line
  TProgressBar* ProgressBar1 = nullptr;   // fonts of a set
  TProgressBar* ProgressBar2 = nullptr;   // codes of the font being made
  TPanel* style_panels[4] = {};     // B I U S: caption bold while on
  TPanel* option_panels[3] = {};    // symbolic, without ENG, without RUS: flagon / flagoff
  TPanel* exit_panel = nullptr;
  TPanel* create_panel = nullptr;
  TPanel* create_set_panel = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;
  TLabel* font_caption = nullptr;
  TLabel* size_caption = nullptr;
  TLabel* charset_caption = nullptr;
  TLabel* attributes_caption = nullptr;
  TLabel* set_caption = nullptr;
  TLabel* from_caption = nullptr;
  TLabel* to_caption = nullptr;
  TLabel* step_caption = nullptr;
  TLabel* list_caption = nullptr;
  TLabel* preview_caption = nullptr;

  void FormCreate(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  // Makes one font file; false (with the file named in a message, nothing half-made left) when it
  // cannot be written.
  bool MakeMLF(const AnsiString& filenam, int curf, int maxf);
  void PodborLRdx();
  void RecountSizes();
  void create_one();
  void create_set();
  // The font rendered for one Windows character code with extra room left and right; ink is
  // colour 0 exactly.
  text::Letter render_code(int code, int left, int right);
  bool busy() const { return m_busy; }

  // ---- form25_recreator.cpp: the font text source converter
  // Converts "~~~~~.tmp" in the folder of stra into the font file stra and deletes the source;
  // a missing or broken source, or a target that cannot be written, throws EInOutError.
  void ReCreator(const AnsiString& stra);
  // Row word of at most 16 '0'/'1' characters, the first character being bit 0.
  int GetInt(const AnsiString& s);
  // s repeated inn times; empty when inn is 0 or less.
  AnsiString Dup(const AnsiString& s, int inn);

private:
  void show_settings();
  void preview_font();
  void toggle_style(int i);
  void toggle_option(int i);
  void step_font(int d);
  void step_charset(int d);
  void step_spin(TSpinEdit* s, int d, bool recount);
  void pump();
  bool m_busy = false;   // a font or a set is being made: keys and panels wait
};

namespace Unit25 {
extern platform::LateForm<TForm25> Form25;   // the one instance, made on first use, alive until exit
}
using Unit25::Form25;
