// src/imaging/form27.h: TForm27, the anaglyph glasses test: full screen, three steps (red glass,
// cyan glass, verdicts with a spectrum), answered with a digit key or one of ten buttons.
#pragma once
#include "platform/forms.h"

class TImage;
class TLabel;
class TPanel;

class TForm27 : public TForm {
public:
  explicit TForm27(TComponent* AOwner);

  TLabel* Label2 = nullptr;    // the step title
  TLabel* Label1 = nullptr;    // text lines in reading order: Label1, Label3, Label5, Label4, Label6
  TLabel* Label3 = nullptr;
  TLabel* Label5 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label6 = nullptr;
  TImage* Image1 = nullptr;    // the stripe or the spectrum
  TPanel* Panel1 = nullptr;    // answer buttons "1" .. "9", "0" (answer 10)
  TPanel* Panel2 = nullptr;
  TPanel* Panel3 = nullptr;
  TPanel* Panel4 = nullptr;
  TPanel* Panel5 = nullptr;
  TPanel* Panel6 = nullptr;
  TPanel* Panel7 = nullptr;
  TPanel* Panel8 = nullptr;
  TPanel* Panel9 = nullptr;
  TPanel* Panel10 = nullptr;
  TPanel* Panel11 = nullptr;   // "X": close

  void RepaintInter();
  void PressedNum(int num);   // an answer 1..10, or 11 to close
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void Panel1Click(TObject* Sender);
  void Panel2Click(TObject* Sender);
  void Panel3Click(TObject* Sender);
  void Panel4Click(TObject* Sender);
  void Panel5Click(TObject* Sender);
  void Panel6Click(TObject* Sender);
  void Panel7Click(TObject* Sender);
  void Panel8Click(TObject* Sender);
  void Panel9Click(TObject* Sender);
  void Panel10Click(TObject* Sender);
  void Panel11Click(TObject* Sender);

  TPanel* answer_button(int k) const;   // our own: the button of answer k (1..10)
};

namespace Unit27 {
extern platform::LateForm<TForm27> Form27;   // the one instance, made on first use, alive until exit
extern int curstep;       // the step shown: 1 red glass, 2 cyan glass, 3 results
extern int redvalue;      // answer of step 1, 1..10
extern int bluevalue;     // answer of step 2, 1..10
}  // namespace Unit27
using Unit27::Form27;
