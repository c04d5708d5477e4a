// src/ui/form18.h: TForm18, the About box: product, maker and version as outlined labels, the
// version history in the interface language, link buttons and the update check.
#pragma once
#include "platform/forms.h"

class TImage;
class TLabel;
class TPanel;
class TRichEdit;
class TShape;

class TForm18 : public TForm {
public:
  explicit TForm18(TComponent* AOwner);

  TImage* Image7 = nullptr;      // header background, drawn by the opener
  TImage* Image1 = nullptr;      // the program's logo
  // Outlined texts: four labels shifted by one pixel left, right, up and down under the fifth.
  TLabel* Label1 = nullptr;      // "Morlinta": Label1 .. Label4 outline, Label5 face
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr;
  TLabel* Label6 = nullptr;      // "Vestrel"
  TLabel* Label8 = nullptr;      // maker: Label8 .. Label11 outline, Label12 face
  TLabel* Label9 = nullptr;
  TLabel* Label10 = nullptr;
  TLabel* Label11 = nullptr;
  TLabel* Label12 = nullptr;
  TLabel* Label16 = nullptr;     // version: Label16 .. Label19 outline, Label13 face
  TLabel* Label17 = nullptr;
  TLabel* Label18 = nullptr;
  TLabel* Label19 = nullptr;
  TLabel* Label13 = nullptr;
  TLabel* Label15 = nullptr;     // "Computer-Aided Drawing"
  TLabel* Label7 = nullptr;      // "Version history"
  TRichEdit* RichEdit1 = nullptr;   // Russian history
  TRichEdit* RichEdit2 = nullptr;   // English history; one of the two is visible
  TShape* Shape1 = nullptr;      // bottom strips
  TShape* Shape2 = nullptr;
  TPanel* Panel5 = nullptr;      // the maker's logo and site link
  TImage* Image4 = nullptr;
  TLabel* Label14 = nullptr;
  TPanel* Panel4 = nullptr;      // gallery
  TImage* Image6 = nullptr;
  TPanel* Panel8 = nullptr;      // forum
  TImage* Image10 = nullptr;
  TPanel* Panel6 = nullptr;      // four outside channels
  TImage* Image8 = nullptr;
  TPanel* Panel7 = nullptr;
  TImage* Image9 = nullptr;
  TPanel* Panel9 = nullptr;
  TImage* Image11 = nullptr;
  TPanel* Panel10 = nullptr;
  TImage* Image12 = nullptr;
  TPanel* Panel1 = nullptr;      // error report (on mouse-down)
  TImage* Image3 = nullptr;
  TPanel* Panel3 = nullptr;      // update check
  TImage* Image5 = nullptr;
  TPanel* Panel2 = nullptr;      // OK
  TImage* Image2 = nullptr;

  void FormShow(TObject* Sender);
  void FormKeyPress(TObject* Sender, char& Key);
  void Panel2Click(TObject* Sender);
  void Panel2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel1Click(TObject* Sender);
  void Panel1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Label14Click(TObject* Sender);
  void Image4Click(TObject* Sender);
  void Panel4Click(TObject* Sender);
  void Panel8Click(TObject* Sender);
  void Image8Click(TObject* Sender);
  void Image9Click(TObject* Sender);
  void Image11Click(TObject* Sender);
  void Image12Click(TObject* Sender);
  // ---- update_check.cpp: asks the update site for the release and beta versions
  void Panel3Click(TObject* Sender);
};

namespace Unit18 {
extern platform::LateForm<TForm18> Form18;     // the one instance, made on first use, alive until exit
extern AnsiString versaupd; // the program's own version, written at start-up
// Root address of the update site, ending in "/"; it holds mlnupd.ini, mlnbeta.ini, mln.zip and
// morlinta.exe. A placeholder by default; the environment variable MORLINTA_UPDATE_SITE
// replaces it when the window is created.
extern AnsiString updsite;
}  // namespace Unit18
using Unit18::Form18;
