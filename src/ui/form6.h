// src/ui/form6.h: TForm6, the two-way choice dialog: a question, two options and, when samples
// are attached, a preview of the chosen option.
#pragma once
#include <cstdint>

#include "platform/forms.h"

class TButton;
class TImage;
class TLabel;
class TPanel;
class TShape;

class TForm6 : public TForm {
public:
  explicit TForm6(TComponent* AOwner);

  TImage* Image1 = nullptr;    // icon
  TLabel* Label1 = nullptr;    // the question
  TLabel* Label2 = nullptr;    // option 0
  TLabel* Label3 = nullptr;    // option 1
  TShape* Shape12 = nullptr;   // shadow of the preview frame
  TShape* Shape6 = nullptr;    // preview frame
  TImage* Image2 = nullptr;    // preview of the chosen option
  TImage* Image3 = nullptr;    // hidden samples of option 0 and option 1
  TImage* Image4 = nullptr;
  TButton* Button1 = nullptr;  // hidden: modal result 2
  TButton* Button2 = nullptr;  // hidden: modal result 1
  TPanel* Panel1 = nullptr;    // Cancel
  TPanel* Panel2 = nullptr;    // OK

  void RepaintItems();
  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void Label2Click(TObject* Sender);      // chooses the sender's option
  void Label2DblClick(TObject* Sender);   // chooses it and confirms
  void Panel1Click(TObject* Sender);
  void Panel2Click(TObject* Sender);

private:
  void show_preview();   // frame and preview follow Unit6::showpreview
};

namespace Unit6 {
extern platform::LateForm<TForm6> Form6;   // the one instance, made on first use, alive until exit
extern std::int32_t sela;      // chosen option
extern std::int32_t selc;      // number of options
extern std::uint16_t lk;       // the last Enter or Escape that went down in the window
extern bool showpreview;       // show the samples of the options
}
using Unit6::Form6;
