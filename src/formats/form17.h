// src/formats/form17.h: TForm17, the webcam capture window.
#pragma once
#include "platform/forms.h"

class TImage;
class TPanel;

class TForm17 : public TForm {
public:
  explicit TForm17(TComponent* AOwner);

  TPanel* Panel6 = nullptr;   // holds the still picture of camera 1
  TImage* Image3 = nullptr;   // the photo of camera 1, taken over by the open routine

  // Our own: connects camera 1 for this one photo (the device is opened only now), puts a frame
  // into Image3 and disconnects. No camera, or one that delivers nothing: the stop message
  // "Camera/TV-tuner initialization error" under the program's name, Image3 unchanged, false.
  bool take_photo();
};

namespace Unit17 {
extern TForm17* Form17;   // the one instance, created at start-up, alive until exit
}
using Unit17::Form17;
