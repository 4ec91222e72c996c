// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MouseDown.h"

#include <QEvent>
#include <QWidget>

namespace {

class MouseDownFilter : public QObject
{
public:
    MouseDownFilter(QWidget *control, std::function<void()> handler) : QObject(control), m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A quick second press arrives as a double click; it is a press all the same.
        if (watched == parent()
            && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
            m_handler();
        return false;
    }

private:
    std::function<void()> m_handler;
};

} // namespace

void ConnectMouseDown(QWidget *control, std::function<void()> handler)
{
    new MouseDownFilter(control, std::move(handler));
}
