#pragma once

#include "uikit/delay_init.h"

#include <QPointer>
#include <QWidget>

class QStyleOption;

/// A frameless window that shows one content widget over a rounded background, placed against an anchor: a widget
/// and an alignment inside it, moved by an offset. Toasts and bubbles are such windows.
class KLiteWidgetContainerWindow : public KLiteUiDelayInit<QWidget>
{
    Q_OBJECT

public:
    explicit KLiteWidgetContainerWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~KLiteWidgetContainerWindow() override;

    /// Takes ownership of `widget`, replacing an earlier content widget.
    void setContentWidget(QWidget* widget);

    /// The anchor of the next placement; a null widget means the related window of this one, and without one the
    /// primary screen.
    void presetShowAnchor(QWidget* anchor, Qt::Alignment alignment);
    void setAnchorOffset(const QPoint& offset);

    /// Places the window against its anchor, then shows it.
    void showAt(QWidget* anchor, Qt::Alignment alignment);

protected:
    /// Settles the anchor before placement; overrides may preset another anchor or offset, then call this.
    virtual void prepareContentAnchor();
    /// Paints the background into `rect`.
    virtual void drawBackground(QPainter* painter, const QStyleOption* option, const QRect& rect);
    /// The window that `object` belongs to: the window of the nearest widget among its parents; null for none.
    virtual QWidget* relatedWindowWidget(QObject* object);

    /// Moves the window to where its anchor puts it.
    void placeAtAnchor();
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_anchor;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    QPoint m_offset;
};
