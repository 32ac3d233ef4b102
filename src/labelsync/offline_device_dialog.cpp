#include "labelsync/offline_device_dialog.h"

#include "uikit/lite_label.h"
#include "uikit/lite_style.h"

#include <QFont>

KOfflineDeviceDlg::KOfflineDeviceDlg(QWidget* parent)
    : KLiteContentDlg(parent, NoIcon)
{
}

void KOfflineDeviceDlg::init()
{
    setTitle(tr("After the device is offline, the following impacts will occur:"));
    QFont font;
    font.setPixelSize(int(KLiteStyle::dpiScaled(14.0)));
    auto* content = new KLiteLabel(this);
    content->setWordWrap(true);
    content->setTextFormat(Qt::RichText);
    const QString text =
        QStringLiteral("<p style='line-height:%1px'>%2<br>%3<br>%4<span style='color:#FF417FF9'>%5</span><br>%6</p>")
            .arg(QString::number(KLiteStyle::dpiScaled(28.0), 'g', 6),
                 tr("1. The account login status will change to the last login;"),
                 tr("2. Cloud document cache files will be cleared;"), tr("3. Local backup files will be cleared"),
                 tr("(Only applicable to Qor 2.0 version and subsequent versions);"),
                 tr("4. Clear the cache, the files being transferred on the device may be lost."));
    content->setText(text);
    content->setFont(font);
    setCustomContentWidget(content, -1);
    KLiteContentDlg::init();
}
