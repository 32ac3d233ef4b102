/*
 * Places the panel below its button with right edges aligned, then corrects it against the screen,
 * first vertically and then horizontally. The order matters, since making room at the bottom can
 * push the panel off the left side.
 */
#include "crossterminaljsapipanel/panel.h"

#include "crossterminaljsapipanel/panel_version_adapter.h"

#include "uikit/lite_style.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

/// How far below its button the panel hangs.
constexpr double kGapBelowButton = 6.0;

/// Whether the two overlap in an area, not only along an edge.
bool covers(const QRect& panel, const QRect& anchor)
{
    const QRect overlap = panel.intersected(anchor);
    return overlap.width() > 0 && overlap.height() > 0;
}

QRect availableScreenGeometry(const QRect& anchor)
{
    const QScreen* screen = QGuiApplication::screenAt(anchor.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void KVelkaCrossTerminalPanel::updatePosition(KVelkaCrossTerminalPanel* panel, const QRect& btnGeometry, bool allowTop)
{
    if (!panel)
        return;
    QRect placed = panel->geometry();
    placed.moveTop(int(KLiteStyle::dpiScaled(kGapBelowButton) + btnGeometry.bottom()));
    placed.moveRight(btnGeometry.right());
    const QRect screen = availableScreenGeometry(btnGeometry);
    if (screen.isValid() && placed.bottom() > screen.bottom()) {
        const int margin = panel->m_adapter ? panel->m_adapter->getMargin() : 0;
        // A panel taller than the screen keeps its top in view and runs over the bottom.
        if (allowTop && placed.height() > screen.height())
            placed.moveTop(int(KLiteStyle::dpiScaled(margin) + screen.top()));
        else
            placed.moveBottom(screen.bottom());
        if (covers(placed, btnGeometry))
            placed.moveRight(btnGeometry.left());
    }
    // With the screen starting at 0, a button at 50 and a panel 300 wide set beside it, left is
    // -249; it moves to 0, covers the button, and so goes to its right.
    if (screen.isValid() && placed.left() < screen.left()) {
        placed.moveLeft(screen.left());
        if (covers(placed, btnGeometry))
            placed.moveLeft(btnGeometry.right());
    }
    panel->setGeometry(placed);
}
