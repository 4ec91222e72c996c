// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/haupt.h"
#include "ui_haupt.h"

#include "app/ResultAnnouncer.h"
#include "app/WebSite.h"
#include "app/info.h"
#include "desktop/WindowSystem.h"
#include "numbers/Arith.h"
#include "platform/ClassicLook.h"
#include "platform/ErrorBox.h"
#include "platform/MouseDown.h"
#include "platform/PixelFont.h"
#include "platform/WindowPlacement.h"

#include <QEvent>
#include <QFont>
#include <QLayout>
#include <QShowEvent>

// Each change of one of the three inputs runs AktPreisEditChange, which recalculates the five
// results and then passes them to the announcer. The quick-rate buttons and "Neu" only write an
// input and leave the rest to its textChanged signal. The first show event calculates once without
// announcing. setupUi has to run first, because all later steps use the widgets it makes.
TForm1::TForm1(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    applyWindowDescription();
    m_announcer = new ResultAnnouncer(ui->centralwidget);

    connect(ui->Beenden1, &QAction::triggered, this, &TForm1::Beenden1Click);
    connect(ui->Info1, &QAction::triggered, this, &TForm1::Info1Click);
    // Only the inputs are connected: Recalculate writes the result fields, so a connection from
    // one of those would start a recalculation within the one under way.
    for (TNumEditQ *input : {ui->AktPreisEdit, ui->AktMwstSatzEdit, ui->NeuerMwstSatzEdit})
        connect(input, &QLineEdit::textChanged, this, &TForm1::AktPreisEditChange);
    connect(ui->LoeschBtn, &QPushButton::clicked, this, &TForm1::LoeschBtnClick);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(ui->Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    ConnectMouseDown(ui->Label19, [this] { Label19MouseDown(); });
    CentreAtFirstShow(this);
}

TForm1::~TForm1() = default;

void TForm1::applyWindowDescription()
{
    // Fonts come before the label sizing below, because adjustSize measures the text in the
    // label's current font.
    ApplyFontPixelSizes(this);

    ApplyClassicLook(this);
    ApplyClassicColours(this);

    ui->Label19->setText(MakerWebHost());
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->property("autoSize").toBool())
            label->adjustSize();
    }

    // Fixed size: the client area below the menu bar, no maximise button.
    ui->centralwidget->setFixedSize(546, 503);
    // The layout holds the window at its size hint, so the menu bar's height is added to the 503
    // pixels, whatever the font makes it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Restoring a minimised window can send another show event; without the flag it would take the
    // focus from the field in use.
    if (m_shown)
        return;
    m_shown = true;
    FormActivate();
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    KeepFixedSize(this, event);
    // ActivationChange arrives on losing activation as well as on gaining it; isActiveWindow tells
    // the two apart.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    if (!m_activated) {
        // The first activation belongs to the first showing, which left no
        // control focused on purpose.
        m_activated = true;
        return;
    }
    // focusWidget remembers the last focused child, so a user returning to a rate field stays
    // there. The price field steps in only when no control had the focus.
    QWidget *current = focusWidget();
    if (!current || current == ui->centralwidget) {
        ui->AktPreisEdit->setFocus(Qt::ActiveWindowFocusReason);
        ui->AktPreisEdit->selectAll();
    }
}

void TForm1::FormActivate()
{
    guarded([this] {
        Recalculate();
        // The focus rests on the window itself: no field shows a caret or a
        // selection, and the first Tab goes to the price field.
        ui->centralwidget->setFocus(Qt::OtherFocusReason);
    });
}

// For price 119, rate 19 and new rate 20: f is 1.19, net 100 and the tax 19; g is 1.2, the new
// price 120, the increase 1 and about 0.84 percent.
void TForm1::Recalculate()
{
    const double price = Arith::toDouble(ui->AktPreisEdit->GetValue());
    const double rate = Arith::toDouble(ui->AktMwstSatzEdit->GetValue());
    const double newRate = Arith::toDouble(ui->NeuerMwstSatzEdit->GetValue());

    const Extended f = Arith::add(Arith::div(rate, 100), 1);
    // net is rounded to double before both later uses, while f stays Extended. An exception up to
    // here leaves all five results as they were.
    const double net = Arith::toDouble(Arith::div(price, f));
    ui->AktMwstEdit->SetValue(Arith::sub(price, net));
    ui->NettoPreisEdit->SetValue(net);

    const Extended g = Arith::add(Arith::div(newRate, 100), 1);
    const double newPrice = Arith::toDouble(Arith::mul(g, net));
    ui->NeuerPreisEdit->SetValue(newPrice);
    ui->PreisIncAbsEdit->SetValue(Arith::sub(newPrice, price));

    // With a price of 0 the new price is 0 too, and the percentage would divide 0 by 0.
    if (price == 0)
        ui->PreisIncProzEdit->SetValue(0);
    else
        ui->PreisIncProzEdit->SetValue(Arith::mul(Arith::sub(Arith::div(newPrice, price), 1), 100));
}

void TForm1::OpenWebSite()
{
    OpenMakerWebSite(this);
}

void TForm1::Beenden1Click()
{
    close();
}

void TForm1::Info1Click()
{
    // The result is of no interest: every way of closing the box is fine.
    if (InfoBox)
        InfoBox->exec();
}

void TForm1::AktPreisEditChange()
{
    guarded([this] {
        try {
            Recalculate();
        } catch (...) {
            // The results shown are no longer those of the inputs (some not
            // written, some old): the next complete ones are news to the
            // user even where they equal what was said before the fault.
            m_announcer->forget();
            throw;
        }
        announceResults();
    });
}

void TForm1::announceResults()
{
    // Only the change of an input gets here (typing, pasting, "Neu", a
    // quick-rate button, the rewrite on leaving), never the first showing.
    // The announcer says nothing when the new price and the rise read as
    // they were last said (a text rewritten to its standard form, "Neu" on a
    // zero price): only the announced values decide.
    m_announcer->announce(QStringLiteral("neuer Preis %1 Euro, Preiserhöhung %2 Euro")
                              .arg(ui->NeuerPreisEdit->text().trimmed(), ui->PreisIncAbsEdit->text().trimmed()));
}

void TForm1::LoeschBtnClick()
{
    // On a field that is already empty, setText emits no textChanged, so nothing is recalculated
    // or announced.
    ui->AktPreisEdit->setText(QString());
    ui->AktPreisEdit->setFocus(Qt::OtherFocusReason);
}

// Sets only the new rate; the current rate stays. The five handlers below do the same for 18 to
// 22.
void TForm1::Button1Click()
{
    ui->NeuerMwstSatzEdit->SetValue(17);
}

void TForm1::Button2Click()
{
    ui->NeuerMwstSatzEdit->SetValue(18);
}

void TForm1::Button3Click()
{
    ui->NeuerMwstSatzEdit->SetValue(19);
}

void TForm1::Button4Click()
{
    ui->NeuerMwstSatzEdit->SetValue(20);
}

void TForm1::Button5Click()
{
    ui->NeuerMwstSatzEdit->SetValue(21);
}

void TForm1::Button6Click()
{
    ui->NeuerMwstSatzEdit->SetValue(22);
}

void TForm1::Label19MouseDown()
{
    guarded([this] { OpenWebSite(); });
}
