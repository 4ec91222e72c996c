// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

class QEvent;
class QShowEvent;
namespace Ui {
class TInfoBox;
}

// The about box: the main window's title, the version, the maker's logo and
// terms, a link to the maker's web site and an OK button. Made once, shown
// modally and hidden again on close, so every show meets the same instance.
class TInfoBox : public QDialog
{
    Q_OBJECT

public:
    // The box reads its title from `mainWindow`, the calculator's main window,
    // and opens the web site for it; it is also the box's parent, which owns it.
    explicit TInfoBox(QWidget *mainWindow);
    ~TInfoBox() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void FormCreate();
    void FormShow();
    void Label1MouseDown();

private:
    // What the window description (the .ui file) makes; its header stays
    // out of this one, so moc reads this class alone, whatever uic wrote yet.
    std::unique_ptr<Ui::TInfoBox> ui;
    QWidget *m_mainWindow;
};

// The about box of the run: the first TInfoBox created, while it lives.
extern TInfoBox *InfoBox;
