#include "uikit/lite_menu.h"

KLiteMenu::KLiteMenu(QWidget* parent)
    : QMenu(parent)
{
    setSeparatorsCollapsible(true);
}

QAction* KLiteMenu::addPlainAction(const QString& text)
{
    return addAction(escapeMnemonics(text));
}

QString KLiteMenu::escapeMnemonics(const QString& text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}
