// One substitution table for the font names the program uses, and the screen's font list.
#include "platform/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "platform/base/cp1251.h"
#include "platform/qt_bridge.h"

namespace {
struct Alias {
  const char* name;
  const char* family;
};
// Free families standing in for the fonts the program names; others are used when installed.
constexpr Alias kAliases[] = {
    {"TAHOMA", "Liberation Sans"},        {"ARIAL", "Liberation Sans"},
    {"MS SANS SERIF", "Liberation Sans"}, {"MICROSOFT SANS SERIF", "Liberation Sans"},
    {"SEGOE UI", "Liberation Sans"},      {"VERDANA", "DejaVu Sans"},
    {"COURIER NEW", "Liberation Mono"},   {"COURIER", "Liberation Mono"},
    {"LUCIDA CONSOLE", "Liberation Mono"}, {"TERMINAL", "Liberation Mono"},
    {"FIXEDSYS", "Liberation Mono"},      {"TIMES NEW ROMAN", "Liberation Serif"},
};
constexpr const char* kListed[] = {"Arial", "Courier New", "Lucida Console", "Tahoma", "Times New Roman",
                                   "Verdana"};
}  // namespace

namespace platform {
QString font_family_of(const AnsiString& name) {
  const AnsiString upper = name.Trim().UpperCase();
  for (const Alias& a : kAliases)
    if (upper == a.name) return QString::fromLatin1(a.family);
  const QString own = QString::fromUtf8(cp1251::to_utf8(name.Trim().str()));
  if (own.isEmpty() || !QGuiApplication::instance()) return QStringLiteral("Liberation Sans");
  // Every measure and draw asks; the font database answers through fontconfig, slowly. The
  // program adds no fonts while it runs, so one answer per family holds.
  static std::mutex lock;
  static QHash<QString, bool> known;
  std::lock_guard<std::mutex> hold(lock);
  auto it = known.constFind(own);
  if (it == known.constEnd()) it = known.insert(own, QFontDatabase::hasFamily(own));
  return it.value() ? own : QStringLiteral("Liberation Sans");
}

namespace {
std::thread g_font_configuration;
}  // namespace

void start_reading_font_configuration() {
  if (g_font_configuration.joinable()) return;
  g_font_configuration = std::thread([] { FcInit(); });
}

void wait_for_font_configuration() {
  if (g_font_configuration.joinable()) g_font_configuration.join();
}

void install_font_substitutions() {
  static const bool done = [] {
    for (const Alias& a : kAliases) {
      QString name = QString::fromLatin1(a.name).toLower();
      QFont::insertSubstitution(name, QString::fromLatin1(a.family));
    }
    return true;
  }();
  (void)done;
}

std::vector<AnsiString> screen_font_names() {
  std::vector<AnsiString> names;
  for (const char* n : kListed) names.emplace_back(n);
  if (QGuiApplication::instance()) {
    for (const QString& f : QFontDatabase::families()) {
      if (QFontDatabase::isPrivateFamily(f)) continue;
      const AnsiString a = from_qstring(f);
      if (to_qstring(a) == f) names.push_back(a);
    }
  }
  std::sort(names.begin(), names.end(),
            [](const AnsiString& a, const AnsiString& b) { return a.UpperCase().str() < b.UpperCase().str(); });
  names.erase(std::unique(names.begin(), names.end(),
                          [](const AnsiString& a, const AnsiString& b) { return a.UpperCase() == b.UpperCase(); }),
              names.end());
  return names;
}
}  // namespace platform

namespace platform {
bool desktop_font_smoothing() {
  // The configuration in use, brought up to date first if its files changed since it was read:
  // loading a configuration of our own would scan every font again.
  FcConfigUptoDate(nullptr);
  FcConfig* config = FcConfigReference(nullptr);
  if (!config) return false;
  FcPattern* p = FcPatternCreate();
  bool smooth = false;
  if (p) {
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcBool aa = FcFalse;
    if (FcPatternGetBool(p, FC_ANTIALIAS, 0, &aa) == FcResultMatch) smooth = aa == FcTrue;
    FcPatternDestroy(p);
  }
  FcConfigDestroy(config);
  return smooth;
}
}  // namespace platform
