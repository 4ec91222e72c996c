// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

class ResultAnnouncer;
namespace Ui {
class TForm1;
}

// The main window: three inputs, five results recalculated on every change,
// quick-rate buttons, "Neu", the web link and the menu.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Reads the three inputs and writes the five results one by one. An
    // arithmetic fault escapes as its exception; results written before it stay.
    void Recalculate();

    // Opens the maker's web site in the user's browser.
    void OpenWebSite();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void FormActivate();
    void Beenden1Click();
    void Info1Click();
    void AktPreisEditChange();
    void LoeschBtnClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Label19MouseDown();

private:
    void applyWindowDescription();
    void announceResults();

    // What the window description (the .ui file) makes; its header stays
    // out of this one, so moc reads this class alone, whatever uic wrote yet.
    std::unique_ptr<Ui::TForm1> ui;
    ResultAnnouncer *m_announcer = nullptr; // a child of the central widget
    bool m_shown = false;
    bool m_activated = false;
};
