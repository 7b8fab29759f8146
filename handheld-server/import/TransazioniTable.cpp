/*
 * Declares the columns of the in-memory order lines and opens the table. The constructor and
 * campiRiga both take the numbered columns from campoVariante and campoMessaggio, so the names
 * agree. The name lists are built once and shared by all instances.
 */
#include "TransazioniTable.h"

TransazioniTable::TransazioniTable(Tipo tipo, QObject *parent)
    : MemTable(parent)
{
    addField(QStringLiteral("NR_TRANSAZIONE"), FieldKind::Alpha, 15);
    addField(QStringLiteral("ID_TAVOLO"), FieldKind::Alpha, 5);
    addField(QStringLiteral("ID_CAMERIERE"), FieldKind::Alpha, 3);
    addField(QStringLiteral("ID_ARTICOLO"), FieldKind::Alpha, 5);
    addField(QStringLiteral("QUANTITA"), FieldKind::Number);
    // The fields are numbered from 1, unlike the name lists, which also hold an entry 0.
    for (int n = 1; n <= MaxVarianti; ++n)
        addField(campoVariante(n), FieldKind::Alpha, 5);
    for (int n = 1; n <= MaxMessaggi; ++n)
        addField(campoMessaggio(n), FieldKind::Alpha, 5);
    addField(QStringLiteral("NR_FATT_MOLT"), FieldKind::Number);
    // Only the grouping table has this column, so code handling both kinds must not expect it.
    if (tipo == Tipo::Raggruppamento)
        addField(QStringLiteral("NR_LIVELLO"), FieldKind::Long);
    // Declared as on the shared tables; the parser leaves them empty.
    addField(QStringLiteral("DATAMODIFICA"), FieldKind::Timestamp);
    addField(QStringLiteral("STATORECORD"), FieldKind::Alpha, 1);
    addField(QStringLiteral("UTENTE"), FieldKind::Alpha, 50);
    // Comes last, once every field is declared.
    open();
}

const QStringList &TransazioniTable::campiRiga()
{
    // Keeps the constructor's order: 5 fixed fields, 5 variants, 5 messages and the factor make
    // 16. A field added to the line must be added in both places.
    static const QStringList campi = [] {
        QStringList c {QStringLiteral("NR_TRANSAZIONE"), QStringLiteral("ID_TAVOLO"),
            QStringLiteral("ID_CAMERIERE"), QStringLiteral("ID_ARTICOLO"),
            QStringLiteral("QUANTITA")};
        for (int n = 1; n <= MaxVarianti; ++n)
            c << campoVariante(n);
        for (int n = 1; n <= MaxMessaggi; ++n)
            c << campoMessaggio(n);
        c << QStringLiteral("NR_FATT_MOLT");
        return c;
    }();
    return campi;
}

namespace {
// The names of the numbered fields, built once.
QStringList nomiNumerati(const QString &radice, int quanti)
{
    QStringList nomi;
    for (int n = 0; n <= quanti; ++n)
        nomi << radice + QString::number(n);
    return nomi;
}
} // namespace

QString TransazioniTable::campoVariante(int n)
{
    static const QStringList nomi = nomiNumerati(QStringLiteral("ID_VARIANTE"), MaxVarianti);
    // 5 comes from the list; 6 or -1 is composed afresh.
    return n >= 0 && n <= MaxVarianti ? nomi.at(n) : QStringLiteral("ID_VARIANTE%1").arg(n);
}

QString TransazioniTable::campoMessaggio(int n)
{
    static const QStringList nomi = nomiNumerati(QStringLiteral("ID_MESSAGGIO"), MaxMessaggi);
    return n >= 0 && n <= MaxMessaggi ? nomi.at(n) : QStringLiteral("ID_MESSAGGIO%1").arg(n);
}
