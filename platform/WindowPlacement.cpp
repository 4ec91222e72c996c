// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowPlacement.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Where the outer top-left corner goes for a window of `outer` size: the
// middle of the area, never beyond its top or left edge.
QPoint middleOf(const QRect &area, const QSize &outer)
{
    return {area.left() + std::max(0, (area.width() - outer.width()) / 2),
            area.top() + std::max(0, (area.height() - outer.height()) / 2)};
}

#if defined(Q_OS_LINUX)
// Places a window once more when its frame becomes known, then goes. A
// window manager sets the frame when it takes the window over, before the
// user can move it: until then there is no title bar to drag.
class FrameWatch : public QObject
{
public:
    FrameWatch(QWidget *window, QWindow *handle) : QObject(window), m_handle(handle), m_margins(handle->frameMargins())
    {
        handle->installEventFilter(this);
        // Qt tells nobody when a window manager sets or changes the frame
        // after the window was exposed; a short watch covers that case.
        m_clock.start();
        m_timer.start(kPollInterval, this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Usually the frame is set before the reparented window is exposed.
        if (watched == m_handle
            && (event->type() == QEvent::Expose || event->type() == QEvent::Move || event->type() == QEvent::Resize))
            placeWhenFrameIsKnown();
        return false;
    }

    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() != m_timer.timerId())
            return;
        if (m_clock.hasExpired(kWatchTime))
            stop();
        else
            placeWhenFrameIsKnown();
    }

private:
    static constexpr int kPollInterval = 25;
    static constexpr int kWatchTime = 3000;

    void placeWhenFrameIsKnown()
    {
        if (!m_handle || !m_handle->isExposed())
            return;
        // Until the window is mapped, the margins can come out of a half-made
        // geometry (negative ones); only a real frame counts.
        const QMargins margins = m_handle->frameMargins();
        if (margins == m_margins || margins.left() < 0 || margins.top() < 0 || margins.right() < 0
            || margins.bottom() < 0)
            return;
        if (const QScreen *screen = m_handle->screen()) {
            // The client area is placed from the frame as the window knows it
            // now; the widget's own idea of its frame follows only with its
            // next move.
            const QPoint outer = middleOf(screen->availableGeometry(), m_handle->frameGeometry().size());
            auto *window = static_cast<QWidget *>(parent());
            window->setGeometry(QRect(outer + QPoint(margins.left(), margins.top()), window->size()));
        }
        stop();
    }

    void stop()
    {
        m_timer.stop();
        if (m_handle)
            m_handle->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWindow> m_handle;
    QMargins m_margins;
    QElapsedTimer m_clock;
    QBasicTimer m_timer;
};
#endif

// Centres a window at its first showing, then goes.
class FirstShowCentring : public QObject
{
public:
    explicit FirstShowCentring(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            CentreOnScreen(m_window);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void CentreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    // QWidget::move places the window from what is known of its frame so far.
    window->move(middleOf(screen->availableGeometry(), window->frameGeometry().size()));
#if defined(Q_OS_LINUX)
    // An X11 window manager adds the frame later; Windows knows it from the
    // window's creation on, before the show event.
    if (QWindow *handle = window->windowHandle())
        new FrameWatch(window, handle);
#endif
}

void CentreAtFirstShow(QWidget *window)
{
    new FirstShowCentring(window);
}
