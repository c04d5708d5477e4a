// TImage: shows a bitmap (its Picture) at the control's size, and TPicture, the holder.
#pragma once
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/controls.h"

// A picture holder. Bitmap is created on first use; assigning a bitmap copies it (Assign).
class TPicture : public TObject {
  TBitmap* get_bitmap() const;
  void set_bitmap(TBitmap* b);
  int get_width() const { return m_bitmap ? int(m_bitmap->Width) : 0; }
  int get_height() const { return m_bitmap ? int(m_bitmap->Height) : 0; }

public:
  TPicture() = default;
  ~TPicture() override;
  TPicture(const TPicture&) = delete;
  platform::Property<TPicture, TBitmap*, &TPicture::get_bitmap, &TPicture::set_bitmap> Bitmap{this};
  platform::ReadOnlyProperty<TPicture, int, &TPicture::get_width> Width{this};
  platform::ReadOnlyProperty<TPicture, int, &TPicture::get_height> Height{this};
  // Runs after the bitmap changed (drawn on, resized, assigned, loaded).
  std::function<void(TObject*)> OnChange;
  void Assign(const TPicture* other);
  void Assign(const TBitmap* bitmap);
  // BMP files (code page 1251 names); errors as TBitmap's.
  void LoadFromFile(const AnsiString& file_name);
  void SaveToFile(const AnsiString& file_name) const;
  bool Empty() const { return !m_bitmap || m_bitmap->Empty(); }
private:
  mutable TBitmap* m_bitmap = nullptr;
};

// The image draws its picture at the top-left (Center: centred), or scaled to its bounds with
// Stretch (keeping the aspect with Proportional). With AutoSize its bounds follow the
// picture. Drawing on Canvas draws into the picture's bitmap (created at the image's size
// when empty) and shows at once; after ScanLine writes call Repaint.
class TImage : public TControl {
  TCanvas* get_canvas() const;

public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  TPicture* const Picture;
  platform::ReadOnlyProperty<TImage, TCanvas*, &TImage::get_canvas> Canvas{this};
  platform::Field<bool> Stretch{false}, Center{false}, Proportional{false}, Transparent{false},
      AutoSize{false};
protected:
  bool paints_itself() const override { return true; }
  void paint(QPainter& p) override;
private:
  void picture_changed();
};
