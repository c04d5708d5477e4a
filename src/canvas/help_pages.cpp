// Unit1::CallForHelp: a page of the help folder opened with the desktop's handler, for every
// window's Help command.
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/sysutils.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace Unit1 {
void CallForHelp(const AnsiString& s) {
  const AnsiString page = Unit1::helppath + "help" + s;
  // Without a desktop opener nothing would show and the user would not know why.
  platform::shell_open_or(page, [page] {
    const AnsiString text = Lg::CurLang == 0 ? "Не найдена программа, которая показала бы страницу справки. Страница: "_a
                                             : AnsiString("No program was found to show the help page. The page is: ");
    Unit1::MsgBoxExcl(text + page, "Morlinta");
  });
}
}  // namespace Unit1
