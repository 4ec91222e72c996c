#include "app/haupt.h"

#include "app/info.h"
#include "platform/Arith.h"
#include "platform/ErrorBox.h"
#include "platform/FormLayout.h"
#include "platform/MessageDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFont>
#include <QLayout>
#include <QPainter>
#include <QProxyStyle>
#include <QShowEvent>
#include <QStyleOption>
#include <QUrl>
#include <qdrawutil.h>

TForm1 *Form1 = nullptr;

namespace {

// The frame colour of flat controls (the platform's window-frame colour).
constexpr QColor kWindowFrame{0, 0, 0};

// The window's classic looks where the desktop style differs: etched group box
// frames whose top line runs through the middle of a caption line, and edit
// fields with a flat one-pixel border instead of a sunken one.
class ClassicLook : public QProxyStyle
{
public:
    explicit ClassicLook(QObject *owner) { setParent(owner); }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_DefaultFrameWidth && qobject_cast<const QLineEdit *>(widget))
            return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        switch (element) {
        case PE_PanelLineEdit: {
            painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
            const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
            if (frame && frame->lineWidth > 0)
                drawPrimitive(PE_FrameLineEdit, option, painter, widget);
            return;
        }
        case PE_FrameLineEdit:
            painter->save();
            painter->setPen(kWindowFrame);
            painter->setBrush(Qt::NoBrush);
            // On half-pixel lines, so that the border is even at any scale factor.
            painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
            painter->restore();
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (control == CC_GroupBox && box && box->text.isEmpty() && !(box->subControls & SC_GroupBoxCheckBox)) {
            const QRect frame = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
            qDrawShadeRect(painter, frame, option->palette, true, 1, 0);
            return;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override
    {
        const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (control == CC_GroupBox && sub == SC_GroupBoxFrame && box && box->text.isEmpty()) {
            QRect frame = option->rect;
            frame.setTop(option->fontMetrics.height() / 2 - 1);
            return frame;
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
};

} // namespace

QString MakerWebHost()
{
    return QStringLiteral("www.steuerlupe.example");
}

void ShellOpen(const QString &document)
{
    if (QDesktopServices::openUrl(QUrl::fromUserInput(document)))
        return;
    // The refusal belongs to the window that asked, so that it shows above the
    // about box (which stays on top) and the focus returns there afterwards.
    QWidget *owner = QApplication::activeWindow() ? QApplication::activeWindow() : Form1;
    MessageDialog::showError(QStringLiteral("Die Datei \"") + document
                                 + QStringLiteral("\" kann nicht geöffnet werden. Sie benötigen einen Webbrowser "
                                                  "(z.B. Internet Explorer) um dieses Dokument anzusehen."),
                             owner);
}

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    ui.setupUi(this);
    applyWindowDescription();
    if (!Form1)
        Form1 = this;

    connect(ui.Beenden1, &QAction::triggered, this, &TForm1::Beenden1Click);
    connect(ui.Info1, &QAction::triggered, this, &TForm1::Info1Click);
    for (TNumEditQ *input : {ui.AktPreisEdit, ui.AktMwstSatzEdit, ui.NeuerMwstSatzEdit})
        connect(input, &QLineEdit::textChanged, this, &TForm1::AktPreisEditChange);
    connect(ui.LoeschBtn, &QPushButton::clicked, this, &TForm1::LoeschBtnClick);
    connect(ui.Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui.Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui.Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ui.Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(ui.Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(ui.Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    ui.Label19->installEventFilter(this);
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::applyWindowDescription()
{
    ApplyFontPixelSizes(this);

    auto *look = new ClassicLook(this);
    for (QWidget *widget : findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QGroupBox *>(widget))
            widget->setStyle(look);
    }

    ui.Label19->setText(MakerWebHost());
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->property("autoSize").toBool())
            label->adjustSize();
    }

    // Fixed size: the client area below the menu bar, no maximise button.
    ui.centralwidget->setFixedSize(546, 503);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    PlaceInMiddleOfScreen(this);
    FormActivate();
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    if (!m_activated) {
        // The first activation belongs to the first showing, which left no
        // control focused on purpose.
        m_activated = true;
        return;
    }
    QWidget *current = focusWidget();
    if (!current || current == ui.centralwidget) {
        ui.AktPreisEdit->setFocus(Qt::ActiveWindowFocusReason);
        ui.AktPreisEdit->selectAll();
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // A quick second press arrives as a double click; it is a press all the same.
    if (watched == ui.Label19
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        Label19MouseDown();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormActivate()
{
    guarded([this] {
        Recalculate();
        // The focus rests on the window itself: no field shows a caret or a
        // selection, and the first Tab goes to the price field.
        ui.centralwidget->setFocus(Qt::OtherFocusReason);
    });
}

void TForm1::Recalculate()
{
    const double price = Arith::toDouble(ui.AktPreisEdit->GetValue());
    const double rate = Arith::toDouble(ui.AktMwstSatzEdit->GetValue());
    const double newRate = Arith::toDouble(ui.NeuerMwstSatzEdit->GetValue());

    const Extended f = Arith::add(Arith::div(rate, 100), 1);
    const double net = Arith::toDouble(Arith::div(price, f));
    ui.AktMwstEdit->SetValue(Arith::sub(price, net));
    ui.NettoPreisEdit->SetValue(net);

    const Extended g = Arith::add(Arith::div(newRate, 100), 1);
    const double newPrice = Arith::toDouble(Arith::mul(g, net));
    ui.NeuerPreisEdit->SetValue(newPrice);
    ui.PreisIncAbsEdit->SetValue(Arith::sub(newPrice, price));

    if (price == 0)
        ui.PreisIncProzEdit->SetValue(0);
    else
        ui.PreisIncProzEdit->SetValue(Arith::mul(Arith::sub(Arith::div(newPrice, price), 1), 100));
}

void TForm1::OpenWebSite()
{
    ShellOpen(QStringLiteral("http://") + MakerWebHost() + QStringLiteral("/?srcid=steuerlupe"));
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
    guarded([this] { Recalculate(); });
}

void TForm1::LoeschBtnClick()
{
    ui.AktPreisEdit->setText(QString());
    ui.AktPreisEdit->setFocus(Qt::OtherFocusReason);
}

void TForm1::Button1Click()
{
    ui.NeuerMwstSatzEdit->SetValue(17);
}

void TForm1::Button2Click()
{
    ui.NeuerMwstSatzEdit->SetValue(18);
}

void TForm1::Button3Click()
{
    ui.NeuerMwstSatzEdit->SetValue(19);
}

void TForm1::Button4Click()
{
    ui.NeuerMwstSatzEdit->SetValue(20);
}

void TForm1::Button5Click()
{
    ui.NeuerMwstSatzEdit->SetValue(21);
}

void TForm1::Button6Click()
{
    ui.NeuerMwstSatzEdit->SetValue(22);
}

void TForm1::Label19MouseDown()
{
    guarded([this] { OpenWebSite(); });
}
