// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/haupt.h"
#include "app/info.h"
#include "platform/ClassicLook.h"

#include "MainWindowFixture.h"
#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <map>
#include <memory>

// Every text of both windows stays readable whatever the desktop's palette:
// measured from the windows' pixels as the screen shows them, at least 4.5:1
// (WCAG AA) between each text and the colour around it, for the menu bar,
// every number field and every button. Run offscreen, the desktop palette is
// a light and a dark one set here; run with STEUERLUPE_DARK_DESKTOP=1 (under
// X11 with a dark platform theme, such as QT_QPA_PLATFORMTHEME=gtk3 and
// GTK_THEME=Adwaita:dark), it is the one the platform theme gives, which must
// be dark then.
class tst_Palette : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void classicColoursFillTheOpenRoles();
    void textsKeepTheirContrast_data();
    void textsKeepTheirContrast();
};

namespace {

double luminance(QColor c)
{
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool runsOnDarkDesktop()
{
    return qEnvironmentVariableIntValue("STEUERLUPE_DARK_DESKTOP") != 0;
}

// A dark palette as desktops give it: light text on dark faces and fields.
QPalette darkPalette()
{
    QPalette dark;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, QColor(53, 53, 53));
        dark.setColor(group, QPalette::WindowText, QColor(240, 240, 240));
        dark.setColor(group, QPalette::Base, QColor(36, 36, 36));
        dark.setColor(group, QPalette::AlternateBase, QColor(45, 45, 45));
        dark.setColor(group, QPalette::Text, QColor(240, 240, 240));
        dark.setColor(group, QPalette::Button, QColor(53, 53, 53));
        dark.setColor(group, QPalette::ButtonText, QColor(240, 240, 240));
        dark.setColor(group, QPalette::Light, QColor(80, 80, 80));
        dark.setColor(group, QPalette::Midlight, QColor(66, 66, 66));
        dark.setColor(group, QPalette::Mid, QColor(40, 40, 40));
        dark.setColor(group, QPalette::Dark, QColor(25, 25, 25));
        dark.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
        dark.setColor(group, QPalette::Highlight, QColor(21, 83, 158));
        dark.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
    }
    return dark;
}

// The top-level window's pixels as the window system shows them: from the
// screen where it can read them (X11), else as Qt paints them.
QImage windowPixels(QWidget *window, const char **source)
{
    const QPixmap screen = window->screen()->grabWindow(window->winId());
    if (!screen.isNull() && screen.size() == window->size() * screen.devicePixelRatio()) {
        *source = "the screen";
        return screen.toImage().convertToFormat(QImage::Format_RGB32);
    }
    *source = "Qt's painting";
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The contrast of a text with its surroundings inside `area` of the picture:
// the colour most pixels have is the background, and the pixel furthest from
// it is the text's own colour (a bold glyph covers whole pixels).
double textContrast(const QImage &image, QRect area, QString *seen)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (const auto &[colour, count] : counts) {
        if (count > most) {
            most = count;
            background = colour;
        }
    }
    double best = 1;
    QRgb ink = background;
    for (const auto &[colour, count] : counts) {
        const double ratio = contrast(QColor(colour), QColor(background));
        if (ratio > best) {
            best = ratio;
            ink = colour;
        }
    }
    *seen = QStringLiteral("%1 on %2: %3:1").arg(QColor(ink).name(), QColor(background).name()).arg(best, 0, 'f', 2);
    return best;
}

// The places of a window that show text: each menu bar entry, number field
// and button, inside their frames, in window coordinates.
QList<QPair<QString, QRect>> textPlaces(QWidget *window)
{
    QList<QPair<QString, QRect>> places;
    if (auto *menuBar = window->findChild<QMenuBar *>()) {
        for (QAction *entry : menuBar->actions()) {
            const QRect geometry = menuBar->actionGeometry(entry);
            places.append({entry->objectName(),
                           QRect(menuBar->mapTo(window, geometry.topLeft()), geometry.size()).adjusted(2, 2, -2, -2)});
        }
    }
    // What the window shows: its own controls, not those of the windows it owns
    // (the main window owns the about box) nor hidden ones.
    auto shown = [window](QWidget *control) { return control->window() == window && control->isVisibleTo(window); };
    for (QLineEdit *field : window->findChildren<QLineEdit *>()) {
        if (!shown(field))
            continue;
        places.append(
            {field->objectName(), QRect(field->mapTo(window, QPoint(0, 0)), field->size()).adjusted(2, 2, -2, -2)});
    }
    // Inside the frame and the focus rectangle a button may draw.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!shown(button))
            continue;
        places.append(
            {button->objectName(), QRect(button->mapTo(window, QPoint(0, 0)), button->size()).adjusted(5, 5, -5, -5)});
    }
    return places;
}

std::unique_ptr<MainWindowFixture> windows;

} // namespace

void tst_Palette::initTestCase()
{
    if (!runsOnDarkDesktop())
        return;
    // The theme under test must really be dark, or this run proves nothing.
    const QPalette desktop = QApplication::palette();
    qInfo("platform theme %s, style %s, window %s, text %s", qPrintable(qEnvironmentVariable("QT_QPA_PLATFORMTHEME")),
          qPrintable(QApplication::style()->name()), qPrintable(desktop.color(QPalette::Window).name()),
          qPrintable(desktop.color(QPalette::WindowText).name()));
    QVERIFY2(desktop.color(QPalette::Window).lightness() < 100 && desktop.color(QPalette::Base).lightness() < 100,
             "the platform theme gave no dark palette");
}

void tst_Palette::cleanup()
{
    windows.reset();
}

// The window's own colours stay; what it leaves open is the classic system
// colours, not the desktop's.
void tst_Palette::classicColoursFillTheOpenRoles()
{
    QWidget window;
    QPalette own;
    own.setColor(QPalette::Window, QColor(236, 233, 216));
    window.setPalette(own);
    QLineEdit field(&window);
    QPalette fieldColours;
    fieldColours.setColor(QPalette::Text, QColor(0, 128, 0));
    field.setPalette(fieldColours);
    const QPalette previous = QApplication::palette();
    QApplication::setPalette(darkPalette());
    ApplyClassicColours(&window);
    const QPalette seen = window.palette();
    const QPalette fieldSeen = field.palette();
    QApplication::setPalette(previous);

    QCOMPARE(seen.color(QPalette::Window), QColor(236, 233, 216));
    QCOMPARE(seen.color(QPalette::WindowText), QColor(0, 0, 0));
    QCOMPARE(seen.color(QPalette::Button), QColor(212, 208, 200));
    QCOMPARE(seen.color(QPalette::ButtonText), QColor(0, 0, 0));
    QCOMPARE(seen.color(QPalette::Base), QColor(255, 255, 255));
    QCOMPARE(seen.color(QPalette::Inactive, QPalette::Base), QColor(255, 255, 255));
    QCOMPARE(fieldSeen.color(QPalette::Text), QColor(0, 128, 0));
    QCOMPARE(fieldSeen.color(QPalette::Base), QColor(255, 255, 255));
}

void tst_Palette::textsKeepTheirContrast_data()
{
    QTest::addColumn<QString>("desktop"); // light, dark, or the platform theme's
    QTest::addColumn<bool>("aboutBox");
    const QStringList desktops = runsOnDarkDesktop() ? QStringList{"theme"} : QStringList{"light", "dark"};
    for (const QString &desktop : desktops) {
        QTest::addRow("%s desktop, main window", qPrintable(desktop)) << desktop << false;
        QTest::addRow("%s desktop, about box", qPrintable(desktop)) << desktop << true;
    }
}

void tst_Palette::textsKeepTheirContrast()
{
    QFETCH(QString, desktop);
    QFETCH(bool, aboutBox);
    const QPalette previous = QApplication::palette();
    if (desktop == QLatin1String("dark"))
        QApplication::setPalette(darkPalette());
    else if (desktop == QLatin1String("light"))
        QApplication::setPalette(QApplication::style()->standardPalette());
    auto restore = qScopeGuard([&] {
        windows.reset();
        QApplication::setPalette(previous);
    });

    windows = std::make_unique<MainWindowFixture>();
    QWidget *window = aboutBox ? static_cast<QWidget *>(windows->box.data()) : windows->form.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window, kWindowTimeout));

    // Painted once the window's background shows (the beige of both windows)
    // in its top left corner, inside any frame.
    QImage pixels;
    const char *source = "";
    QTRY_VERIFY_WITH_TIMEOUT(
        (pixels = windowPixels(window, &source)).pixelColor(window->width() - 3, window->height() - 3)
            == QColor(236, 233, 216),
        kWindowTimeout);
    qInfo("pixels from %s (%s)", source, qPrintable(QGuiApplication::platformName()));

    const auto places = textPlaces(window);
    QCOMPARE(places.size(), aboutBox ? 1 : 17); // 2 menu entries, 8 fields, 7 buttons
    QStringList low;
    for (const auto &[name, area] : places) {
        QString seen;
        const double ratio = textContrast(pixels, area, &seen);
        qInfo("%s: %s", qPrintable(name), qPrintable(seen));
        if (ratio < 4.5)
            low.append(name + QStringLiteral(" (") + seen + u')');
    }
    QVERIFY2(low.isEmpty(), qPrintable(QStringLiteral("below 4.5:1: ") + low.join(QStringLiteral(", "))));
}

QTEST_MAIN(tst_Palette)
#include "tst_palette.moc"
