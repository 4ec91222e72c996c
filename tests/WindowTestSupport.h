#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

class QWidget;

// Window-system waits are generous: a loaded machine can be slow to map and activate.
inline constexpr int kWindowTimeout = 20000;

// Shows a top-level window and waits until it is the active window (a window
// manager would activate it; tests have none). False when it never got there.
bool ShowActive(QWidget *window);

// Receives the addresses that the windows hand to the desktop
// (QDesktopServices::setUrlHandler(scheme, catcher, "open")).
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QStringList urls;
public slots:
    void open(const QUrl &url) { urls.append(url.toString()); }
};
