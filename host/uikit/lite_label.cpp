#include "uikit/lite_label.h"

KLiteLabel::KLiteLabel(QWidget* parent)
    : KLiteLabel(QString(), parent)
{
}

KLiteLabel::KLiteLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setText(text);
}
