#pragma once
// For tests of the Qt backend: a control's widget, which a test clicks, grabs and reads as the
// window system does, and a colour as the scheme shows it. No peer: a test reaches the backend's
// inside through these alone.
#include "toolkit/Controls.h"

#include <QColor>
#include <QWidget>

// The widget a control shows as (a form's: its window).
QWidget& WidgetOf(const TControl& Control);
// A colour as the current scheme shows it.
QColor ToQColor(TColor Color);
