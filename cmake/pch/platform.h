// The platform layer's precompiled set: the common standard headers and the Qt classes most of
// its files use (the bridge's), not every Qt header: each file includes what else it needs.
#include "common.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QString>
#include <QWidget>
