#pragma once

#include "RoomsScreenModules.h"
#include "TDmDatabase.h"
#include "TDmStartup.h"
#include "TWnSaleTouch.h"
#include "TempAliases.h"
#include "TouchProgramModules.h"
#include "TouchStartupDialogs.h"
#include "UApplication.h"

#include <QApplication>
#include <QStringList>
#include <memory>

// The touch program's start-up as the program runs it (settings, network check, private
// directory, databases, splash, data modules, the rooms screen created and painted), up to
// the point where the waiter's login would show; the login is not answered and the main form
// is not run modally. What the start-up would show in a message box is kept in `messages`.
// The objects live until close() or the end, so a benchmark can stop its clock first.
class TouchProgram : public TouchStartupDialogs {
public:
    ~TouchProgram() override { close(); }

    // Runs the start-up; false (with the reason in messages) when it stopped.
    bool start()
    {
        m_ini = ProgramIni(); // every start is a run of its own
        m_startup = std::make_unique<touch::TDmStartup>(TestSupport::session(), m_ini, *this);
        try {
            return m_startup->RunStartup() && m_screenShown;
        } catch (const std::exception &e) {
            messages << QString::fromUtf8(e.what());
            return false;
        }
    }
    void close()
    {
        m_rooms.reset();
        m_modules.reset();
        m_startup.reset();
        m_screenShown = false;
    }

    TDmDatabase &databases() const { return *m_startup->database(); }
    TouchProgramModules &modules() const { return *m_modules; }
    TWnSaleTouch &screen() const { return m_rooms->screen(); }

    ModalResult showMessage(TouchMessageKind kind, const QString &text) override
    {
        messages << QStringLiteral("%1: %2").arg(int(kind)).arg(text);
        return mrOk;
    }
    bool askWarningYesNo(const QString &text) override
    {
        messages << text;
        return false;
    }
    void runMainForm(
        ProgramIni &ini, TDmDatabase &databases, const QString &passwordCipherKey) override
    {
        m_modules = std::make_unique<TouchProgramModules>(ini, databases, passwordCipherKey);
        m_modules->messaggio = [this](TouchMessageKind kind, const QString &text) {
            return showMessage(kind, text);
        };
        m_rooms = std::make_unique<RoomsScreenModules>(
            m_modules->tables(), m_modules->rooms(), RoomsScreenSettings::FromIni(ini));
        TWnSaleTouch &s = m_rooms->screen();
        m_modules->CollegaSale(s);
        s.OnSceltaDataMenu = [](QDate &) { return mrCancel; };
        // The login would show after the first paint: the hall's waiter, should it run.
        s.OnLogin = [](QString &nome) {
            nome = QStringLiteral("SALA");
            return mrOk;
        };
        if (!s.FormCreate())
            return;
        s.show();
        s.repaint();
        m_screenShown = true;
    }

    QStringList messages;

private:
    ProgramIni m_ini;
    std::unique_ptr<touch::TDmStartup> m_startup;
    std::unique_ptr<TouchProgramModules> m_modules;
    std::unique_ptr<RoomsScreenModules> m_rooms;
    bool m_screenShown = false;
};
