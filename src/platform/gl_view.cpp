// TGLView over QOpenGLWidget, and the fixed-function frame it draws: the only file that
// includes the OpenGL headers.
#include "platform/gl_view.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPalette>
#include <QSurfaceFormat>
#include <QVBoxLayout>

#include <GL/gl.h>

#include <algorithm>

#include "platform/qt_bridge.h"

namespace platform {
namespace {
class GLSurface : public QOpenGLWidget {
public:
  explicit GLSurface(TGLView* owner, QWidget* parent) : QOpenGLWidget(parent), m_owner(owner) {
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    f.setRedBufferSize(8);
    f.setGreenBufferSize(8);
    f.setBlueBufferSize(8);
    f.setDepthBufferSize(32);
    setFormat(f);
  }

protected:
  // Where no OpenGL context could be made (no GL on the display), the view stays blank: nothing
  // may reach GL without a current context.
  static bool have_context() { return QOpenGLContext::currentContext() != nullptr; }
  void initializeGL() override {
    if (!have_context()) return;
    glEnable(GL_DEPTH_TEST);
    glLoadIdentity();
  }
  void paintGL() override {
    if (!have_context()) return;
    const qreal ratio = devicePixelRatioF();
    render_wireframe(m_owner->FrameCorners(), m_owner->FrameColour(), int(width() * ratio), int(height() * ratio));
  }

private:
  TGLView* m_owner;
};

// Whether this display gives OpenGL contexts at all. Without them an OpenGL widget would bring
// the whole window down when it is first shown, so the view is then a plain black area.
bool opengl_available() {
  static const bool available = [] {
    QOpenGLContext probe;
    return probe.create();
  }();
  return available;
}

// The view's own widget: a black area whose OpenGL surface is made when the view is first shown.
// Asking for OpenGL loads the display's GL driver, which the program's start-up (where this
// window is created, hidden) should not wait for.
class GLHost : public Host<QWidget> {
public:
  explicit GLHost(TGLView* owner) : m_owner(owner) {
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
  }
  void refresh() {
    if (m_surface) m_surface->update();
  }

protected:
  void showEvent(QShowEvent* e) override {
    if (!m_probed) {
      m_probed = true;
      if (opengl_available()) {
        m_surface = new GLSurface(m_owner, this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_surface);
      }
    }
    Host<QWidget>::showEvent(e);
  }

private:
  TGLView* m_owner;
  GLSurface* m_surface = nullptr;
  bool m_probed = false;
};
}  // namespace

void render_wireframe(const std::vector<double>& corners, TColor colour, int width, int height) {
  // Scene coordinates are device coordinates: -1 .. 1 spans the whole view in both directions.
  glViewport(0, 0, std::max(0, width), std::max(0, height));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glColor3ub(GLubyte(colour & 0xFF), GLubyte((colour >> 8) & 0xFF), GLubyte((colour >> 16) & 0xFF));
  glBegin(GL_TRIANGLES);
  for (std::size_t i = 0; i + 2 < corners.size(); i += 3) glVertex3d(corners[i], corners[i + 1], corners[i + 2]);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glFlush();
}
}  // namespace platform

TGLView::TGLView(TComponent* AOwner) : TWinControl(AOwner) {
  attach(new platform::GLHost(this));
  Color = clBlack;
}

void TGLView::DrawWireframe(std::vector<double> corners, TColor colour) {
  m_corners = std::move(corners);
  m_colour = colour;
  ++m_frames;
  // The surface draws in paintGL and shows the result.
  if (m_widget) static_cast<platform::GLHost*>(m_widget)->refresh();
}

// Code that sets the size does not hear back from Qt in every case (hidden widgets get their
// resize later): the view reports each new size once, whoever changed it.
void TGLView::widget_resized(int w, int h) {
  TControl::widget_resized(w, h);
  if (w == m_seen_w && h == m_seen_h) return;
  m_seen_w = w;
  m_seen_h = h;
  platform::fire(OnResize, this);
}
