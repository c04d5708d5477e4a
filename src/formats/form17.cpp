// TForm17: the webcam capture window and its photo.
#include "formats/form17.h"

#include "platform/bitmap.h"
#include "platform/camera.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace Unit17 {
TForm17* Form17 = nullptr;
}

TForm17::TForm17(TComponent* AOwner) : TForm(AOwner) {
  ClientWidth = 652;
  ClientHeight = 540;
  Panel6 = new TPanel(this);
  Panel6->Parent = this;
  Panel6->SetBounds(6, 6, 640, 480);
  Panel6->Visible = false;
  Image3 = new TImage(Panel6);
  Image3->Parent = Panel6;
  Image3->SetBounds(0, 0, 640, 480);
}

bool TForm17::take_photo() {
  platform::Camera& cam = platform::camera();
  TBitmap frame;
  const bool ok = cam.open(0) && cam.grab(frame) && !frame.Empty();
  cam.close();
  if (!ok) {
    Unit1::MsgBoxStop(ui::gr_text(172), "Morlinta");
    return false;
  }
  Image3->Picture->Bitmap->Assign(&frame);
  return true;
}
