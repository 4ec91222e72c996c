// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ResultAnnouncer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// The notification's name is its message.
class NotificationAccessible : public QAccessibleWidget
{
public:
    explicit NotificationAccessible(ResultAnnouncer *announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<ResultAnnouncer *>(widget())->message();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *announcerFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("ResultAnnouncer"))
        return nullptr;
    auto *announcer = qobject_cast<ResultAnnouncer *>(object);
    return announcer ? new NotificationAccessible(announcer) : nullptr;
}

} // namespace

ResultAnnouncer::ResultAnnouncer(QWidget *parent) : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(announcerFactory);
        return true;
    }();
    Q_UNUSED(installed);

    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    hide();

    m_delay.setSingleShot(true);
    m_delay.setInterval(DelayMs);
    connect(&m_delay, &QTimer::timeout, this, &ResultAnnouncer::showPending);
}

void ResultAnnouncer::announce(const QString &message)
{
    if (message == m_said) {
        m_delay.stop();
        return;
    }
    hide();
    m_message.clear();
    m_pending = message;
    m_delay.start();
}

void ResultAnnouncer::forget()
{
    m_delay.stop();
    hide();
    m_message.clear();
    m_said.clear();
}

void ResultAnnouncer::showPending()
{
    m_message = m_pending;
    m_said = m_pending;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // A screen reader that keeps the names it has read (Orca 48) would speak
    // the first message again at every showing: it learns the new name first.
    // Qt 6.4's AT-SPI bridge sends the object in place of the new name, which
    // Orca 43 cannot speak; Orca 43 reads the name afresh at each showing.
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
#endif
    show();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) && !defined(Q_OS_LINUX)
    // And as an announcement, for the screen readers that speak those rather
    // than a notification that appears. Not through AT-SPI: Orca speaks the
    // notification as it appears, and an announcement besides would make it
    // say every message twice.
    QAccessibleAnnouncementEvent announcement(this, m_message);
    QAccessible::updateAccessibility(&announcement);
#endif
}
