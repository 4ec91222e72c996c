// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

// Tells a screen reader the new results after the user changed an input,
// without moving the focus: an invisible notification in the window that is
// shown with the message once the burst of change events of one edit is over.
// Orca speaks a notification when it appears; shown at once, it would be lost
// among the events of the recalculation. A message it has shown already is not
// shown again: each showing is spoken anew. Draws nothing, takes no focus.
class ResultAnnouncer : public QWidget
{
    Q_OBJECT

public:
    // How long after the last change the notification appears.
    static constexpr int DelayMs = 400;

    explicit ResultAnnouncer(QWidget *parent);

    // Hides the last message and shows this one DelayMs after the last call,
    // unless it is the message shown last: then nothing is shown, and a
    // different message still waiting is dropped (the user went back to what
    // was said before it could be said).
    void announce(const QString &message);

    // Hides the message and forgets it, so that the next one is shown
    // whatever it says.
    void forget();

    // The text of the notification while it is shown; empty before the first.
    QString message() const { return m_message; }

private:
    void showPending();

    QTimer m_delay;
    QString m_pending;
    QString m_message;
    QString m_said; // the message shown last; empty before the first
};
