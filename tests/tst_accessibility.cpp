#include "app/WebSite.h"
#include "app/haupt.h"
#include "app/info.h"
#include "controls/Buttons2.h"
#include "controls/NumEd.h"

#include "MainWindowFixture.h"
#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

// The window a row's control sits in.
enum class Root { MainWindow, AboutBox };
Q_DECLARE_METATYPE(Root)

// What a screen reader learns about the controls of both windows.
class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void numberFieldIsNamedByItsLabel_data();
    void numberFieldIsNamedByItsLabel();
    void buttonIsNamedByItsCaption_data();
    void buttonIsNamedByItsCaption();
    void bitmapButtonNameFollowsItsCaption();
    void linkSaysThatItOpensTheWebSite_data();
    void linkSaysThatItOpensTheWebSite();
    void everyTabStopHasAName_data();
    void everyTabStopHasAName();

private:
    QWidget *root(Root window) const;
    QWidget *control(Root window, const char *name) const { return Child<QWidget>(root(window), name); }

    std::unique_ptr<MainWindowFixture> m_main;
};

namespace {

QAccessibleInterface *accessible(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(widget->objectName()));
    return iface;
}

QString nameOf(QWidget *widget)
{
    return accessible(widget)->text(QAccessible::Name);
}

} // namespace

void tst_Accessibility::init()
{
    m_main = std::make_unique<MainWindowFixture>();
}

void tst_Accessibility::cleanup()
{
    m_main.reset();
}

QWidget *tst_Accessibility::root(Root window) const
{
    switch (window) {
    case Root::MainWindow:
        return m_main->form.get();
    case Root::AboutBox:
        return m_main->box;
    }
    qFatal("no such window");
}

void tst_Accessibility::numberFieldIsNamedByItsLabel_data()
{
    // One row a line, as a table reads.
    // clang-format off
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("AktPreisEdit") << "Label1" << "aktueller Preis" << false;
    QTest::newRow("AktMwstSatzEdit") << "Label2" << "aktueller Mwst.-Satz" << false;
    QTest::newRow("AktMwstEdit") << "Label6" << "akt. enthaltene Mwst." << true;
    QTest::newRow("NettoPreisEdit") << "Label8" << "Nettopreis" << true;
    QTest::newRow("NeuerMwstSatzEdit") << "Label10" << "neuer Mwst.-Satz" << false;
    QTest::newRow("NeuerPreisEdit") << "Label12" << "neuer Preis" << true;
    QTest::newRow("PreisIncAbsEdit") << "Label14" << "Preiserhöhung absolut" << true;
    QTest::newRow("PreisIncProzEdit") << "Label16" << "Preiserhöhung prozentual" << true;
    // clang-format on
}

void tst_Accessibility::numberFieldIsNamedByItsLabel()
{
    QFETCH(QString, labelName);
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    QWidget *field = control(Root::MainWindow, QTest::currentDataTag());
    auto *label = qobject_cast<QLabel *>(control(Root::MainWindow, qPrintable(labelName)));
    QVERIFY(label);

    QAccessibleInterface *iface = accessible(field);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // The name is the label as the window shows it, without its colon.
    QCOMPARE(label->text(), name + u':');
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(bool(iface->state().readOnly), readOnly);
    // The value read out is the number shown.
    QCOMPARE(iface->text(QAccessible::Value), qobject_cast<TNumEditQ *>(field)->text());

    // The label is announced as the field's label, and it is the one beside it.
    QCOMPARE(label->buddy(), field);
    const auto labels = iface->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), label);
    QCOMPARE_GT(label->y() + label->height() / 2, field->y());
    QCOMPARE_LT(label->y(), field->y() + field->height());
}

void tst_Accessibility::buttonIsNamedByItsCaption_data()
{
    QTest::addColumn<Root>("window");
    QTest::addColumn<QString>("name");
    QTest::newRow("LoeschBtn") << Root::MainWindow << "Neu";
    for (int i = 1; i <= 6; ++i) {
        const QByteArray button = "Button" + QByteArray::number(i);
        QTest::newRow(button.constData()) << Root::MainWindow << QString::number(16 + i);
    }
    QTest::newRow("OKBtn") << Root::AboutBox << "OK";
}

void tst_Accessibility::buttonIsNamedByItsCaption()
{
    QFETCH(Root, window);
    QFETCH(QString, name);
    auto *button = qobject_cast<QAbstractButton *>(control(window, QTest::currentDataTag()));
    QVERIFY(button);
    QAccessibleInterface *iface = accessible(button);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->role(), QAccessible::Button);
    QVERIFY(iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

void tst_Accessibility::bitmapButtonNameFollowsItsCaption()
{
    // The button paints its caption itself; the name still comes from it, also
    // for a kind button and after the caption changed.
    TBitBtn2 button;
    button.setKind(bkOK);
    QCOMPARE(nameOf(&button), QString());
    QVERIFY(button.setProperty("Caption", QStringLiteral("&Übernehmen")));
    QCOMPARE(nameOf(&button), QStringLiteral("Übernehmen"));
    QVERIFY(button.setProperty("Caption", QStringLiteral("Schließen")));
    QCOMPARE(nameOf(&button), QStringLiteral("Schließen"));
}

void tst_Accessibility::linkSaysThatItOpensTheWebSite_data()
{
    QTest::addColumn<Root>("window");
    QTest::newRow("Label19") << Root::MainWindow;
    QTest::newRow("Label1") << Root::AboutBox;
}

void tst_Accessibility::linkSaysThatItOpensTheWebSite()
{
    QFETCH(Root, window);
    QWidget *link = control(window, QTest::currentDataTag());
    QAccessibleInterface *iface = accessible(link);
    QCOMPARE(iface->text(QAccessible::Name), MakerWebHost());
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Öffnet die Website im Browser"));
}

void tst_Accessibility::everyTabStopHasAName_data()
{
    QTest::addColumn<Root>("window");
    QTest::addColumn<int>("tabStops");
    QTest::newRow("main window") << Root::MainWindow << 15;
    QTest::newRow("about box") << Root::AboutBox << 1;
}

void tst_Accessibility::everyTabStopHasAName()
{
    QFETCH(Root, window);
    QFETCH(int, tabStops);
    QWidget *top = root(window);
    int found = 0;
    for (QWidget *widget : top->findChildren<QWidget *>()) {
        if (widget->window() != top || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        ++found;
        QVERIFY2(!nameOf(widget).trimmed().isEmpty(), qPrintable(widget->objectName()));
    }
    QCOMPARE(found, tabStops);
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
