#pragma once

#include "WizardPrompter.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// The message of what F throws; empty when it throws nothing.
inline std::string raised(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return e.what();
    }
    return {};
}

// Records what the modules tell the technician and answers questions as scripted.
class ScriptedPrompter : public WizardPrompter {
public:
    QStringList messages;
    bool answer = true;
    void Avviso(const QString &t) override { messages << QStringLiteral("w: ") + t; }
    void Informazione(const QString &t) override { messages << QStringLiteral("i: ") + t; }
    void Errore(const QString &t) override { messages << QStringLiteral("e: ") + t; }
    bool Conferma(const QString &t) override
    {
        messages << QStringLiteral("?: ") + t;
        return answer;
    }
};

// A fresh copy of the demo venue per test, as the wizard's program folder.
class WizardFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString &relative) const;
    QByteArray read(const QString &relative) const;
    void write(const QString &relative, const QByteArray &bytes) const;
    QString golden(const QString &name) const;

    QTemporaryDir dir;
    QString venue;
    ScriptedPrompter prompter;
};
