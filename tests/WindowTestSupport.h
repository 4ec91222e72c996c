#pragma once

#include <QObject>
#include <QWidget>
#include <QStringList>
#include <QUrl>

// Window-system waits are generous: a loaded machine can be slow to map and activate.
inline constexpr int kWindowTimeout = 20000;

// Shows a top-level window and waits until it is the active window (a window
// manager would activate it; tests have none). False when it never got there.
bool ShowActive(QWidget *window);

// The named control below `root`; a missing one ends the test run, since
// every later check would only report its absence again.
template<typename T>
T *Child(const QObject *root, const char *name)
{
    T *found = root->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The main window's five result fields, in the order VAT, net, new price,
// rise in euros, rise in per cent.
inline const char *const kResultNames[] = {"AktMwstEdit", "NettoPreisEdit", "NeuerPreisEdit", "PreisIncAbsEdit",
                                           "PreisIncProzEdit"};
// Texts that no recalculation writes: marked results show which ones a
// recalculation (or a part of one) has written.
inline const QStringList kSentinels{"r1", "r2", "r3", "r4", "r5"};

QStringList ResultTexts(const QWidget *mainWindow);
void MarkResults(QWidget *mainWindow);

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
