// Program entry: the application titled "Morlinta Vestrel", all windows, the message loop.
#include "app/app_main.h"

#include "app/create_forms.h"
#include "canvas/form1.h"
#include "platform/forms.h"

namespace app {
int run(int argc, char** argv) {
  platform::start_application(argc, argv);
  Application->Title = "Morlinta Vestrel";
  create_forms();
  Application->Run();
  return 0;
}
}  // namespace app
