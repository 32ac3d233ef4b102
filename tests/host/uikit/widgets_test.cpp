/*
 * Checks the small widgets and helpers of the UI kit one at a time, without the frame. Tests in
 * the Widgets fixture have a QApplication for their whole run, which Qt needs before a widget can
 * be made; the style and file-filter tests build no widget and do without it. Many of the widgets
 * are shown for real, and the asserts then read their visible state, result or geometry.
 */
#include "runtime/config.h"
#include "uikit/content_dialog.h"
#include "uikit/draw_helper.h"
#include "uikit/file_filter.h"
#include "uikit/lite_button.h"
#include "uikit/lite_label.h"
#include "uikit/lite_menu.h"
#include "uikit/lite_style.h"
#include "uikit/toast_widget.h"

#include "host/uikit/with_application.h"
#include "support/wait.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Holds tags and an entity, so Qt's automatic format detection would take it for rich text and the
// reader would lose characters.
constexpr auto kMarkup = "<b>Budget</b> &amp; <i>plan</i>";

using Widgets = WithApplication<QApplication>;

/// Whether some label below `widget` shows `text` as plain text.
bool showsPlainly(const QWidget* widget, const QString& text)
{
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        // Both halves are needed: QLabel::text() returns the source string even when the label
        // renders it as rich text, so a match on the text alone would prove nothing.
        if (label->text() == text && label->textFormat() == Qt::PlainText)
            return true;
    }
    return false;
}

} // namespace

TEST_F(Widgets, LabelsDialogsAndToastsShowMarkupAsText)
{
    const KLiteLabel label(kMarkup);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);

    KLiteContentDlg dialog(nullptr, KLiteContentDlg::WarningIcon);
    dialog.setTitle(kMarkup);
    dialog.setContent(kMarkup + QString("!"));
    dialog.show();
    EXPECT_TRUE(showsPlainly(&dialog, kMarkup));
    EXPECT_TRUE(showsPlainly(&dialog, kMarkup + QString("!")));

    KLiteToastWidget toast;
    toast.setDefaultText(kMarkup);
    toast.setAutoHide(false);
    toast.showToast(nullptr, Qt::AlignCenter);
    EXPECT_TRUE(showsPlainly(&toast, kMarkup));
}

TEST_F(Widgets, ADialogEndsWithTheResultOfItsButton)
{
    const struct
    {
        int button;
        int result;
    } cases[] = {{KLiteContentDlg::ConfirmButton, QDialog::Accepted},
                 {KLiteContentDlg::OtherButton, KLiteContentDlg::kOtherResult},
                 {KLiteContentDlg::CancelButton, QDialog::Rejected}};
    // Each case gets a new dialog, so no result carries over. Rejected is 0, which is also the
    // result of a QDialog that never finished, so for the cancel button it is the visibility check
    // that proves the click ended it.
    for (const auto& [button, result] : cases) {
        KLiteContentDlg dialog;
        dialog.setButtonVisible(button, true);
        dialog.show();
        dialog.button(button)->click();
        EXPECT_EQ(dialog.result(), result) << button;
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(Widgets, AToastFadesOutAndClosesItself)
{
    QWidget window;
    window.setGeometry(100, 100, 800, 600);
    window.show();
    QPointer toast = new KLiteToastWidget(&window, Qt::Tool);
    // Closing then deletes the toast, which turns the QPointer null; the last wait of this test
    // relies on that.
    toast->setAttribute(Qt::WA_DeleteOnClose);
    toast->setDefaultText("Saved");
    toast->setShowUpDuration(10);
    toast->setStayDuration(10);
    toast->setShowOffDuration(10);
    toast->setAnchorOffset({0, 120});
    toast->showToast(&window, Qt::AlignTop | Qt::AlignHCenter);

    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->geometry().center().x(), window.geometry().center().x());
    EXPECT_EQ(toast->y(), window.geometry().y() + 120);
    EXPECT_TRUE(waitUntil([&] { return toast.isNull(); }));
}

TEST_F(Widgets, AMenuShowsAnAmpersandOfAnOutsideTitleAsItStands)
{
    KLiteMenu menu;

    const QAction* action = menu.addPlainAction("R&D && sales");

    // Qt reads a single ampersand in an action's text as a mnemonic mark, so each of the three is
    // doubled; iconText() undoes the doubling and gives the title back.
    EXPECT_EQ(action->text(), "R&&D &&&& sales");
    EXPECT_EQ(action->iconText(), "R&D && sales");
}

TEST(Style, ScalesByTheConfiguredFactor)
{
    // With a factor of 1.5, 1050 x 560 becomes 1575 x 840, and margins of 12 and 8 become 18 and
    // 12.
    plx::config::setValue("ui/scale", 1.5);

    EXPECT_DOUBLE_EQ(KLiteStyle::dpiScaled(20.0), 30.0);
    EXPECT_EQ(KLiteStyle::dpiScaledSize({1050, 560}), QSize(1575, 840));
    EXPECT_EQ(KLiteStyle::dpiScaledMargins({12, 8, 12, 8}), QMargins(18, 12, 18, 12));
}

TEST_F(Widgets, IconsComeFromTheThemeOrFromRegisteredIconResources)
{
    EXPECT_FALSE(KDrawHelper::loadIcon("fixture_dot").isNull());
    EXPECT_TRUE(KDrawHelper::loadIcon("fixture_missing").isNull());
    // A name with path parts finds nothing, though it ends in the name that loads above.
    EXPECT_TRUE(KDrawHelper::loadIcon("../icons/fixture_dot").isNull());
}

TEST_F(Widgets, AButtonTakesItsIconByName)
{
    KLiteButton button(nullptr, KLiteButton::ContentSize);
    button.setIconSize({24, 24});
    // Called by name through the meta-object, so setIcon must stay invokable with a QIcon;
    // otherwise invokeMethod returns false.
    ASSERT_TRUE(QMetaObject::invokeMethod(&button, "setIcon", Q_ARG(QIcon, KDrawHelper::loadIcon("fixture_dot"))));
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.sizeHint(), QSize(24, 24));
}

TEST(FileFilter, NamesTheApplicationOfADocumentSuffix)
{
    const KFileFilter* filter = KFileFilter::instance();
    EXPECT_EQ(filter->getAppTypeFromExt("DOCX"), "qor");
    EXPECT_EQ(filter->getAppTypeFromExt("csv"), "vek");
    EXPECT_EQ(filter->getAppTypeFromExt("pptx"), "dax");
    EXPECT_EQ(filter->getAppTypeFromExt("ofd"), "ofd");
    EXPECT_EQ(filter->getAppTypeFromExt("exe"), "");
    EXPECT_FALSE(filter->isSupportExt(""));
    EXPECT_TRUE(filter->isSupportExt("pdf"));
}
