#include "ComandaExportTouchLookup.h"

#include "ComandaExportVendita.h"
#include "Database.h"
#include "SqlHelpers.h"
#include "TDmTouchTables.h"

#include <QDateTime>
#include <QSqlQuery>

ComandaExportTouchLookup::ComandaExportTouchLookup(TDmTouchTables &dm, Database &cuvo)
    : m_dm(dm)
    , m_cuvo(cuvo)
{
}

QVariant ComandaExportTouchLookup::valore(const QString &sql, const QVariantMap &params)
{
    return SqlHelpers::primo(m_cuvo, sql, params);
}

int ComandaExportTouchLookup::SettoreStampaArticolo(int articolo)
{
    return m_dm.GetSettoreStampaArticolo(articolo);
}

int ComandaExportTouchLookup::SettoreTabArti(int articolo)
{
    return valore(QStringLiteral("SELECT SETTORESTAMPA FROM Tab_arti WHERE ID = :ID"),
        {{QStringLiteral("ID"), articolo}})
        .toInt();
}

int ComandaExportTouchLookup::SalaTavolo(int tavolo)
{
    return m_dm.GetSalaTavolo(tavolo);
}

QString ComandaExportTouchLookup::IdAlternativoTavolo(int tavolo)
{
    return m_dm.GetIdAlternativoTavolo(tavolo).trimmed();
}

int ComandaExportTouchLookup::SettoreSala(int sala, int settore)
{
    return valore(QStringLiteral("SELECT SETTORESTAMPA2 FROM T_SettoreSala "
                                 "WHERE SALA = :SALA AND SETTORESTAMPA = :SETTORE"),
        {{QStringLiteral("SALA"), sala}, {QStringLiteral("SETTORE"), settore}})
        .toInt();
}

int ComandaExportTouchLookup::RaggruppamentoArticolo(int articolo)
{
    return m_dm.GetRaggruppamentoArticolo(articolo);
}

int ComandaExportTouchLookup::DivisoreVarianti(int rigaArticolo)
{
    int divisore = 0;
    return m_dm.GetDivisoreVarianti(divisore, rigaArticolo) ? divisore : 0;
}

QList<int> ComandaExportTouchLookup::MessaggiArticolo(int articolo)
{
    QList<int> out;
    QSqlQuery q = m_cuvo.exec(QStringLiteral("SELECT ID_MESSAGGIO FROM ArtMess "
                                             "WHERE ID_ARTICOLO = :ID ORDER BY PROGRESSIVO"),
        {{QStringLiteral("ID"), articolo}});
    while (q.next())
        out << q.value(QStringLiteral("ID_MESSAGGIO")).toInt();
    return out;
}

QString ComandaExportTouchLookup::TipologiaMessaggio(int messaggio)
{
    return valore(QStringLiteral("SELECT TIPOLOGIA FROM T_messaggi WHERE ID = :ID"),
        {{QStringLiteral("ID"), messaggio}})
        .toString()
        .trimmed();
}

bool ComandaExportTouchLookup::IsMessaggioCancella(int messaggio)
{
    return valore(QStringLiteral("SELECT FL_CANCELLA FROM T_messaggi WHERE ID = :ID"),
               {{QStringLiteral("ID"), messaggio}})
               .toString()
        == QLatin1String("S");
}

int ComandaExportTouchLookup::PrimoMessaggioCancella()
{
    const QVariant id = valore(
        QStringLiteral("SELECT ID FROM T_messaggi WHERE FL_CANCELLA = 'S' ORDER BY ID"), {});
    return id.isNull() ? -1 : id.toInt();
}

QString ComandaExportTouchLookup::NomeTavolo(int tavolo)
{
    const QString nome = IdAlternativoTavolo(tavolo);
    return nome.isEmpty() ? QString::number(tavolo) : nome;
}

QString ComandaExportTouchLookup::DescrizioneOperatore(int operatore)
{
    return valore(QStringLiteral("SELECT DESCRIZIONE FROM T_operatore WHERE ID = :ID"),
        {{QStringLiteral("ID"), operatore}})
        .toString();
}

QVariant ComandaExportTouchLookup::prenotazione(int tavolo, const QString &campo)
{
    // NR_PRENOTAZIONE is text: one that is not a number names no booking.
    bool ok = false;
    const int id = valore(QStringLiteral("SELECT NR_PRENOTAZIONE FROM T_tavolo WHERE ID = :ID"),
        {{QStringLiteral("ID"), tavolo}})
                       .toString()
                       .trimmed()
                       .toInt(&ok);
    if (!ok)
        return QVariant();
    // campo is one of two fixed names.
    return valore(QStringLiteral("SELECT %1 FROM M_Prenotazioni_T WHERE ID = :ID").arg(campo),
        {{QStringLiteral("ID"), id}});
}

QString ComandaExportTouchLookup::NomePrenotazione(int tavolo)
{
    return prenotazione(tavolo, QStringLiteral("DD_NOME")).toString();
}

QString ComandaExportTouchLookup::DataPrenotazione(int tavolo)
{
    const QVariant data = prenotazione(tavolo, QStringLiteral("DT_PRENOTAZIONE"));
    if (data.isNull())
        return QString();
    const QDateTime dt = data.toDateTime();
    return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : data.toString();
}

bool ComandaExportTouchLookup::ArticoloStampa(int articolo)
{
    return m_dm.HasSettoreStampa(articolo) || m_dm.IsForzaSettoreBar(articolo)
        || m_dm.IsForzaSettorePizza(articolo);
}

std::vector<RigaVenditaExport> ComandaExportTouchLookup::RigheVendita(
    int progressivo, int frazionamento)
{
    return ComandaExportVendita::Leggi(m_cuvo, progressivo, frazionamento,
        [this](int articolo) { return ArticoloStampa(articolo); });
}
