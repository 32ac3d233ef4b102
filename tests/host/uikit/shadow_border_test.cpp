#include "uikit/shadow_border.h"

#include "support/display.h"

#include <QApplication>
#include <QByteArray>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

namespace {

/// Opens the display before the application connects to it.
struct RealDisplay
{
    RealDisplay() { useRealDisplay(); }
};

/// A stand-in compositing manager: a window of its own that owns the display's compositing selection while it
/// lives.
class CompositingSelectionOwner
{
public:
    CompositingSelectionOwner()
        : m_connection(xcb_connect(nullptr, &m_screen), &xcb_disconnect)
    {
        xcb_connection_t* connection = m_connection.get();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        // The selection is named by screen number: on screen 0 this gives "_NET_WM_CM_S0".
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(m_screen);
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
        EXPECT_TRUE(atom);
        if (atom) {
            xcb_set_selection_owner(connection, window, atom->atom, XCB_CURRENT_TIME);
            std::free(atom);
        }
        // The server handles a connection's requests in order, so this reply means the selection
        // is already set when the constructor returns.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); // a round trip
    }

private:
    // Declared before m_connection because xcb_connect writes the screen number here; in the other
    // order this initializer would overwrite it with 0.
    int m_screen = 0;
    // Closing the connection destroys the window, and with it the ownership of the selection.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection;
};

class ShadowBorder : public testing::Test
{
protected:
    // True if the border got the width asked for. Either way the host's margins must equal the
    // width in use, and its background must be translucent exactly when that width is above 0.
    bool hasTranslucentMargin(int width)
    {
        QWidget host;
        KLiteShadowBorder border(&host, &host, false, width);
        const QMargins expected(border.shadowWidth(), border.shadowWidth(), border.shadowWidth(), border.shadowWidth());
        EXPECT_EQ(host.contentsMargins(), expected);
        EXPECT_EQ(host.testAttribute(Qt::WA_TranslucentBackground), border.shadowWidth() > 0);
        return border.shadowWidth() == width;
    }

    // Members are built in this order: the display comes first, and argc and argv precede the
    // application, which keeps references to them.
    RealDisplay display;
    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    QApplication application{argc, argv};
};

} // namespace

TEST_F(ShadowBorder, IsDrawnOnlyWhileACompositingManagerRuns)
{
    // The test display has a window manager that composes nothing: a translucent margin would show black.
    EXPECT_FALSE(KLiteShadowBorder::isCompositingManagerRunning());
    EXPECT_FALSE(hasTranslucentMargin(10));
    {
        CompositingSelectionOwner compositor;
        EXPECT_TRUE(KLiteShadowBorder::isCompositingManagerRunning());
        EXPECT_TRUE(hasTranslucentMargin(10));
    }
    EXPECT_FALSE(KLiteShadowBorder::isCompositingManagerRunning());
}
