#include "app/info.h"

#include "app/haupt.h"
#include "platform/ErrorBox.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

TInfoBox *InfoBox = nullptr;

namespace {

constexpr QSize kLogoSize{32, 32};

// Fonts in the window description give their height in pixels through the
// dynamic property "fontPixelSize" (Designer stores only point sizes). Pixel
// sizes also keep the layout unscaled whatever the desktop's text size.
void applyFontPixelSizes(QWidget *root)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        const QVariant pixels = widget->property("fontPixelSize");
        if (!pixels.isValid())
            continue;
        QFont font = widget->font();
        font.setPixelSize(pixels.toInt());
        widget->setFont(font);
    }
}

} // namespace

TInfoBox::TInfoBox(TForm1 *mainWindow)
    : QDialog(mainWindow)
    , m_mainWindow(mainWindow)
{
    ui.setupUi(this);
    applyFontPixelSizes(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setFixedSize(570, 384);

    ui.Label1->setText(MakerWebHost());
    ui.Label1->adjustSize();
    ui.Label1->installEventFilter(this);

    if (!InfoBox)
        InfoBox = this;
    FormCreate();
}

TInfoBox::~TInfoBox()
{
    if (InfoBox == this)
        InfoBox = nullptr;
}

void TInfoBox::FormCreate()
{
    const QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        return;
    const QPixmap picture = icon.pixmap(kLogoSize);
    ui.LogoImg->setPixmap(picture);
    ui.LogoImg->resize(picture.deviceIndependentSize().toSize());
}

void TInfoBox::FormShow()
{
    if (m_mainWindow)
        ui.TitelLabel->setText(m_mainWindow->windowTitle());
    ui.VersLab->setText(QStringLiteral("Version 1.0.2005.07.27"));
}

void TInfoBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show is the window system's (a restore), not a new showing.
    if (event->spontaneous())
        return;
    if (!m_placed) {
        m_placed = true;
        placeInMiddleOfScreen();
    }
    guarded([this] { FormShow(); });
}

// Only the first showing is centred; the move marks the position as chosen, so
// later showings keep wherever the box was last, also after the user moved it.
void TInfoBox::placeInMiddleOfScreen()
{
    const QScreen *target = screen();
    if (!target)
        return;
    const QRect area = target->availableGeometry();
    const QSize outer = frameGeometry().size();
    const QPoint frameTopLeft(area.left() + std::max(0, (area.width() - outer.width()) / 2),
                              area.top() + std::max(0, (area.height() - outer.height()) / 2));
    // move() places the frame's top left corner.
    move(frameTopLeft);
}

bool TInfoBox::eventFilter(QObject *watched, QEvent *event)
{
    // A quick second press arrives as a double click; it is a press all the same.
    if (watched == ui.Label1
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        Label1MouseDown();
    return QDialog::eventFilter(watched, event);
}

void TInfoBox::Label1MouseDown()
{
    guarded([this] {
        if (m_mainWindow)
            m_mainWindow->OpenWebSite();
    });
}
