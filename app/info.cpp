// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/info.h"
#include "ui_info.h"

#include "app/WebSite.h"
#include "desktop/WindowSystem.h"
#include "platform/ClassicLook.h"
#include "platform/ErrorBox.h"
#include "platform/MouseDown.h"
#include "platform/PixelFont.h"
#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QShowEvent>

TInfoBox *InfoBox = nullptr;

namespace {

constexpr QSize kLogoSize{32, 32};

} // namespace

TInfoBox::TInfoBox(QWidget *mainWindow)
    : QDialog(mainWindow)
    , ui(std::make_unique<Ui::TInfoBox>())
    , m_mainWindow(mainWindow)
{
    ui->setupUi(this);
    ApplyFontPixelSizes(this);
    ApplyClassicColours(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setFixedSize(570, 384);

    // The link is sized to its text when the box is shown: measuring it needs
    // a font of its own (bold, underlined, 13 pixels), not loaded at start.
    ui->Label1->setText(MakerWebHost());
    ConnectMouseDown(ui->Label1, [this] { Label1MouseDown(); });

    // Only the first showing is centred; later ones keep wherever the box
    // was last, also after the user moved it.
    CentreAtFirstShow(this);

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
    ui->LogoImg->setPixmap(picture);
    ui->LogoImg->resize(picture.deviceIndependentSize().toSize());
}

void TInfoBox::FormShow()
{
    if (m_mainWindow)
        ui->TitelLabel->setText(m_mainWindow->windowTitle());
    ui->VersLab->setText(QStringLiteral("Version " STEUERLUPE_VERSION_TEXT));
    ui->Label1->adjustSize();
}

void TInfoBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    KeepWithinReach(this, event);
    // A spontaneous show is the window system's (a restore), not a new showing.
    if (event->spontaneous())
        return;
    guarded([this] { FormShow(); });
}

void TInfoBox::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    KeepWithinReach(this, event);
    KeepFixedSize(this, event);
}

void TInfoBox::Label1MouseDown()
{
    guarded([this] {
        if (m_mainWindow)
            OpenMakerWebSite(m_mainWindow);
    });
}
