// Panels, labels and the other simple controls. Assigning Caption, Color, Font or bounds
// from code fires no event; each class says where code fires OnChange or OnClick.
#pragma once
#include "platform/controls.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A panel draws its colour, bevel and centred caption. Mouse events come in the order
// OnMouseDown, OnMouseUp, OnClick.
class TPanel : public TWinControl {
public:
  explicit TPanel(TComponent* AOwner);
  platform::Field<AnsiString> Caption;
  platform::Field<TAlignment> Alignment{taCenter};
  platform::Field<TBevelCut> BevelOuter{bvRaised}, BevelInner{bvNone};
  platform::Field<int> BevelWidth{1};
protected:
  bool paints_itself() const override { return true; }
  void paint(QPainter& p) override;
};

// A label: its caption drawn in its font; AutoSize makes the bounds follow the text.
// While ParentColor is set the label takes its parent's colour (assigning Color clears it).
class TLabel : public TControl {
public:
  explicit TLabel(TComponent* AOwner);
  platform::Field<AnsiString> Caption;
  platform::Field<bool> AutoSize{true}, Transparent{false}, WordWrap{false}, ParentColor{true};
  platform::Field<TAlignment> Alignment{taLeftJustify};
  platform::Field<TTextLayout> Layout{tlTop};
protected:
  bool paints_itself() const override { return true; }
  void paint(QPainter& p) override;
  void apply_font() override;
private:
  void fit();
};

// Colour used to draw a control: its own, or its parent's while it follows the parent.
TColor effective_color(const TControl* c);
