// src/canvas/form1.h: TForm1, the main window: picture, tools, menus. Each section is
// implemented in the file it names: a path under src/canvas, or under src/ for another subsystem.
#pragma once
#include <vector>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <ctime>
#include <memory>

#include "canvas/palette/colour_match_kernel.h"
#include "platform/forms.h"

class TBitmap;
class TCanvas;
class TImage;
class TImageList;
class TLabel;
class TMainMenu;
class TMenuItem;
class TOpenDialog;
class TPanel;
class TPopupMenu;
class TScrollBar;
class TSaveDialog;
class TScrollBox;
class TShape;
namespace formats { class ByteStream; }
namespace formats::avi { class MediaStream; }
class TCompressorChooser;
namespace net { class SntpClient; }
namespace platform { struct PowerStatus; }

class TStatusBar;
class TTimer;
namespace platform { class ZoomView; }

class TForm1 : public TForm {
public:
  // ---- src/shell/form1.cpp: the window's making, its controls in order, and its creation event
  explicit TForm1(TComponent* AOwner);
  void FormCreate(TObject* Sender);

  // ---- src/shell/main_menu.cpp: the main menu tree, its items under their names, the option toggles
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem *N52, *N1, *N2, *N3, *N65, *N6Real, *Clipboard1, *Comparator1, *WindowsClipboard1,
      *WindowsClipboardClipboard1, *BMP1, *GIF1, *PAL1, *Binary1, *N7, *N66, *BMP2, *BMP241,
      *ClipboardBMP241, *GIF2, *PNG1, *WBMP2, *ICO1, *JPG1, *PAL2, *HTM1, *N49, *N50, *N5, *N42,
      *N43, *N44, *N45, *N47, *N46, *comapaste1, *N104, *N102, *N106, *N103, *N105, *N18, *N19,
      *N48, *N20, *N23, *N25, *N100, *N107, *N108, *N110, *N109, *N24bpp8bpp1, *N24bpp8bpp2, *N8,
      *N9, *N13, *N16, *N15, *N27, *N72, *Webcam1, *N28, *AVI4, *AVI3, *AVIJPG1, *AVIBMPJPG1,
      *AVI1, *AVI2, *GIF6, *animGIFGIF1, *GIF3, *UNI2, *N69, *N70, *N29, *N130, *N125, *N32, *N30,
      *N33, *N34, *N35, *N122, *N132, *N133, *N158, *N126, *GIF4, *GIFBMP1, *GIFJPG1, *N128, *N75,
      *N129, *N127, *N124, *Nxxx1, *N115, *N116, *N118, *N134, *N135, *N58, *N59, *N60, *N62, *N63,
      *N64, *TFBMP1, *N99, *BMP6, *BMP3, *TFMLF1, *N119, *N123, *N120, *N136, *N137, *N162, *LR5,
      *LR4, *PNG3, *PNG2, *N140, *N3D1, *N3D6, *N74, *N3D3, *N3D7, *N3D4, *N3D5, *mnu3DPhotoBMP,
      *LR1, *LR2, *BMP2DBMP1, *BMP2DBMP2, *mnu3DPhotoJPG, *JPGLR2, *JPGLR3, *JPG2DJPG1, *JPG2DJPG2,
      *alphapaste1, *LR6, *PNG4, *N94, *N96, *Z1, *N97, *Z12, *Z2, *N76, *N150, *N78, *N80, *N92,
      *MPO2, *MPO1, *JPS1, *JPS2, *LR3, *BMP4, *JPGLR1, *N84, *N85, *N88, *N3D8, *N82, *Z4, *N3D2,
      *N1281, *N641, *N321, *N161, *N810, *N410, *N83, *N89, *N77, *N151, *N154, *N159, *Cke1,
      *N155, *N156, *N152, *N153, *N157, *N14, *N112, *N113, *N147, *GIF5, *N160, *ASCIIWin9x1,
      *N2561, *UNI3, *N2562, *N1282, *N642, *N322, *N169, *N811, *N172, *N26, *UNI1, *Hyper1,
      *N170, *N171, *N210, *N211, *N310, *N311, *N411, *N412, *N17, *UNI11, *UNI21, *N68, *Wubra2,
      *WubraHDDRAM1, *HDDRAM1, *WubraAllCodecs1, *WubraComments1, *mnuOxaTavik, *OxaTavik1,
      *Useragent1, *loginIEOxa1, *N164, *N163, *N165, *N166, *N167, *N168, *N174, *N175, *N177,
      *N178, *N179, *N180, *N173, *N176, *N87, *VribPlayer1, *N142, *N144, *N143, *MIDI1, *Wubra1,
      *N73, *IRC1, *Rondu1, *FTPWend1, *EmailZento1, *N139, *N149, *N145, *RAW1, *N148, *C1, *Oxa1,
      *Language1, *N10, *English1, *N36, *N40, *N37, *N98, *N39, *MLN1, *N53, *N114, *N146,
      *Morlinta1, *mnuService, *maximiz1, *layout1, *virtkey1, *compr1, *prevframe1, *nextframe1,
      *animenab1, *multibuffer1, *nextclearframe1, *wmin1, *wplu1, *hmin1, *hplu1;
  void BuildMainMenu();
  // Re-applies every main-menu caption in the current language.
  void RecaptionMainMenu();
  // The item of that name, or nullptr (items without a name of their own have none).
  TMenuItem* FindMenuItem(const AnsiString& name) const;
  void N113Click(TObject* Sender);
  void N147Click(TObject* Sender);
  void GIF5Click(TObject* Sender);
  void N160Click(TObject* Sender);
  void ASCIIWin9x1Click(TObject* Sender);
  void WubraHDDRAM1Click(TObject* Sender);
  void HDDRAM1Click(TObject* Sender);
  void WubraAllCodecs1Click(TObject* Sender);
  void WubraComments1Click(TObject* Sender);

  // ---- controls/menu_switch.cpp: the menu bar switch
  TPanel* PanelM = nullptr;    // menu-bar switch: Lg::flagon shows the menu bar
  TLabel* Label24 = nullptr;   // its caption, text 132 "Menu"
  void RedrawMenu();
  void PanelMClick(TObject* Sender);

  // ---- app/program_life.cpp: first show, the command line, exit and the language switch
  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void N5Click(TObject* Sender);        // the exit routine; Sender Image1 skips the question
  void RunCommandLine();       // after the start-up sequence: show, arm Timer5, open arguments
  void N10Click(TObject* Sender);       // language toggle
  void English1Click(TObject* Sender);

  // ---- app/crash_commands.cpp: the test failure, the address-lookup test and the safe restart
  TTimer* Timer3 = nullptr;   // 1000 ms, off at start: raises the address-lookup test
  TPanel* Panel9 = nullptr;   // invisible "error" panel: the test failure
  void create_crash_controls();
  void N53Click(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Timer3Timer(TObject* Sender);
  void N114Click(TObject* Sender);

  // ---- src/shell/services.cpp: file download, time synchronisation and the battery indicator
  net::SntpClient* IdSNTP1 = nullptr;   // port 123, receive time-out 20000 ms
  void create_service_controls();
  void N148Click(TObject* Sender);   // Sender Image1: the address is in the text input's field
  void C1Click(TObject* Sender);
  void N146Click(TObject* Sender);
  void GetBatteryStatus();
  // The battery display for a given state (GetBatteryStatus reads the system's).
  void show_battery_status(const platform::PowerStatus& st);
  // After a language switch: the battery state shown last, in the new language, while the
  // status line still shows it.
  void recaption_battery_status();
  AnsiString GetAddZero(const AnsiString& s);
  AnsiString GetTimeText(const std::tm& d1);

  // ---- net/access_log_command.cpp: the web access-log analyser and its text routines
  void RAW1Click(TObject* Sender);
  AnsiString Decoding(const AnsiString& AURL);
  std::uint8_t HexToByte(char AC1, char AC2);
  AnsiString Deweb(const AnsiString& s);

  // ---- src/shell/launchers.cpp: help pages, the maker's page and the launchers of the other tools
  void Image14Click(TObject* Sender);
  void Panel1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void N40Click(TObject* Sender);          // help index
  void N37Click(TObject* Sender);          // help welcome page
  void N98Click(TObject* Sender);          // quick course
  void MLN1Click(TObject* Sender);         // the maker's web page
  void Wubra1Click(TObject* Sender);       // sound editor
  void N73Click(TObject* Sender);          // web browser
  void Oxa1Click(TObject* Sender);         // a local file in the web browser
  void IRC1Click(TObject* Sender);         // chat settings, then the chat
  void N149Click(TObject* Sender);         // scripted painting
  void Rondu1Click(TObject* Sender);       // the 3D editor
  void OxaTavik1Click(TObject* Sender);    // browser and chat in full screen
  void Useragent1Click(TObject* Sender);
  void loginIEOxa1Click(TObject* Sender);
  TTimer* Timer5 = nullptr;    // 200 ms, one shot: the tool keys of the command line
  void Timer5Timer(TObject* Sender);
  // ---- net/browser/browser_control.cpp: the browser's page control rebuilt after a failure
  void ReinitOxa();
  // ---- app/about_commands.cpp: the About box, and the update check of the Help menu
  void Morlinta1Click(TObject* Sender);
  void N39Click(TObject* Sender);

  // ---- controls/progress_strip.cpp: the progress strip
  TScrollBar* pb = nullptr;    // invisible: the strip's minimum, maximum and position
  TImage* Image10 = nullptr;   // the strip
  TLabel* Label23 = nullptr;   // message line under the strip
  TTimer* StripTimer = nullptr;   // draws the strip's last move that did not show
  void PrepareProgressBar(const AnsiString& s, int min, int max, int cur);
  void SetProgressBar(int cur);
  void pbChange(TObject* Sender);
private:
  void create_progress_controls();
  void draw_strip();
  void show_strip_move(bool shows);
public:

  // ---- picture/colour_pick.cpp: the colour-pick drivers
  // The colour picker on the picture at (x, y) (tr non-zero: titled as a transparent colour),
  // at the cursor, or on the internal clipboard at (0, 0): -1 cancelled, 0 confirmed without a
  // pick, 1 picked, the mode value of the pointed pixel then in Unit1::TCV.
  int GetColorFromPicXY(int x, int y, int tr);
  int GetColorFromPic();
  int GetColorFromCB();
  void picked_point(int& x, int& y);   // where the colour picker pointed when it closed

  // ---- picture/picture_controls.cpp: the controls the picture model reads and writes
  TImage* Image1 = nullptr;    // the canvas: the picture times the zoom factor
  TImage* Image4 = nullptr;    // senders that choose the variant of a new picture (N2Click);
  TImage* Image5 = nullptr;    //   Image6 is also the mode button
  TImage* Image6 = nullptr;
  TImage* Image7 = nullptr;
  TImage* Image8 = nullptr;
  TImage* Image9 = nullptr;
  // Image10 (the progress strip, above) is the sender of the canvas-size variant.
  TImage* Image11 = nullptr;
  TImage* Uimg = nullptr;      // hidden undo copies: picture, clipboard picture,
  TImage* UCimg = nullptr;     //   index plane, clipboard index plane
  TImage* U256 = nullptr;
  TImage* UC256 = nullptr;
  TLabel* Label5 = nullptr;    // line weight
  TLabel* Label18 = nullptr;   // "8 bit" / "24 bit"
  TLabel* Label19 = nullptr;   // zoom factor
  // Label23 (above) is the status line.
  TLabel* Label60 = nullptr;   // UNI palette size
  TShape* Shape2 = nullptr;    // foreground colour cell
  TShape* Shape3 = nullptr;    // background colour cell
  TPanel* Panel49 = nullptr;   // the minipalette
private:
  void CreatePictureControls();
public:

  // ---- picture/picture.cpp: pixel access, caches, clipboard planes, undo
  int GetPixelz(TBitmap* b, int x, int y);
  void SetPixelz(TBitmap* b, int x, int y, int c);
  int GetPica(int x, int y);
  void SetPica(int x, int y, int c);
  int GetCB(int x, int y);
  void SetCB(int x, int y, int c);
  int R(int col);
  int G(int col);
  int B(int col);
  static int R24(int col);
  static int G24(int col);
  static int B24(int col);
  bool IsInBitmap(TBitmap* checkbm, int x, int y);
  static int NextInt();
  static void ZeroBMpointers();
  void CreateCB(int wi, int hi);
  void InitUndo(int wi, int hi);
  void WriteUndo();
  void DoUndo();
private:
  std::uint8_t* PixelRow(TBitmap* b, int y);
public:

  // ---- palette/palette_colours.cpp: colours of mode values, UNI palettes
  int GetUniCol(int r, int g, int b);
  int GetUniCol24(int col);
  int GetPalCol(int c);
  int GetUniPalCol(int i);
  int LastUNIcol();
  void FillPal256();
  bool IsUniPal();
  void ShowUniCC();

  // ---- formats/open_routine.cpp: the central open routine, its file reader and menu handlers
  TShape* Shape1 = nullptr;    // source tags of N6Click: file into the buffer
  TShape* Shape10 = nullptr;   //   system clipboard into the picture
  void N6Click(TObject* Sender);
  void N6RealClick(TObject* Sender);
  void Clipboard1Click(TObject* Sender);
  void WindowsClipboard1Click(TObject* Sender);
  void WindowsClipboardClipboard1Click(TObject* Sender);
  void N46Click(TObject* Sender);
  void Comparator1Click(TObject* Sender);
  void N50Click(TObject* Sender);
  // A new 32-bit bitmap of the file, chosen by the upper-cased extension; the caller owns it.
  TBitmap* LoadAnyFile(const AnsiString& fnaa);
  void RecreateandPaintTempBM(TBitmap* tbm);
  bool IsNumeric(const AnsiString& teststring);
  TPanel* Panel41 = nullptr;   // frame-number field: the caption is the frame number
  TPanel* Panel45 = nullptr;   // holds the letter label
  TLabel* Label41 = nullptr;   // the character whose code is the frame number; hidden until first used
  void show_frame_letter(int n);                    // the letter label for code n
  void take_frame_number(const AnsiString& path);   // a file named "<digits>.<ext>" sets the number
private:
  void create_open_controls();
  void restore_session(bool keep);
public:

  // ---- formats/form21.cpp: the main window's multibuffer button and key
  TPanel* Panel42 = nullptr;   // the multibuffer button
  TImage* Image19 = nullptr;   //   its picture
  void create_multibuffer_button();   // after the shell's tool strip
  void Panel42Click(TObject* Sender);
  void multibuffer1Click(TObject* Sender);

  // ---- formats/open_commands.cpp: the open chooser and the 8-bit BMP open
  void N65Click(TObject* Sender);
  void BMP1Click(TObject* Sender);
private:
  // The open or save chooser: list menu `menu` at the rows remembered in `slot`; the row or -1.
  int choose_format(int menu, int slot);
public:

  // ---- picture/session.cpp: the session files
  void SaveSession();
  void N49Click(TObject* Sender);

  // ---- picture/new_picture.cpp: new pictures and their variants
  void N2Click(TObject* Sender);

  // ---- palette/palette_model.cpp: the two picture modes and their switch, re-rendering from the index
  //      planes, the colour cells and the menu items that follow the mode and the UNI palette
  TPanel* PanColExchange = nullptr;   // swaps the two colour cells
  TImage* Image25 = nullptr;          // adaptation icon
  TLabel* Label59 = nullptr;          // adaptation label
  TImageList* ImageList1 = nullptr;   // main window icons (11 Simple, 12 Super)
  TImageList* ImageList2 = nullptr;   // mode icons (0 8-bit, 1 24-bit)
  void RecreateWithNewPal();
  void RecreateCBWithNewPal();
  void RecreateandPaintBM();
  void RecreateandPaintCB();
  void CheckMenuItemsForMode();
  void ChangeUNIIcon();
  void PanColExchangeClick(TObject* Sender);
  void Image25Click(TObject* Sender);
  void N68Click(TObject* Sender);
  void UNI11Click(TObject* Sender);
  void UNI21Click(TObject* Sender);
  void UNI1Click(TObject* Sender);
  void Hyper1Click(TObject* Sender);
  void N170Click(TObject* Sender);
  void N171Click(TObject* Sender);
  void N210Click(TObject* Sender);
  void N211Click(TObject* Sender);
  void N310Click(TObject* Sender);
  void N311Click(TObject* Sender);
  void N411Click(TObject* Sender);
  void N412Click(TObject* Sender);
  void N2562Click(TObject* Sender);
  void N1282Click(TObject* Sender);
  void N642Click(TObject* Sender);
  void N322Click(TObject* Sender);
  void N169Click(TObject* Sender);
  void N811Click(TObject* Sender);
  void N172Click(TObject* Sender);
  void Image6Click(TObject* Sender);
  void N24bpp8bpp1Click(TObject* Sender);
  void Label60Click(TObject* Sender);
  void Image6MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void N24bpp8bpp2Click(TObject* Sender);
  void Label60MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // Our own: the mode change after its question, clearing the picture or converting it; the
  // conversion to 8 bits uses the checked method. Undo gives back the picture before it.
  void change_mode_clearing();
  void show_palette_page_of_mode();   // our own: palette window page 0 in 8-bit mode, 2 in 24-bit
  void convert_picture_mode();
  void repaint_colour_cells();
  // Our own: the colour cells and, when it is shown, the minipalette (with the cells it marks),
  // after the palette or FC and BC changed.
  void refresh_colour_views();
  void set_uni_size(int code);
  void step_uni_size();        // middle button on the mode icon: Ctrl up, otherwise down
  void show_mode();            // mode text, mode icon and the menu items that follow the mode
private:
  void create_palette_model_controls();
  std::array<TMenuItem*, 10> method_items();
  void check_method(TMenuItem* item);
  void set_new_picture_mode_buttons();
  void render_plane_by_rows(TBitmap*& picture, TBitmap* plane);
  void write_undo_point_of(const TBitmap* picture, const TBitmap* plane, const core::Palette768& pal,
                           bool mode, int fc, int bc);
public:

  // ---- palette/minipalette.cpp: the minipalette's parts, place and options
  TImage* Image31 = nullptr;   // copy of the palette window's grid
  TLabel* Label61 = nullptr;   // copy of the palette window's info line
  TPanel* Panel50 = nullptr;   // "X": hides the minipalette
  TPanel* Panel51 = nullptr;   // next anchor
  TImage* Image32 = nullptr;   //   its picture
  void ScrollBox1Resize(TObject* Sender);
  void N173Click(TObject* Sender);
  void N176Click(TObject* Sender);
  void N177Click(TObject* Sender);
  void N178Click(TObject* Sender);
  void N179Click(TObject* Sender);
  void N180Click(TObject* Sender);
  void Panel50MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel51MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image32MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image31DblClick(TObject* Sender);
  void PrepareMP(TObject* Sender);
  void Image31MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Shape3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void minipalette1Click(TObject* Sender);
  void colour_cell_down(TShape* cell, TMouseButton Button);   // our own: both cells' click
  void toggle_minipalette(TShape* cell);                      // our own: show for cell, or hide
  void ForecolorClick(TObject* Sender);
  void BackcolorClick(TObject* Sender);
private:
  void create_minipalette_controls();
  void anchor_minipalette(TMenuItem* item);   // checks one anchor item and re-places
public:

  // ---- palette/palette_exchange.cpp: the palette window's copy of the palette and colours, opening it
  void PreparePalette(TObject* Sender, bool fast);
  void CheckPaletteChanges();
  void Panel1Click(TObject* Sender);
  void N9Click(TObject* Sender);

  // ---- palette/colour_conversion.cpp: the method and the passes built on colour matching
  bool CallAdaptInterp();
  bool CallAdaptInterp2();
  void GetPalPicFrom24(TBitmap* b24, TBitmap* b256);
  void DecreaseCLR(int cnt, bool qu, bool decrbpp);
  void CutTones(int n);
  void OptimizePalette();
  void InjectPalette(int typ);
  void InjectPalSel(int x1, int y1, int w1, int h1, int met);
  void InjectPalSel2(int x1, int y1, int w1, int h1, int met);
  void InjectPalSel3(int x1, int y1, int w1, int h1, int met);
  void InjectPalSel4(int x1, int y1, int w1, int h1, int met);
  int checked_match_code();   // our own: the method code of the checked items
private:
  void check_method_row(int row);   // checks the items of a row of the method menu
  void inject_window_palette(int x1, int y1, int w1, int h1, int code);
public:

  // ---- formats/gif_commands.cpp: GIF open and save, and the byte routines other file formats share
  void OpenGIF(const AnsiString& fnaa, bool repbm, bool oldtrans, int oldtranscol, bool nodecode, bool usetransrepbm);
  void SaveGIF(const AnsiString& fnaa, bool transpa, int transcolor, bool userelpos, int bmx, int bmy, int rbmw, int rbmh);
  void LoadGIFto24BMP(TBitmap* tmpbmp, const AnsiString& fnaa);
  void GIF1Click(TObject* Sender);   // File > Open > GIF into the picture (8-bit mode)
  void GIF2Click(TObject* Sender);   // File > Save > GIF, with the optimiser and a transparent colour
  // The save chooser's GIF-frame row: delay and disposal asked, then GIF2Click.
  void save_gif_frame();
  int Readb(formats::ByteStream& f);
  int ReadBlock(formats::ByteStream& f);
  int Readj(formats::ByteStream& f, std::span<std::uint8_t> mass, int start, int leng);
  void Writeb(formats::ByteStream& f, int b);
  std::int64_t WriteInt4(formats::ByteStream& f, int b, std::int64_t p);
  int Pow(int chis, int stepen);

  // ---- formats/avi_commands.cpp: building a video from frames, frame reading, audio attach and
  // extract. GetFrame gives a new 32-bit bitmap that the caller frees, or nullptr; GetStream the
  // first stream of a type ("vids", "auds" as four-character codes, 0 any), results in serr1..3.
  void AVIJPG1Click(TObject* Sender);
  void AVIBMPJPG1Click(TObject* Sender);
  void AVI1Click(TObject* Sender);
  void AVI2Click(TObject* Sender);
  void OpenAVI(const AnsiString& fna);
  TBitmap* GetFrame(int num);
  void CloseAVI();
  std::unique_ptr<formats::avi::MediaStream> GetStream(const AnsiString& FileName, std::uint32_t fccType);
  TCompressorChooser* AviCompressor = nullptr;   // created on first use
  std::uint64_t avi_riff_limit = std::uint64_t{1} << 30;   // size of one RIFF part; tests lower it
  TOpenDialog* video_open_dialog(const AnsiString& filter, const AnsiString& title);

  // ---- formats/save_commands.cpp: the save chooser and the save commands of the File menu. A write
  // that fails shows the program's message and leaves the title and the open file as they were.
  // Our own: the JPEG quality dialog (0..100, start 100); -1 on cancel.
  int ask_jpeg_quality();
  void N66Click(TObject* Sender);
  void BMP2Click(TObject* Sender);
  void BMP241Click(TObject* Sender);
  void ClipboardBMP241Click(TObject* Sender);
  void JPG1Click(TObject* Sender);
  void ICO1Click(TObject* Sender);
  void SaveToICO8bpp();
  void SaveToICO24bpp();
  void PNG1Click(TObject* Sender);
  // tran 0 no alpha, 1 alpha 0 where the pixel (index in 8-bit mode) equals tranc, 2 alpha from
  // the internal clipboard of the picture's size. True when the file was written.
  bool SavePNG(const AnsiString& fnaa, int tran, int tranc);
  void WBMP2Click(TObject* Sender);
  bool SaveWBMP(const AnsiString& s);   // true when written; refuses sides above 16383
  // Our own: the icon writer after the transparency choice (a mode value, or none).
  bool save_icon(int bits, std::optional<int> transparent);
  // Size check, the transparent colour from the picker, then save_icon.
  void save_icon_asking(int bits);
  // The transparent colour of a file from the picker on the picture: none when cancelled, an
  // empty value when confirmed without a pick, else the mode value.
  std::optional<std::optional<int>> ask_transparent_value();
private:
  // The file to write: the preset name (when preset and Unit1::preopn) or the save dialog's;
  // ext is appended unless the name has it in any case. False when the dialog was cancelled.
  bool ask_save_name(const AnsiString& filter, const AnsiString& title, const char* ext, bool preset,
                     AnsiString& name);
  void name_saved_file(const AnsiString& name);   // open file := name, title renewed
public:

  // ---- formats/frame_commands.cpp: frame sequences: the batches (effect, crop, raster size and
  //      random drawing on every frame), rename to numbers and back, shift/copy, freeze frame
  void N30Click(TObject* Sender);    // batch effect, chosen by the Sender's tag
  void N32Click(TObject* Sender);
  void N33Click(TObject* Sender);
  void N34Click(TObject* Sender);
  void N35Click(TObject* Sender);
  void N122Click(TObject* Sender);
  void N132Click(TObject* Sender);   // batch crop; Sender Image1: random drawing on each frame
  void N133Click(TObject* Sender);   // batch raster size
  void N158Click(TObject* Sender);   // random drawing over frames
  void N124Click(TObject* Sender);   // rename to N.xxx with rename.rnl
  void Nxxx1Click(TObject* Sender);  // revert names by the rename list
  void N75Click(TObject* Sender);    // shift/copy frames (presets Unit1::sh_...)
  void N129Click(TObject* Sender);   // freeze frame (presets Unit1::stf_...)
  void N130Click(TObject* Sender);   // sequence view: the frame sequence window

  // ---- formats/anim_gif_commands.cpp: animated GIFs and GIF frame sequences (firfil: any frame)
  void animGIFGIF1Click(TObject* Sender);   // assemble 1.gif..N.gif into one animation
  void GIF3Click(TObject* Sender);          // split an animation into frames (direct or full pictures)
  void N69Click(TObject* Sender);           // restore frames to full pictures
  void N70Click(TObject* Sender);           // pack frames by transparency
  void UNI2Click(TObject* Sender);          // frames onto the UNI palette
  void GIF4Click(TObject* Sender);          // BMP or JPG frames to GIF frames
  void GIFBMP1Click(TObject* Sender);       // GIF frames to BMP frames; Sender Image1: to JPG
  void GIFJPG1Click(TObject* Sender);
  bool CheckPalettes(const AnsiString& firfil);   // every frame has frame 1's colours
  void RestoreFrames(const AnsiString& firfil);
  void OptimizeFrames(const AnsiString& firfil);
  void RevertFramesToUNI(const AnsiString& firfil);

  // ---- formats/frame_panel.cpp: the frame animation panel of the bottom bar (Panel41 is the
  //      frame number, Label41 its letter: see the open routine)
  TPanel* Panel39 = nullptr;  TImage* Image17 = nullptr;   // previous frame
  TPanel* Panel40 = nullptr;  TImage* Image18 = nullptr;   // next frame
  TPanel* Panel43 = nullptr;  TImage* Image20 = nullptr;   // next clear frame
  void create_frame_panel();
  bool animation_mode() const;   // the frame-number field is not grey
  // The step: Sender Panel40 forward, Panel43 forward clearing, anything else backward.
  void Panel40Click(TObject* Sender);
  void Image17Click(TObject* Sender);
  void Image18Click(TObject* Sender);
  void Image20Click(TObject* Sender);
  void prevframe1Click(TObject* Sender);       // F6
  void nextframe1Click(TObject* Sender);       // F8
  void nextclearframe1Click(TObject* Sender);  // Ctrl+F8
  void Panel41Click(TObject* Sender);          // animation mode on or off
  void animenab1Click(TObject* Sender);        // F7

  // ---- imaging/random_drawing.cpp: the RNG menu: settings loop, runs, random colours, cursor,
  //      selection and shape
  void N154Click(TObject* Sender);   // Sender Image1: a frame of a batch; Image2: one action
  void N159Click(TObject* Sender);
  void PrepareRNGSett();
  void DoRNG(int num);               // action 4..18
  void RandCursor();
  void N152Click(TObject* Sender);
  void N153Click(TObject* Sender);
  void N155Click(TObject* Sender);
  void N156Click(TObject* Sender);
  void N157Click(TObject* Sender);
  void rng_click();                  // our own: press and release of the keypad's action key
  void rng_select_tool(int tool);    // our own: random cursor, then the tool without the picker

  // ---- formats/html_raw_commands.cpp: the picture as an HTML page, any file as raw pixels
  void HTM1Click(TObject* Sender);
  void Binary1Click(TObject* Sender);
  static int vga(int num);   // colour integer of 16-colour value num

  // ---- formats/webcam_commands.cpp: photo, frame-by-frame video, AVI video with sound
  void Webcam1Click(TObject* Sender);   // the capture window's photo becomes the picture
  void N28Click(TObject* Sender);
  bool webcam_refused();                // without the camera service: text 476, true
  bool ask_recorder_folder();           // the recorder's folder and interval; false on cancel
  void show_recorder(bool two_cameras); // the capture window as the frame recorder

  // ---- sound/webcam_avi.cpp: AVI video with sound from the webcam
  void AVI4Click(TObject* Sender);

  // ---- formats/tile_commands.cpp: the tile editor and the tile commands of the Utilities menu
  void N116Click(TObject* Sender);   // the tile editor, then its result
  void N118Click(TObject* Sender);   // the picture cut into numbered tiles
  void N134Click(TObject* Sender);   // repeated tiles deleted
  void N135Click(TObject* Sender);   // the matrix rebuilt from the picture

  // ---- controls of the canvas, the display and the drawing tools (display/display_controls.cpp);
  // Image1 (above) is a platform::ZoomView inside ScrollBox1, Image5 the lens
  TScrollBox* ScrollBox1 = nullptr;     // holds the canvas
  TStatusBar* StatusBar1 = nullptr;     // panels 0..5: cursor, mouse pixel, size, selection, measures, beam
  TLabel* Label12 = nullptr;            // keyboard cursor speed, tenths of a pixel per step
  TLabel* Label14 = nullptr;            // keyboard cursor rotation, tenths of a degree per step
  TLabel* Label33 = nullptr;            // spiral increment of the speed
  TLabel* Label42 = nullptr;            // canvas width field
  TLabel* Label43 = nullptr;            // canvas height field
  TPanel* Panel3 = nullptr;             // switch: cursor
  TPanel* Panel5 = nullptr;             // switch: bug mode
  TPanel* Panel7 = nullptr;             // switch: ring around the cursor
  TPanel* Panel10 = nullptr;            // switch: focus lines
  TPanel* Panel11 = nullptr;            // switch: heading vector
  TPanel* Panel14 = nullptr;            // switch: guide marks
  TPanel* Panel37 = nullptr;            // switch: comparator
  TPanel* Panel38 = nullptr;            // loads a comparator
  TLabel* Label20 = nullptr;            // title of the lens
  TPanel* ZoomPlus = nullptr;
  TPanel* ZoomMinus = nullptr;
  TTimer* Timer1 = nullptr;             // keyboard cursor engine, 25 ms
  TPopupMenu* PopupMenu4 = nullptr;     // canvas pop-up, twelve items
  TImageList* ImageList4 = nullptr;     // its icons: 1 the foreground, 2 the background colour
  TOpenDialog* OpenDialog1 = nullptr;
private:
  void create_display_controls();
public:

  // ---- display/display.cpp: composition, zoom, lens, comparator
  void RepaintImg();
  void RepaintImgZoom();
  void ZoomPlusMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ZoomMinusMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void N100Click(TObject* Sender);
  bool Keybused();
  void GetToComp(bool enab);
  void CheckTrans();
  void Panel37Click(TObject* Sender);
  void Panel38Click(TObject* Sender);   // loads a comparator as Comparator1Click does
  void compr1Click(TObject* Sender);
  AnsiString LineAngle(int x, int y);
  void ShowTitla();
private:
  int zoom_factor() const;
  void set_zoom(int z);
  void follow_cursor();
  void draw_lens();
  void draw_vector(TBitmap* b, int cursor_colour);
  // Steps 3 to 5 of the composition (picture, comparator, marks) inside part of the display.
  void compose_base(const TRect& part, bool whole);
  // A freehand step names the picture rectangle it changed here before it repaints; the fast
  // path then composes and shows only that part (until any other repaint).
  TRect m_stroke_dirty;
  bool m_has_stroke_dirty = false;
  const TBitmap* m_fast_shown_of = nullptr;   // the picture the display last showed by the fast path
  // The display is composed only where it is seen: m_composed is the part of the picture that
  // the display (read in place by the canvas view) holds composed since the last repaint.
  TRect m_composed;
  // The picture's size at the last repaint: when it changes, what was kept for the old size goes.
  int m_display_width = 0, m_display_height = 0;
  TRect visible_picture_rect();
  // Steps 3 to 11 inside want (clipped to the picture) unless that part is composed already;
  // with notify the view repaints it.
  void compose_view_part(const TRect& want, bool notify);
  void draw_overlays();   // steps 8 to 11, inside the canvas's clip
  void show_shape_measures(int x1, int y1, int x2, int y2);
public:

  // ---- selection/selection_clip.cpp: clipping to the selection and its frame
  void SetClipToSel();
  void UnSetClip();
  void SetBmClipToSel(TBitmap* tbit);
  void UnSetBmClip(TBitmap* tbit);
  void DrawSelection(int x1, int y1, int w, int h);

  // ---- selection/selection.cpp: the selection and the internal clipboard (cut, copy, paste, clear, fill,
  //      invert, mirror)
  void CheckSelBorders();
  void ResetSelBorders();
  void CopyToCB();
  void ClearSelection();
  void FillSelection();
  void InvertSelection(int x1, int y1, int w1, int h1);
  void Mirror();
  void N43Click(TObject* Sender);
  void N44Click(TObject* Sender);
  void N45Click(TObject* Sender);
  void Image3Click(TObject* Sender);   // the selection commands through the picker
  void N15Click(TObject* Sender);
  void fill_selection(int value, int done_text);   // mode value (index in 8-bit mode), message
  // Our own: the stop messages of 3D drawing and of an empty clipboard; true when shown.
  bool clipboard_refused_in_3d();
  bool clipboard_empty_refused();

  // ---- selection/selection_transform.cpp: special paste, tile, rotation and twist
  void Mosaic();
  void RotateSelection(int ugl, int rottyp, int twityp);
  void N47Click(TObject* Sender);
  bool rotate_command();   // our own: selection command 14; false when refused or abandoned

  // ---- display/preview.cpp: the preview window on the picture and the clipboard picture
  void N23Click(TObject* Sender);

  // ---- picture/crop_resize.cpp: the colour at a fractional point (bilinear or nearest corner)
  int GetPixVal(TBitmap* b, double x, double y, bool nea);

  // ---- picture/crop_resize.cpp: crop to the selection, canvas size, raster size
  void CreateCrop();
  void CreateResizeCanvas();
  void CreateResizeCanvasInt();
  void CreateResizeRaster();
  void CreateResizeRasterInt();
  void ResizeRaster2(TBitmap* src);   // smart: no new colours
  void ResizeRaster3(TBitmap* src);   // universal: bilinear up, box filter down
  void resize_canvas(bool dialog);    // our own: the two canvas forms
  void resample(TBitmap* src);        // our own: by Unit1::resmet into the new picture

  // ---- imaging/effects_on_selection.cpp: the effect kernels on the selection (pure code in
  //      imaging/effects) and the channel and blend routines they share
  static int Inten(int valu);   // clamped to 0..255
  static int Roten(int valu);   // valu mod 256, for valu >= 0
  bool nma(bool a);             // the colour-mask test: a equals Unit1::ninvmark
  int GetColorSumm(int r1, int g1, int b1, int cl);
  int GetColorSumm05(int r1, int g1, int b1, int cl);
  int GetColorSumm2(int r1, int g1, int b1, int cl);
  int GetColorSummProp(int r1, int g1, int b1, int c1, int cur, int max);
  void Gradient();
  void BlurM(int blurpok, int plots, int shif, int blt);
  void Rezkost(int blurpok, int plot, bool lim);
  void Bevel(int typ, int rad);
  void Colorizer(int vr, int vg, int vb);
  void Contrast(int valu);
  void Yarkost(int valu);
  void Cvet(int vr, int vg, int vb);
  void Gamma(int valu);
  void Gluki(int valu);
  void Spray(int valu);
  void Thermo();
  void Colorchange(int typ);
  void Exchange();
  void Blackwhite();   // asks its tone count first
  void Stone(int ofx, int ofy);
  void Stars(int force, bool istc, int tc);
  void Snow(int force, bool istc, int tc);
  void Colorwool(int prir);
  void Hotair(int wavlaw, int wavfill, int valu, int stepa, int faza, int dire);
  void Flame(int oslab, const AnsiString& s);
  void Combust(int forc, int nero, int colr, bool wher);
  void Bevel3d(int typ, int cur, int max);
  void Stroke(int wei);
  void Glow(int wei, bool shad);

  // ---- imaging/effects_dispatcher.cpp: the effect picker and each effect's questions, the 8-bit
  //      rule, undo, lock and repaint; replay of the stored values for the frame batches
  void Image4Click(TObject* Sender);
  void N16Click(TObject* Sender);

  // ---- imaging/extender.cpp: the pixel-art enlargers (effect 10) and their command
  // Replaces the picture by its enlargement; false when the new size is refused (nothing changed).
  bool Scanline(int typ, bool istrans, int tcc, int effn);
  void extender_command();   // our own: effect 10 from its list to the last repetition

  // ---- imaging/palette_files.cpp: PAL open and save of the File menu; the palette window's .pal
  // buttons use the same two helpers
  void PAL1Click(TObject* Sender);
  void PAL2Click(TObject* Sender);
  // Our own: asks for a .pal file and reads its first 768 bytes; nothing after a cancel, or after
  // the message about a file that cannot be read or is too short.
  std::optional<std::array<std::uint8_t, 768>> open_pal_file();
  // Our own: asks for a name (".pal" appended by the rule) and writes the 768 bytes there.
  void save_pal_file(const std::array<std::uint8_t, 768>& pal);

  // ---- text/font_commands.cpp: the Fonts menu
  void N59Click(TObject* Sender);    // open an MLF font
  void N60Click(TObject* Sender);    // close it
  void N62Click(TObject* Sender);    // browse it in the font view
  void N63Click(TObject* Sender);    // unpack it into letter files
  void N64Click(TObject* Sender);    // pack letter files into a font
  void N99Click(TObject* Sender);    // copy letter files
  void BMP6Click(TObject* Sender);   // process letter files
  void BMP3Click(TObject* Sender);   // delete letter files
  void TFMLF1Click(TObject* Sender); // the font creator
  bool GetFontSmoothing();
  bool GetFontSmoothingOld();        // the smoothing answer stored at start-up

  // ---- text/canvas_paste.cpp: typed text and the clipboard picture placed through the positioning window
  void use_text_tool();
  // Our own: the paste-position window on the clipboard picture in paste mode 1 or 2, starting
  // at (stax, stay); true on OK with the place in Unit11::picx, picy. The caller frees Unit11::r.
  bool position_clipboard(int stax, int stay, int mode);
  void PasteFromCB(int stax, int stay);
  void SuperPasteFromCB(int stax, int stay);

  // ---- src/shell/front_end.cpp: the music generator's items of the Extra menu
  void N142Click(TObject* Sender);   // play or stop
  void N144Click(TObject* Sender);   // save or hand over the playing song
  void N143Click(TObject* Sender);   // the settings loop
  void MIDI1Click(TObject* Sender);  // batch export of new songs
  void PrepareVribSett();            // the rows of the settings list from the current settings

  // ---- drawing/drawing_tools.cpp: canvas mouse handlers, freehand tools, fills
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1MM(TObject* Sender, TShiftState Shift, long double X, long double Y);
  void FloodFill(int x, int y);
  void FloodFill2(int x, int y);
private:
  void render_changed_indexes(const std::vector<std::uint32_t>& before, const TRect& r);
  void freehand_step(bool stroke, int w, int dot_w, TColor colour, int index);
  void fill_region(int x, int y, int v, bool border);
  void show_canvas_popup(int X, int Y);
public:

  // ---- drawing/shapes.cpp: shapes and their completion
  void SwapInt(int& a, int& b);
  void DrawShape(TCanvas* can, int x1, int y1, int x2, int y2, int x3, int y3, int c);
private:
  void complete_shape();
  // Blends the foreground colour into the picture (or, in 3D drawing, the picture and the
  // clipboard, shifted) at every mask pixel equal to marked (or, with inverted, not equal).
  void blend_mask(TBitmap* mask, TColor marked, bool inverted);
  // A mask of the picture's size in background, clipped to the selection; the caller frees it.
  TBitmap* new_mask(TColor background);
public:

  // ---- drawing/tool_settings.cpp: tool choice, line weight, line type, beam length, eyedropper, undo
  TImage* Image2 = nullptr;    // the tool button
  TLabel* Label2 = nullptr;    // the tool's name
  TPanel* PanPlus = nullptr;   // line weight + 1
  TPanel* PanMinus = nullptr;  // line weight - 1
  void create_tool_controls();
  void PanPlusMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PanMinusMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Label5MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  bool CallLineType();
  void SetBeamLen(int valu, bool setvalu);
  void N108Click(TObject* Sender);
  void N109Click(TObject* Sender);
  void N110Click(TObject* Sender);
  void Image2Click(TObject* Sender);
  void N13Click(TObject* Sender);
  void DrawIconTextToTool();
  void DrawBrushCross();
  void N20Click(TObject* Sender);
  void Image8Click(TObject* Sender);
  void N19Click(TObject* Sender);
  void Image7Click(TObject* Sender);
  // Our own: the weight kept in 1..1000, then the stroke goes on from the cursor.
  void set_line_weight(long long w);

  // ---- cursor/cursor_engine.cpp: the keyboard cursor, its 25 ms tick (Timer1), the main window's
  //      keys and the cursor settings block (values in Label12, Label14, Label33, Label40)
  TLabel* Label40 = nullptr;        // Q-mode step, tenths of a pixel per tick
  TLabel* Label17 = nullptr;        // heading in degrees
  TLabel* Label26 = nullptr;        // rotation shown in degrees
  TLabel* Label27 = nullptr;        // speed shown in pixels
  TLabel* Label32 = nullptr;        // spiral shown in pixels
  TLabel* Label39 = nullptr;        // Q-mode step shown in pixels
  TLabel* Label13 = nullptr;        // headings of the four values: rotation, motion, spiral, Q-mode
  TLabel* Label15 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label37 = nullptr;
  TPanel* Panel2 = nullptr;         // switch: the cursor wraps round the edges (off: stops there)
  TPanel* Panel4 = nullptr;         // switch: held arrows accelerate
  TPanel* Panel8 = nullptr;         // switch: the mouse pointer is shown
  TPanel* Panel36 = nullptr;        // switch: Q-mode
  TPanel* Panel12 = nullptr;        // "Return" of the spiral preset (Lg::yelon while active)
  TPanel* Panel13 = nullptr;        // the spiral preset (Lg::yelon while active)
  TPanel *PanMinusRot = nullptr, *PanPlusRot = nullptr, *PanMinusSpd = nullptr, *PanPlusSpd = nullptr,
         *PanMinusSpir = nullptr, *PanPlusSpir = nullptr, *PanMinusQ = nullptr, *PanPlusQ = nullptr;
  TShape* Shape17 = nullptr;        // round frame of the cursor panel's icon
  TImage* Image23 = nullptr;        // the icon: opens the enlarged cursor panel
  void create_cursor_controls();
  void Timer1Timer(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void Panel3Click(TObject* Sender);
  void Panel4Click(TObject* Sender);
  void Panel2Click(TObject* Sender);
  void Panel36Click(TObject* Sender);
  void Panel5Click(TObject* Sender);
  void Panel7Click(TObject* Sender);
  void Panel10Click(TObject* Sender);
  void Panel11Click(TObject* Sender);
  void Panel14Click(TObject* Sender);
  void Panel8Click(TObject* Sender);
  void PanMinusRotMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PanPlusRotMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PanMinusSpdMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PanPlusSpdMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PanMinusSpirMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PanPlusSpirMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PanMinusQMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PanPlusQMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel13Click(TObject* Sender);
  void Panel12Click(TObject* Sender);
  void Shape17MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image23Click(TObject* Sender);
private:
  bool holds_keyboard() const;      // the main window itself has the keyboard (or random drawing presses its pad)
  bool m_rng_keys = false;          // random drawing is pressing the keypad's action key
  void draw_at_cursor();            // one drawing step of the current tool at the cursor
  void move_cursor(int key, int d, int h0);   // one arrow's share of a tick
  bool wrap_cursor(int W, int H);   // the edges after a move: wrap round or stop; true when wrapped
  void show_setting(TLabel* value, TLabel* shown, int v);
  void step_setting(TLabel* value, TLabel* shown, int v, int lo, int hi, bool repaint);
public:

  // ---- cursor/keypad.cpp: the on-screen keypad, the cursor-position commands
  TShape* Shape15 = nullptr;        // the keypad's frame
  TShape* Shape18 = nullptr;        //   and its shadow
  TPanel *Panel15 = nullptr, *Panel16 = nullptr, *Panel18 = nullptr, *Panel19 = nullptr,
         *Panel20 = nullptr, *Panel21 = nullptr;   // function pads round the top
  TPanel *Panel23 = nullptr, *Panel24 = nullptr, *Panel25 = nullptr, *Panel26 = nullptr,
         *Panel27 = nullptr, *Panel28 = nullptr, *Panel29 = nullptr, *Panel30 = nullptr,
         *Panel31 = nullptr;        // "1" .. "9"
  TPanel *Panel32 = nullptr, *Panel33 = nullptr, *Panel34 = nullptr;   // "0", "*", "#"
  TPanel* Panel35 = nullptr;        // keypad switch: lowered while the keypad shows
  TImage* Image16 = nullptr;        //   its picture
  TPanel* Panel1 = nullptr;         // help button at the bottom of the left strip
  TImage* Image14 = nullptr;        //   its help icon
  void create_keypad_controls();
  void Panel35Click(TObject* Sender);
  void virtkey1Click(TObject* Sender);
  void ShowVkeys(bool vis);
  void GetVKSizes();
  void SetVKSizes();
  void FormResize(TObject* Sender);
  void Unclick();
  void CancelPre();
  void Panel23MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel24MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel25MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel26MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel27MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel28MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel29MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel30MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel31MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel15MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel16MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel18MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel19MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel20MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel21MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel32MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel33MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel34MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel24MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);   // every direction pad
  void Panel27MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel15MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel16MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel18MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel19MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel20MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel21MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel32MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel33MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel34MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void N163Click(TObject* Sender);
  void N166Click(TObject* Sender);
  void N167Click(TObject* Sender);
  void N168Click(TObject* Sender);
  void N25Click(TObject* Sender);
  void cursset1Click(TObject* Sender);
  void Cke1Click(TObject* Sender);
private:
  void direction_pad_down(TObject* Sender, bool up, bool down, bool left, bool right);
  void function_pad_down(TObject* Sender);
  void put_cursor(int item);        // an item of the cursor-position menu
public:

  // ---- controls/input_drivers.cpp (over ui/input_dialogs.h): the text and number input dialogs; true on OK, then the caller
  // reads Form33->RichEdit1 or Form13->SpinEdit1 and SpinEdit2
  bool InputText(const AnsiString& tit, const AnsiString& s1, const AnsiString& pretext, bool setpretext);
  bool InputNumber(int startval, const AnsiString& tit, const AnsiString& s1, const AnsiString& s2,
                   const AnsiString& pretext);
  bool InputNumbers(int startval1, int startval2, const AnsiString& tit, const AnsiString& s1,
                    const AnsiString& s2, const AnsiString& pretext1, const AnsiString& pretext2);

  // ---- controls/save_dialog.cpp: the main save dialog and the message of a failed write
  TSaveDialog* SaveDialog1 = nullptr;   // created on first use
  // The main save dialog with this filter and title.
  TSaveDialog* save_dialog(const AnsiString& filter, const AnsiString& title);
  // The program's message for a file that could not be written.
  static void report_write_failure(const AnsiString& name);

  // ---- controls/param_drivers.cpp: the parameter dialogs of tools and effects
  void PrepareForceEff(const AnsiString& Topp, const AnsiString& s1, const AnsiString& s2, int min,
                       int max, int cur, bool perc);
  int GetForceEff();   // the value, or the minimum minus one on cancel
  void PrepareRGBforce(const AnsiString& Topp, int min1, int max1, int cur1, bool perc1, int min2,
                       int max2, int cur2, bool perc2, int min3, int max3, int cur3, bool perc3);
  int GetRGBForce();   // 0 on OK, -1 on cancel; values in Unit14::cur1..cur3
  int GetShadow(const AnsiString& Topp, int shax, int shay);   // 0 on OK, -1 on cancel
  void PrepareRGBexchan(const AnsiString& Topp);
  int GetRGBexchan();  // 0 on OK, -1 on cancel; sources in Unit16::cur1..cur3
  // Two-way choice: 0 or 1, -1 on cancel.
  TImageList* effimg = nullptr;   // sample pictures of the two-way choices, 50 x 50, by number
  // Puts samples i1 and i2 into the two-way choice and shows them at its next showing.
  void AttachSamplesShowBvl(int i1, int i2);
  int ShowBvl(const AnsiString& s1, const AnsiString& s2, const AnsiString& s3, const AnsiString& s4);
  int ShowBvlWS(const AnsiString& s1, const AnsiString& s2, const AnsiString& s3, const AnsiString& s4);
  int ShowBvlBR(const AnsiString& s1, const AnsiString& s2, const AnsiString& s3, const AnsiString& s4);

  // ---- commands/commands.cpp: the Commands menu, swapping picture and internal clipboard, the canvas
  //      steppers and size fields under the canvas, the 3D drawing switch
  TImage* Image21 = nullptr;   // the Commands box's picture: opens the Commands menu
  TImage* Image22 = nullptr;   // pictures above the size fields: canvas size
  TImage* Image24 = nullptr;
  TPanel* Panel44 = nullptr;   // width - 1; while 3D drawing, parallax - 1
  TPanel* Panel46 = nullptr;   // width + 1; parallax + 1
  TPanel* Panel47 = nullptr;   // height - 1; parallax 0
  TPanel* Panel48 = nullptr;   // height + 1; swaps the eyes (its colour tells which is shown)
  void create_command_controls();
  void N48Click(TObject* Sender);
  void Image21Click(TObject* Sender);
  void Image21MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Panel44Click(TObject* Sender);
  void Panel46Click(TObject* Sender);
  void Panel47Click(TObject* Sender);
  void Panel48Click(TObject* Sender);
  void Panel44MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel46MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel47MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel48MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void wmin1Click(TObject* Sender);
  void wplu1Click(TObject* Sender);
  void hmin1Click(TObject* Sender);
  void hplu1Click(TObject* Sender);
  void Label42Click(TObject* Sender);
  void Label43Click(TObject* Sender);
  void Image22Click(TObject* Sender);
  void Image24Click(TObject* Sender);
  void N74Click(TObject* Sender);   // 3D drawing on or off
  void N83Click(TObject* Sender);   // the picture copied into the internal clipboard
  // Our own: the buffer exists with the picture's size (and both index planes in 8-bit mode).
  static bool stereo_frames_match();
  // Our own: one row of the Commands menu; the swap (row 15 also selects the whole picture);
  // a stepper's action: the size change dw, dh, or while 3D drawing the parallax step dw.
  void run_command(int row);
  void swap_picture_and_clipboard(bool whole_selection);
  void step_canvas(TPanel* panel, TObject* Sender, int dw, int dh);
  void resize_both_eyes(bool raster); // our own: Commands rows canvas and raster size

  // ---- imaging/stereo.cpp: the stereo generator over the picture and the internal clipboard
  int GetDivider();   // 32, 16, 8, 4, 2 or 1 for the maximum depth "4" .. "128"
  // Types 1 anaglyph, 3 pair and 4 Z-map pair into tbm (and tbm256 in 8-bit mode); 5 and 6
  // turn the picture and the internal clipboard into the left and right frames.
  void Get3DImage(TBitmap* tbm, TBitmap* tbm256, int typ, bool for256);
  void Do3Daction(TObject* Sender);

  // ---- imaging/stereo_capture.cpp: 3D photo and video from the webcam, the stereo frame batches
  void N3D7Click(TObject* Sender);   // two shots with one camera
  void N3D4Click(TObject* Sender);   // one shot with two cameras
  void N3D5Click(TObject* Sender);   // frame-by-frame recording with two cameras
  void LR1Click(TObject* Sender);
  void LR2Click(TObject* Sender);
  void JPGLR2Click(TObject* Sender);
  void JPGLR3Click(TObject* Sender);
  void BMP2DBMP1Click(TObject* Sender);
  void BMP2DBMP2Click(TObject* Sender);
  void JPG2DJPG1Click(TObject* Sender);
  void JPG2DJPG2Click(TObject* Sender);
  // The capture window's frame through the system clipboard into the picture or the buffer.
  void webcam_frame_to_picture(TImage* from, bool into_buffer);
  // Results 1, 2, ... of L/R pairs or of 2D frames by brightness: JPEG or BMP, pair or anaglyph.
  void lr_batch(bool jpeg, bool pair);
  void depth_batch(bool jpeg, bool pair);

  // ---- imaging/stereo_commands.cpp: the 3D menu: 3D drawing controls, generation, options, glasses test
  TLabel* Label55 = nullptr;   // "Ctrl+F9" and "Ctrl+F10" under the height steppers
  TLabel* Label56 = nullptr;
  TImage* Image26 = nullptr;   // in place of Image22 while 3D drawing is on
  void create_stereo_controls();
  void N96Click(TObject* Sender);
  void Z1Click(TObject* Sender);
  void N97Click(TObject* Sender);
  void Z12Click(TObject* Sender);
  void Z2Click(TObject* Sender);
  void N76Click(TObject* Sender);
  void N150Click(TObject* Sender);
  void N78Click(TObject* Sender);
  void N80Click(TObject* Sender);
  void N85Click(TObject* Sender);
  void N88Click(TObject* Sender);
  void N3D8Click(TObject* Sender);
  void N82Click(TObject* Sender);
  void Z4Click(TObject* Sender);
  void N1281Click(TObject* Sender);
  void N641Click(TObject* Sender);
  void N321Click(TObject* Sender);
  void N161Click(TObject* Sender);
  void N810Click(TObject* Sender);
  void N410Click(TObject* Sender);
  void N89Click(TObject* Sender);
  void N77Click(TObject* Sender);

  // ---- formats/stereo_files.cpp: MPO, JPS and L/R pairs into and out of the two frames
  void MPO2Click(TObject* Sender);
  void JPS1Click(TObject* Sender);
  void LR3Click(TObject* Sender);      // with Unit1::notopen: the open dialog's file name, no dialog
  void MPO1Click(TObject* Sender);
  void JPS2Click(TObject* Sender);
  void BMP4Click(TObject* Sender);
  void JPGLR1Click(TObject* Sender);
  // OpenDialog1 shown (true on OK), or with Unit1::notopen set that flag cleared and true.
  bool GetOpnDialog();
  // Our own: the L/R pair of either chosen file loaded into the picture and the buffer; false
  // after the message (nothing loaded when a file is missing or unreadable).
  bool open_lr_pair(const AnsiString& chosen);
  // Our own: left into the picture, right into the buffer through the system clipboard and
  // N6Click (SkipAdapt 1, then 2); the caller keeps ownership. False when one was not taken.
  bool hand_over_frames(TBitmap* left, TBitmap* right);

  // ---- imaging/alpha_paste.cpp: the Alpha menu, alpha pastes from files and the mask
  void LR4Click(TObject* Sender);      // Sender picks the variant (see the file)
  void LR5Click(TObject* Sender);
  void PNG3Click(TObject* Sender);
  void PNG2Click(TObject* Sender);
  void LR6Click(TObject* Sender);
  void PNG4Click(TObject* Sender);
  void comapaste1Click(TObject* Sender);
  void N123Click(TObject* Sender);
  void N120Click(TObject* Sender);
  void N136Click(TObject* Sender);
  void N137Click(TObject* Sender);
  void N140Click(TObject* Sender);

  // ---- commands/marks.cpp: the guide marks and stored areas menus
  void marks_menu();
  void areas_menu();

  // ---- commands/pixel_search.cpp: pixel search in the selection
  void N102Click(TObject* Sender);
  void N106Click(TObject* Sender);
  void N103Click(TObject* Sender);
  void N105Click(TObject* Sender);
  bool FindNextPixel(bool skip);
  bool FindPrevPixel(bool skip);

  // ---- src/shell/window_layout.cpp: the visible layout of the normal frame and its icons
  TPopupMenu* PopupMenu5 = nullptr;   // the main menu copied on demand (Image9Click)
  TImage* Image3 = nullptr;      // selection icon, Image30 the area over it
  TImage* Image12 = nullptr;     // layout icon inside laypan
  TImage* Image13 = nullptr;     // preview icon inside Panelprev
  TImage* Image27 = nullptr;     // icon inside PanColExchange
  TImage* Image28 = nullptr;     // area round the menu icon Image9
  TImage* Image29 = nullptr;     // area over the effects icon Image4
  TImage* Image30 = nullptr;
  TLabel* Label22 = nullptr;     // hover hint line of the tool strip
  // Headings of the tool strip: line weight, FC, BC, selection, effects, zoom, commands.
  TLabel *Label1 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label9 = nullptr, *Label10 = nullptr,
         *Label16 = nullptr, *Label21 = nullptr;
  TPanel* laypan = nullptr;      // next layout (F4)
  TPanel* Panel17 = nullptr;     // maximise or restore (F2), Image11 inside
  TPanel* Panelprev = nullptr;   // preview (F3)
  TPanel* Panel6 = nullptr;      // camera photo (F5) on the bottom strip, Image15 inside
  TImage* Image15 = nullptr;
  TShape* Shape6 = nullptr;      // bottom strip under the canvas: the progress strip lies on it
  void create_shell_controls();
  void place_cursor_controls();   // the cursor block and the keypad, once they exist

  // ---- src/shell/window_shell.cpp: the main menu as a pop-up, the canvas pop-up's commands, the three
  //      layouts, maximise, the status bar's geometry, hover hints and relays from the tool strip
  void Image9Click(TObject* Sender);
  void Image28Click(TObject* Sender);
  void CopyMenuItems(TMenuItem* FromItem, TMenuItem* ToItem);
  void N52Click(TObject* Sender);
  void InstrumentClick(TObject* Sender);
  void SelecttClick(TObject* Sender);
  void PickColorClick(TObject* Sender);
  void Maximize1Click(TObject* Sender);
  void Prevu1Click(TObject* Sender);
  void LayotClick(TObject* Sender);
  void laypanClick(TObject* Sender);
  void Image12Click(TObject* Sender);
  void layout1Click(TObject* Sender);
  void Panel17Click(TObject* Sender);
  void Image11Click(TObject* Sender);
  void maximiz1Click(TObject* Sender);
  void PanelprevClick(TObject* Sender);
  void Image13Click(TObject* Sender);
  void Panel6Click(TObject* Sender);
  void Image15Click(TObject* Sender);
  void WMNCACTIVATE(bool active);   // the frame was (de)activated
  void StatusBar1Click(TObject* Sender);
  void StatusBar1Resize(TObject* Sender);
  void Image7MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image8MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image27MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image30Click(TObject* Sender);
  // The keyboard's way to the menus: the main menu as a pop-up under its picture (F10 and Alt
  // while the menu bar is hidden), the canvas pop-up at the keyboard cursor (Shift+F10, Menu key).
  void wire_menu_keys();
private:
  void popup_main_menu(TPoint at);
  void retouch_windows();   // re-registers every window for touch input after a frame change
  // The client area when the normal layout was left: without a frame of its own (a window
  // manager that draws none) the window would otherwise come back smaller by the menu bar.
  int m_l0_client_w = 0, m_l0_client_h = 0;
public:

  // ---- controls/button_faces.cpp: the painters of button faces
  void DrawBut(TBitmap* b);
  void DrawButback(TImage* ti);
  void DrawButWB(TBitmap* b, bool nback, bool stp);
};

namespace Unit1 {
extern TForm1* Form1;   // the one instance, created at start-up, alive until exit
}
using Unit1::Form1;

namespace Unit1 {
// Writes the texts of the current language into every caption that is not rebuilt on show.
void Recreation();
// help_pages.cpp: opens the help page s (a path below the help folder, "/en/index.htm") with the
// desktop's handler; where no handler shows it, a message names the page.
void CallForHelp(const AnsiString& s);
}  // namespace Unit1
