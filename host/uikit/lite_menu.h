#pragma once

#include <QMenu>

/// The context menu of the widget set. `exec` runs it in an event loop of its own until it closes. An action's text
/// is shown as it stands: an ampersand in a title from outside stays an ampersand (use `addPlainAction`).
class KLiteMenu : public QMenu
{
    Q_OBJECT

public:
    explicit KLiteMenu(QWidget* parent = nullptr);

    /// An action whose text shows every character as given, with no mnemonic.
    QAction* addPlainAction(const QString& text);
    static QString escapeMnemonics(const QString& text);
};
