// The common dialogs: open, save, colour and font. Execute shows the dialog modally and
// returns true when the user confirmed. Tests answer them through modal_script.h: the next
// queued answer's result (non-zero: confirmed) with its file_name or color.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/controls.h"

class QFileDialog;

enum TOpenOption { ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp,
                   ofNoValidate, ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist,
                   ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
                   ofNoTestFileCreate, ofEnableSizing };
struct TOpenOptions {
  std::uint32_t bits = 0;
  constexpr bool Contains(TOpenOption o) const { return (bits >> o) & 1u; }
  constexpr TOpenOptions& operator<<(TOpenOption o) { bits |= 1u << o; return *this; }
  constexpr TOpenOptions& operator>>(TOpenOption o) { bits &= ~(1u << o); return *this; }
  friend constexpr bool operator==(TOpenOptions, TOpenOptions) = default;
};

// FileName and InitialDir are code page 1251; Filter is "Name|*.a;*.b|Name2|*.*", FilterIndex
// counts from 1 and tells after Execute which filter was chosen. A chosen name without an
// extension gets DefaultExt.
class TOpenDialog : public TComponent {
public:
  explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}
  AnsiString FileName, Filter, InitialDir, DefaultExt, Title;
  // After Execute: every chosen file in the dialog's order (several with ofAllowMultiSelect;
  // scripted answers separate them by '\n'); FileName is the first.
  std::vector<AnsiString> Files;
  int FilterIndex = 1;
  TOpenOptions Options;
  virtual bool Execute();
protected:
  bool run(bool save);
};

// Asks before replacing a file when Options holds ofOverwritePrompt.
class TSaveDialog : public TOpenDialog {
public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}
  bool Execute() override;
};

class TColorDialog : public TComponent {
public:
  explicit TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}
  TColor Color = clBlack;
  bool Execute();
};

class TFontDialog : public TComponent {
public:
  explicit TFontDialog(TComponent* AOwner);
  ~TFontDialog() override;
  TControlFont* const Font;
  bool Execute();
};

namespace platform {
// "Name|*.a;*.b|..." as Qt's "Name (*.a *.b);;..." filter list.
std::string qt_filter_of(const AnsiString& filter);
// The texts of Qt's own windows and controls (the file, colour and font dialogs, edit menus) in
// the interface language: 0 Russian, from Qt's translations; otherwise Qt's English. False when
// Russian was asked for and Qt's Russian catalogue is not installed.
bool set_qt_language(int lang);

// What Qt's file dialog is given to speak the interface's language, which set_qt_language chose:
// its locale (sizes, dates, the file types), a folder's type in that language (Qt's catalogue
// has none), and columns and a sidebar wide enough for what they show. Execute calls it on
// every dialog; it works on any non-native one.
void dress_file_dialog(QFileDialog& dialog);
}  // namespace platform
