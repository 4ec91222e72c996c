// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QLocale>

class QTranslator;

// The application object: carries the title "Steuerlupe" and the application
// icon, and is the last safety net for a fault that escaped an event handler.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    ~Application() override;

    // A fault that reaches the event dispatch is shown in the error box and the
    // program goes on. Handlers catch their own faults (guarded); this only
    // catches what one of them missed.
    bool notify(QObject *receiver, QEvent *event) override;

    // Answers the help requests of the controls (Help::HelpContext). There is
    // no help system: the hook does nothing unless a subclass provides one.
    virtual void HelpContext(int context);

    // The running application object, or nullptr under a plain QApplication.
    static Application *instance();

    // Qt's own texts (the edit fields' context menus, standard buttons) in the
    // language of `locale`, where Qt has a translation for it; English
    // otherwise. The program's own texts are German whatever the locale.
    // The constructor uses the system locale.
    void useQtTranslation(const QLocale &locale);

protected:
    bool event(QEvent *event) override;

private:
    QTranslator *m_qtTranslation = nullptr;
};
