/*
 * Answers an order export's questions about articles, messages, tables and bookings with small
 * parameterised queries. Single values go through valore() and perId(), while lookups that need
 * several columns or rows walk their own query. A missing row generally becomes 0, false or empty
 * text and raises no error, so callers cannot tell it from a stored neutral value. Results are not
 * kept here: a repeated question queries the database again.
 */
#include "ComandaExportDbLookup.h"

#include "ComandaExportVendita.h"
#include "Database.h"
#include "SqlHelpers.h"

#include <QDateTime>
#include <QSqlQuery>

ComandaExportDbLookup::ComandaExportDbLookup(Database &cuvo, int cassa)
    : m_cuvo(cuvo)
    , m_cassa(cassa)
{
}

QVariant ComandaExportDbLookup::valore(const QString &sql, const QVariantMap &params)
{
    return SqlHelpers::primo(m_cuvo, sql, params);
}

// The statement must name its placeholder :ID, since that is the name bound here.
QVariant ComandaExportDbLookup::perId(const QString &sql, int id)
{
    return valore(sql, {{QStringLiteral("ID"), id}});
}

int ComandaExportDbLookup::SettoreTabArti(int articolo)
{
    return perId(QStringLiteral("SELECT SETTORESTAMPA FROM Tab_arti WHERE ID = :ID"), articolo)
        .toInt();
}

// Hall and sector must both match one row; without such a row the null value converts to 0.
int ComandaExportDbLookup::SettoreSala(int sala, int settore)
{
    return valore(QStringLiteral("SELECT SETTORESTAMPA2 FROM T_SettoreSala "
                                 "WHERE SALA = :SALA AND SETTORESTAMPA = :SETTORE"),
        {{QStringLiteral("SALA"), sala}, {QStringLiteral("SETTORE"), settore}})
        .toInt();
}

QList<int> ComandaExportDbLookup::MessaggiArticolo(int articolo)
{
    QList<int> out;
    QSqlQuery q = m_cuvo.exec(QStringLiteral("SELECT ID_MESSAGGIO FROM ArtMess "
                                             "WHERE ID_ARTICOLO = :ID ORDER BY PROGRESSIVO"),
        {{QStringLiteral("ID"), articolo}});
    while (q.next())
        out << q.value(QStringLiteral("ID_MESSAGGIO")).toInt();
    return out;
}

QString ComandaExportDbLookup::TipologiaMessaggio(int messaggio)
{
    return perId(QStringLiteral("SELECT TIPOLOGIA FROM T_messaggi WHERE ID = :ID"), messaggio)
        .toString()
        .trimmed();
}

// Only an exact "S" counts; a null flag or an unknown message gives false.
bool ComandaExportDbLookup::IsMessaggioCancella(int messaggio)
{
    return perId(QStringLiteral("SELECT FL_CANCELLA FROM T_messaggi WHERE ID = :ID"), messaggio)
               .toString()
        == QLatin1String("S");
}

// The ordering makes the lowest ID win. Null is tested first because toInt() would turn "none
// found" into 0 instead of -1.
int ComandaExportDbLookup::PrimoMessaggioCancella()
{
    const QVariant id = valore(
        QStringLiteral("SELECT ID FROM T_messaggi WHERE FL_CANCELLA = 'S' ORDER BY ID"), {});
    return id.isNull() ? -1 : id.toInt();
}

// The alternative name is already trimmed, so one made of spaces counts as missing: table 12 is
// then called "12".
QString ComandaExportDbLookup::NomeTavolo(int tavolo)
{
    const QString nome = IdAlternativoTavolo(tavolo);
    return nome.isEmpty() ? QString::number(tavolo) : nome;
}

QString ComandaExportDbLookup::DescrizioneOperatore(int operatore)
{
    return perId(QStringLiteral("SELECT DESCRIZIONE FROM T_operatore WHERE ID = :ID"), operatore)
        .toString();
}

// Works in two steps, from the table's row to the booking number and from there to the requested
// column. " 12 " is trimmed and leads to booking 12; "A12" or an empty text returns a null value
// without a second query. The column name is put into the statement because SQL parameters can
// stand for values but not for names.
QVariant ComandaExportDbLookup::prenotazione(int tavolo, const QString &campo)
{
    // NR_PRENOTAZIONE is text: one that is not a number names no booking.
    bool ok = false;
    const int id
        = perId(QStringLiteral("SELECT NR_PRENOTAZIONE FROM T_tavolo WHERE ID = :ID"), tavolo)
              .toString()
              .trimmed()
              .toInt(&ok);
    if (!ok)
        return QVariant();
    // campo is one of two fixed names.
    return perId(QStringLiteral("SELECT %1 FROM M_Prenotazioni_T WHERE ID = :ID").arg(campo), id);
}

QString ComandaExportDbLookup::NomePrenotazione(int tavolo)
{
    return prenotazione(tavolo, QStringLiteral("DD_NOME")).toString();
}

QString ComandaExportDbLookup::DataPrenotazione(int tavolo)
{
    const QVariant data = prenotazione(tavolo, QStringLiteral("DT_PRENOTAZIONE"));
    // No booking or no date gives empty text. A value that does not convert to a date is passed on
    // as stored, so its content is not lost.
    if (data.isNull())
        return QString();
    const QDateTime dt = data.toDateTime();
    return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : data.toString();
}

int ComandaExportDbLookup::SettoreStampaArticolo(int articolo)
{
    QSqlQuery q = m_cuvo.exec(
        QStringLiteral("SELECT SETTORESTAMPA, SETTORESTAMPA2, SETTORESTAMPA3, FL_FORZA_SETT_BAR, "
                       "FL_FORZA_SETT_PIZZA FROM Tab_arti WHERE ID = :ID"),
        {{QStringLiteral("ID"), articolo}});
    if (!q.next())
        return 0;
    const auto forzato = [&](const char *campo) {
        return q.value(QLatin1String(campo)).toString() == QLatin1String("S");
    };
    // A forced sector takes precedence over the article's own ones, even when it has several, and
    // is read from the TAB_CASS row of m_cassa. With both flags set, the bar wins.
    if (forzato("FL_FORZA_SETT_BAR") || forzato("FL_FORZA_SETT_PIZZA")) {
        const QString campo = forzato("FL_FORZA_SETT_BAR") ? QStringLiteral("SETTORE_STAMPA_BAR")
                                                           : QStringLiteral("SETTORE_STAMPA_PIZZA");
        // campo is one of two fixed names.
        return perId(QStringLiteral("SELECT %1 FROM TAB_CASS WHERE ID = :ID").arg(campo), m_cassa)
            .toInt();
    }
    // An article printed on several sectors has no single one.
    if (q.value(QStringLiteral("SETTORESTAMPA2")).toInt() != 0
        || q.value(QStringLiteral("SETTORESTAMPA3")).toInt() != 0)
        return 0;
    return q.value(QStringLiteral("SETTORESTAMPA")).toInt();
}

int ComandaExportDbLookup::SalaTavolo(int tavolo)
{
    return perId(QStringLiteral("SELECT ID_SALA FROM T_tavolo WHERE ID = :ID"), tavolo).toInt();
}

QString ComandaExportDbLookup::IdAlternativoTavolo(int tavolo)
{
    return perId(QStringLiteral("SELECT ID_ALTERNATIVO FROM T_tavolo WHERE ID = :ID"), tavolo)
        .toString()
        .trimmed();
}

int ComandaExportDbLookup::RaggruppamentoArticolo(int articolo)
{
    return perId(QStringLiteral("SELECT RAGGRUPPAMENTO FROM Tab_arti WHERE ID = :ID"), articolo)
        .toInt();
}

int ComandaExportDbLookup::DivisoreVarianti(int)
{
    return 0;
}

// Looks at the first sector and the two flags only. An article with sectors 3 and 4 is therefore
// printable here, although SettoreStampaArticolo() returns 0 for it. For an unknown article next()
// fails and no field is read.
bool ComandaExportDbLookup::ArticoloStampa(int articolo)
{
    QSqlQuery q = m_cuvo.exec(QStringLiteral("SELECT SETTORESTAMPA, FL_FORZA_SETT_BAR, "
                                             "FL_FORZA_SETT_PIZZA FROM Tab_arti WHERE ID = :ID"),
        {{QStringLiteral("ID"), articolo}});
    return q.next()
        && (q.value(QStringLiteral("SETTORESTAMPA")).toInt() != 0
            || q.value(QStringLiteral("FL_FORZA_SETT_BAR")).toString() == QLatin1String("S")
            || q.value(QStringLiteral("FL_FORZA_SETT_PIZZA")).toString() == QLatin1String("S"));
}

// Lends ArticoloStampa() to the reader as a callback, so the rule for what is printable stays in
// one place.
std::vector<RigaVenditaExport> ComandaExportDbLookup::RigheVendita(
    int progressivo, int frazionamento)
{
    return ComandaExportVendita::Leggi(m_cuvo, progressivo, frazionamento,
        [this](int articolo) { return ArticoloStampa(articolo); });
}
