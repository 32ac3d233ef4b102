#include "frame/save_prompt.h"

#include "frame/main_window.h"
#include "frame/sub_page.h"

#include <QMessageBox>
#include <QPointer>

namespace {

constexpr auto kTitle = "Save Changes";

} // namespace

bool confirmCloseWithChanges(KVelkaSubPage* subPage)
{
    if (!subPage || !subPage->isDirty())
        return true;
    QPointer<KVelkaSubPage> guard(subPage);
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kTitle),
                    QObject::tr("Save the changes to \"%1\" before closing?").arg(subPage->windowTitle()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, subPage->mainWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (!guard)
        return true;
    switch (answer) {
    case QMessageBox::Save:
        return guard->docSave();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}
