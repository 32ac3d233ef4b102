#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

/// Sizes of the widget set, given for a screen of 96 dots per inch and scaled to the primary screen.
class KLiteStyle
{
public:
    /// The configuration value "ui/scale" when it is above 0 (read once per process), else the logical dots per
    /// inch of the primary screen over 96; 1 without a screen.
    static double dpiScale();
    static double dpiScaled(double value);
    static QSize dpiScaledSize(const QSize& size);
    static QMargins dpiScaledMargins(const QMargins& margins);
    /// Each of the four values scaled and truncated.
    static QRect dpiScaledRect(const QRect& rect);
};

/// Names shared by the widget set.
namespace KLiteUi {
/// The property that names a widget or action for test and automation tools.
inline constexpr char Prop_QtSpyName[] = "qtSpyName";
} // namespace KLiteUi
