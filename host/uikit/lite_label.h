#pragma once

#include <QLabel>

/// A label of the widget set. Its text is always plain text: a title from a document or a peer is shown as it
/// stands, never as markup.
class KLiteLabel : public QLabel
{
    Q_OBJECT

public:
    explicit KLiteLabel(QWidget* parent = nullptr);
    explicit KLiteLabel(const QString& text, QWidget* parent = nullptr);
};
