#pragma once

#include "GorvikFixture.h"
#include "TDmImportComande.h"
#include "TDmOperazioniPalmare.h"
#include "TProtocolloPalmari.h"
#include "TWnMonitor.h"
#include "TestSupport.h"
#include "UApplication.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class Database;
class QTcpSocket;

// The handheld server on a demo venue in a temporary folder: import module,
// monitor window listening on a free port, the table operations and the
// protocol plugged in. Handhelds are client sockets on loopback.
class ProtocolFixture : public GorvikFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Gorvik.ini's [Generale] lines beyond the defaults of the tests.
    virtual QByteArray generale() const { return {}; }

    Database &db();
    static bool waitFor(const std::function<bool()> &pred, int ms = 10000);
    static void pump(int ms);

    std::unique_ptr<QTcpSocket> connetti();
    // Sends the text and returns everything replied until the replies stop.
    QString chiedi(QTcpSocket &s, const QString &testo);
    // Sends the text, lets the server handle it, and returns what came back (if anything).
    QString invia(QTcpSocket &s, const QString &testo);
    // A connection identified as the handheld.
    std::unique_ptr<QTcpSocket> palmare(const QString &nome = QStringLiteral("TESSARO1"));

    QVariant valore(const QString &sql);
    void exec(const QString &sql);

    std::unique_ptr<TDmImportComande> dm;
    std::unique_ptr<TWnMonitor> monitor;
    std::unique_ptr<TDmOperazioniPalmare> op;
    std::unique_ptr<TProtocolloPalmari> protocollo;
    QStringList avvisi;
};
