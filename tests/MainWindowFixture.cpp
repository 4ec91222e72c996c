// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "numbers/Arith.h"
#include "platform/ErrorBox.h"
#include "platform/Locale.h"
#include "platform/MessageDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

MainWindowFixture::MainWindowFixture()
{
    // All of this precedes the form, so that whatever its construction computes, formats or
    // reports already meets the decimal comma and the recording handlers.
    InitArithmeticUnit();
    SetDecimalSeparator(u',');
    ErrorBox::setHandler([this](const QString &, const QString &text) { errors.append(text); });
    MessageDialog::setHandler(
        [this](const QString &caption, const QString &text) { dialogs.append(caption + u'|' + text); });
    form = std::make_unique<TForm1>();
    // The form deletes the box as its child; the QPointer then turns null by itself.
    box = new TInfoBox(form.get());
}

MainWindowFixture::~MainWindowFixture()
{
    // The windows go first, while the handlers can still record into live lists. Clearing the
    // handlers afterwards drops the `this` they captured, which would otherwise dangle.
    form.reset();
    ErrorBox::setHandler({});
    MessageDialog::setHandler({});
}

QWidget *MainWindowFixture::window(Window which) const
{
    switch (which) {
    case Window::Main:
        return form.get();
    case Window::About:
        return box;
    }
    qFatal("no such window");
}

bool MainWindowFixture::showActive(Window which)
{
    if (which == Window::Main)
        return ShowActive(form.get());
    return OpenActive(box);
}

QStringList MainWindowFixture::results() const
{
    QStringList texts;
    for (const char *name : kResultNames)
        texts.append(Child<QLineEdit>(form.get(), name)->text());
    return texts;
}

void MainWindowFixture::markResults()
{
    // The index pairs field and text: AktMwstEdit gets "r1", PreisIncProzEdit gets "r5".
    for (int i = 0; i < 5; ++i)
        Child<QLineEdit>(form.get(), kResultNames[i])->setText(kSentinels[i]);
}

void MainWindowFixture::checkPlacement(Window which, const char *name, const QString &className,
                                       const QString &parentName, const QRect &geometry) const
{
    // By default a failing check below returns from this function only, not from the test that
    // called it.
    QWidget *control = child<QWidget>(which, name);
    QCOMPARE(control->metaObject()->className(), className);
    QCOMPARE(control->parentWidget()->objectName(), parentName);
    QCOMPARE(control->pos(), geometry.topLeft());
    if (geometry.width() >= 0) {
        QCOMPARE(control->size(), geometry.size());
        return;
    }
    // The size depends on the font in use, so the label is measured with its own metrics: a text
    // 40 pixels wide needs a label at least 40 wide.
    auto *label = qobject_cast<QLabel *>(control);
    QVERIFY(label);
    QVERIFY(!label->text().isEmpty());
    QCOMPARE_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    QCOMPARE_GE(label->height(), label->fontMetrics().height());
}
