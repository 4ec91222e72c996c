// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/NumEd.h"
#include "desktop/Application.h"
#include "desktop/FontConfigWarmUp.h"
#include "numbers/Arith.h"
#include "platform/ErrorBox.h"
#include "platform/Help.h"
#include "platform/MessageDialog.h"

#include "ImageTestSupport.h"
#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A translation that says its language is written from right to left, as
// Qt's own Arabic, Hebrew and Persian ones do.
class RightToLeftTranslation : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return std::strcmp(sourceText, "QT_LAYOUT_DIRECTION") == 0 ? QStringLiteral("RTL") : QString();
    }
};

} // namespace

// An application object with a help system that only records the topics asked for.
class RecordingApplication : public Application
{
    Q_OBJECT
public:
    using Application::Application;
    // Contexts in the order of the calls. The one application object serves the whole run, so the
    // list keeps what earlier tests left until a test clears it.
    QList<int> topics;
    // Takes the place of showing help: each call is noted, 0 and repeated contexts included.
    void HelpContext(int context) override { topics.append(context); }
};

// Faults in its own event handling, as a handler that forgot its guard would.
class FaultyReceiver : public QObject
{
    Q_OBJECT
public:
    // Counts only events of type User + 1, so it shows whether the receiver still gets events
    // after it has thrown.
    int handled = 0;
    // User throws, User + 1 is counted and accepted, and other types take QObject's usual path.
    bool event(QEvent *event) override
    {
        // The exception leaves event() uncaught, so only the code that dispatches the event can
        // still stop it.
        if (event->type() == QEvent::User)
            throw EOverflow();
        if (event->type() == QEvent::Type(QEvent::User + 1)) {
            ++handled;
            return true;
        }
        return QObject::event(event);
    }
};

class tst_Application : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around every test function and every data row, so each row
    // starts with an empty error list.
    void init();
    void cleanup();

    void titleIsTheApplicationNameOnly();
    void errorBoxCarriesTheTitle();
    void faultThatReachesDispatchIsShownAndTheProgramGoesOn();
    void helpRequestsReachTheHook();
    void applicationIcon();
    void windowIconInEverySize_data();
    void windowIconInEverySize();
    void errorDialog_data();
    void errorDialog();
    void qtTextsFollowTheLocale_data();
    void qtTextsFollowTheLocale();
    void windowsAreNotMirroredInARightToLeftLanguage();
    void fontConfigurationReadAheadWhereQtUsesIt();

private:
    // The cast is unchecked. It holds because main() creates a RecordingApplication before any
    // test runs.
    RecordingApplication *app() const { return static_cast<RecordingApplication *>(Application::instance()); }
    // One entry per reported error, as "caption|text", for example
    // "Steuerlupe|Gleitkommaüberlauf."
    QStringList m_errors;
};

void tst_Application::init()
{
    m_errors.clear();
    // The handler notes the error in place of a dialog, which would wait for a click. It captures
    // this, so cleanup() has to take it out again while the test object still lives.
    ErrorBox::setHandler(
        [this](const QString &caption, const QString &text) { m_errors.append(caption + u'|' + text); });
}

void tst_Application::cleanup()
{
    ErrorBox::setHandler({});
}

void tst_Application::titleIsTheApplicationNameOnly()
{
    QVERIFY(app());
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Steuerlupe"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Steuerlupe"));
    // No display name of its own (Qt would append it to every window title):
    // the display name follows the application name.
    QCoreApplication::setApplicationName(QStringLiteral("Probe"));
    // Read first, compared last: a failing QCOMPARE returns at once and would leave "Probe" as the
    // name for the tests that follow.
    const QString followed = QGuiApplication::applicationDisplayName();
    QCoreApplication::setApplicationName(QStringLiteral("Steuerlupe"));
    QCOMPARE(followed, QStringLiteral("Probe"));
}

void tst_Application::errorBoxCarriesTheTitle()
{
    // The exception must not get past guarded(): it has to arrive at the handler as one entry,
    // with the application's name as caption and the German text for a division by zero.
    guarded([] { throw EZeroDivide(); });
    QCOMPARE(m_errors, QStringList{QStringLiteral("Steuerlupe|Gleitkommadivision durch Null.")});
}

void tst_Application::faultThatReachesDispatchIsShownAndTheProgramGoesOn()
{
    FaultyReceiver receiver;
    QEvent fault(QEvent::User);
    // sendEvent() returns normally in spite of the throw, and false says that the event counts as
    // not handled.
    QCOMPARE(QCoreApplication::sendEvent(&receiver, &fault), false);
    QCOMPARE(m_errors, QStringList{QStringLiteral("Steuerlupe|Gleitkommaüberlauf.")});

    QEvent next(QEvent::Type(QEvent::User + 1));
    // The same receiver gets a second event, which proves that the fault ended neither the
    // dispatch nor the object.
    QVERIFY(QCoreApplication::sendEvent(&receiver, &next));
    QCOMPARE(receiver.handled, 1);
    // Still the one message from the first event; the good event adds none.
    QCOMPARE(m_errors.size(), 1);
}

void tst_Application::helpRequestsReachTheHook()
{
    app()->topics.clear();
    Help::HelpContext(42);
    // Context 0 is passed on like any other number and not dropped as "no topic".
    Help::HelpContext(0);
    QCOMPARE(app()->topics, (QList<int>{42, 0}));
}

void tst_Application::applicationIcon()
{
    QVERIFY(!QApplication::windowIcon().isNull());
    const QImage icon(QStringLiteral(":/icons/mainicon.xpm"));
    QCOMPARE(icon.size(), QSize(32, 32));
    const QSet<QRgb> colours = ColoursIn(icon);
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0); // transparent around the picture
    QCOMPARE(qAlpha(icon.pixel(12, 12)), 255);
}

void tst_Application::windowIconInEverySize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d px", size) << size;
}

// Every size is a picture of its own, none scaled from another; 32 x 32 is the
// program's own picture, the others show the same motif in the same colours.
// The icon offers 16 to 64 pixels (X11 takes each size offered for every
// window); the large sizes are drawn when asked for by size.
void tst_Application::windowIconInEverySize()
{
    QFETCH(int, size);
    const QIcon icon = QApplication::windowIcon();
    // Checked both ways: 16 to 64 must be offered, 128 and 256 must not be.
    QCOMPARE(icon.availableSizes().contains(QSize(size, size)), size <= 64);
    // The ratio 1.0 makes the size count in real pixels on a scaled screen too. The fixed format
    // matters for the comparison below, as QImage treats images of different formats as unequal.
    const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    if (size == 32)
        QCOMPARE(image, QImage(QStringLiteral(":/icons/mainicon.xpm")).convertToFormat(QImage::Format_ARGB32));

    // Places in the 32-pixel picture, scaled to this size.
    const auto at = [&](double x, double y) { return image.pixel(int(x * size / 32), int(y * size / 32)); };
    QCOMPARE(qAlpha(at(0, 0)), 0);
    QCOMPARE(qAlpha(at(31, 0)), 0);
    // The halves aim at the middle of a pixel of the 32-pixel picture: (12.5, 5.5) becomes (6, 2)
    // at 16 pixels and (100, 44) at 256.
    const QRgb lens = at(12.5, 5.5);
    // Each channel may differ by up to 23 from DDEEFF, since the sizes are drawn separately and
    // need not match exactly.
    QVERIFY2(qAbs(qRed(lens) - 0xDD) < 24 && qAbs(qGreen(lens) - 0xEE) < 24 && qAbs(qBlue(lens) - 0xFF) < 24,
             qPrintable(QColor(lens).name()));
    const QRgb sign = at(12.5, 12.5);
    // Only the dominance of red is asked for, by more than 64 over both other channels, not an
    // exact shade.
    QVERIFY2(qRed(sign) > qGreen(sign) + 64 && qRed(sign) > qBlue(sign) + 64, qPrintable(QColor(sign).name()));
    const QRgb handle = at(26, 26);
    QVERIFY2(qAlpha(handle) == 255 && qRed(handle) > qBlue(handle) + 48 && qGreen(handle) > qBlue(handle),
             qPrintable(QColor(handle).name()));
}

void tst_Application::errorDialog_data()
{
    QTest::addColumn<Source>("closeBy");
    QTest::newRow("click") << Source::Mouse;
    QTest::newRow("Enter") << Source::Enter;
    QTest::newRow("Escape") << Source::Escape;
}

void tst_Application::errorDialog()
{
    QFETCH(Source, closeBy);
    QWidget owner;
    owner.setGeometry(10, 10, 120, 80); // away from the middle of the screen
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    // What the dialog showed is copied here while it is open and checked after it has closed. A
    // failing QCOMPARE inside the lambda would only leave the lambda, not the test.
    struct Seen
    {
        QString caption, text, button;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        bool messageBox = false, okButton = false, defaultAndCancel = false, modal = false;
        QString offCentre;
    } seen;
    // Becomes null by itself if the box is deleted on closing, so it can still be asked
    // afterwards.
    QPointer<QMessageBox> shown;
    const auto look = [&](QDialog *dialog) {
        shown = qobject_cast<QMessageBox *>(dialog);
        seen.messageBox = shown;
        if (!shown)
            return;
        seen.caption = shown->windowTitle();
        seen.text = shown->text();
        seen.icon = shown->icon();
        seen.buttons = shown->buttons().size();
        // value(0) gives null for an empty list, where at(0) would assert; hence the checks of ok
        // below.
        QAbstractButton *ok = shown->buttons().value(0);
        seen.button = ok ? ok->text() : QString();
        // One button must be both default and escape button, so that Enter and Escape close the
        // box as a click does.
        seen.defaultAndCancel = ok && shown->defaultButton() == ok && shown->escapeButton() == ok;
        seen.modal = shown->isModal();
        // Centred with its frame, also once a window manager has added it.
        if (CanPlaceWindows())
            (void)QTest::qWaitFor([&] { return OffCentre(shown).isEmpty(); }, kWindowTimeout);
        // Measured even if the wait ran out, so a failure names the remaining offset.
        seen.offCentre = OffCentre(shown);
        seen.okButton = ok;
        // Comes last because it closes the box; nothing may be read from it afterwards.
        if (ok)
            act(closeBy, ok, shown.data());
    };
    QVERIFY(WhileModal(
        [&] { MessageDialog::showError(QStringLiteral("Die Datei \"x\" kann nicht geöffnet werden."), &owner); },
        look));

    QVERIFY(seen.messageBox);
    QVERIFY(seen.okButton);
    QVERIFY(shown.isNull() || !shown->isVisible());
    QCOMPARE(seen.caption, QStringLiteral("Fehler"));
    QCOMPARE(seen.text, QStringLiteral("Die Datei \"x\" kann nicht geöffnet werden."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
    QCOMPARE(seen.button, QStringLiteral("OK"));
    QVERIFY(seen.defaultAndCancel);
    QVERIFY(seen.modal);
    // The position is checked last, so that the skip costs no other check where windows cannot be
    // placed.
    SKIP_UNLESS(CanPlaceWindows(), kWhyNoPlacement);
    QCOMPARE(seen.offCentre, QString());
}

void tst_Application::qtTextsFollowTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QString>("copyShortcut");
    // In menu order without separators; copying is at index 3, which the shortcut check relies on.
    const QStringList german{"&Rückgängig", "Wieder&herstellen", "&Ausschneiden",  "&Kopieren",
                             "Einf&ügen",   "Löschen",           "Alles auswählen"};
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << true << german << "Strg+C";
    QTest::newRow("Austrian German") << QLocale(QLocale::German, QLocale::Austria) << true << german << "Strg+C";
    QTest::newRow("no translation for C")
        << QLocale::c() << false << QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}
        << "Ctrl+C";
}

// The number fields' context menu speaks the user's language.
void tst_Application::qtTextsFollowTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, translated);
    QFETCH(QStringList, menu);
    QFETCH(QString, copyShortcut);
    app()->useQtTranslation(locale);
    const auto *translation = app()->findChild<QTranslator *>();
    QVERIFY(translation);
    TNumEditQ field;
    const std::unique_ptr<QMenu> contextMenu(field.createStandardContextMenu());
    QStringList texts;
    QStringList shortcuts;
    for (const QAction *action : contextMenu->actions()) {
        if (action->isSeparator())
            continue;
        // An entry reads "text<Tab>shortcut"; which shortcut a platform names for Redo varies.
        texts.append(action->text().section(u'\t', 0, 0));
        shortcuts.append(action->text().section(u'\t', 1));
    }
    const bool empty = translation->isEmpty();
    app()->useQtTranslation(QLocale::system());
    QCOMPARE(empty, !translated);
    QCOMPARE(texts, menu);
    QCOMPARE(shortcuts.value(3), copyShortcut);
}

// Qt mirrors every window in a language written from right to left, once a
// translation says so; the windows here have fixed layouts and German texts.
void tst_Application::windowsAreNotMirroredInARightToLeftLanguage()
{
    RightToLeftTranslation rightToLeft;
    // Installing it announces a language change, on which Qt asks for the direction.
    QCoreApplication::installTranslator(&rightToLeft);
    const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    QCoreApplication::removeTranslator(&rightToLeft);
    QCOMPARE(direction, Qt::LeftToRight);
}

void tst_Application::fontConfigurationReadAheadWhereQtUsesIt()
{
    FontConfigWarmUp warmUp;
#if defined(Q_OS_LINUX)
    // Qt draws text through fontconfig here; the read-ahead must find it, or
    // every start pays for the configuration on the spot again.
    QVERIFY(warmUp.readsAhead());
#else
    QVERIFY(!warmUp.readsAhead());
#endif
    warmUp.finished();
    warmUp.finished(); // waiting twice is harmless
}

// Written out instead of QTEST_MAIN, because the tests need a RecordingApplication as the
// application object.
int main(int argc, char *argv[])
{
    InitArithmeticUnit();
    RecordingApplication app(argc, argv);
    tst_Application test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
