#include "uikit/lite_style.h"

#include "runtime/config.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr double kDesignDpi = 96.0;

} // namespace

double KLiteStyle::dpiScale()
{
    static const double configured = plx::config::value("ui/scale", 0.0).toDouble();
    if (configured > 0.0)
        return configured;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() / kDesignDpi : 1.0;
}

double KLiteStyle::dpiScaled(double value)
{
    return value * dpiScale();
}

QSize KLiteStyle::dpiScaledSize(const QSize& size)
{
    return size * dpiScale();
}

QMargins KLiteStyle::dpiScaledMargins(const QMargins& margins)
{
    const double scale = dpiScale();
    return {int(margins.left() * scale), int(margins.top() * scale), int(margins.right() * scale),
            int(margins.bottom() * scale)};
}

QRect KLiteStyle::dpiScaledRect(const QRect& rect)
{
    const double scale = dpiScale();
    return {int(rect.x() * scale), int(rect.y() * scale), int(rect.width() * scale), int(rect.height() * scale)};
}
