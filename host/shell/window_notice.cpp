#include "shell/window_notice.h"

#include "frame/application.h"
#include "frame/main_window.h"

#include <QMessageBox>

void showSuiteWindowNotices(KVelkaApplication& application)
{
    QObject::connect(application.cloudSvrProxy(), &KCloudSvrProxy::windowRequested, &application,
                     [&application](const QString& name) {
                         auto* notice = new QMessageBox(QMessageBox::Information, QObject::tr("Not available"),
                                                        QObject::tr("This suite has no window for \"%1\".").arg(name),
                                                        QMessageBox::Ok, application.currentMainWindow());
                         notice->setTextFormat(Qt::PlainText);
                         notice->setAttribute(Qt::WA_DeleteOnClose);
                         // A notice, not a question: the window stays usable behind it.
                         notice->setModal(false);
                         notice->show();
                     });
}
