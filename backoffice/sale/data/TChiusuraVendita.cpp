#include "TChiusuraVendita.h"

#include "AuditStamp.h"
#include "Database.h"
#include "DatasetHelpers.h"
#include "DbError.h"
#include "DeskSaleDocuments.h"
#include "Query.h"
#include "RowWrite.h"
#include "SystemClock.h"
#include "TDmModificaTavolo.h"
#include "TDmSondeo.h"
#include "TDmStampaVendita.h"
#include "TDmVendita.h"
#include "Table.h"
#include "Transaction.h"
#include "UtilsNumber.h"
#include "VenditaTotali.h"

#include <QDateTime>
#include <QHash>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <optional>

namespace {
const QString P = QStringLiteral("PROGRESSIVO");
const QString F = QStringLiteral("FRAZIONAMENTO");
const QString TipoDoc = QStringLiteral("TIPODOCUMENTO");

QVariantMap riga(const QSqlQuery &q)
{
    QVariantMap m;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        m.insert(rec.fieldName(i).toUpper(), rec.value(i));
    return m;
}

QList<QVariantMap> righe(Database &db, const QString &sql, const QVariantMap &params)
{
    QList<QVariantMap> out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        out << riga(q);
    return out;
}

// The fields of the source row that the target table has, under the target's spelling.
QVariantMap campiComuni(Database &db, const QString &tabella, const QVariantMap &sorgente)
{
    const QHash<QString, ColumnInfo> &colonne = db.columnsByUpperName(tabella);
    QVariantMap out;
    for (auto it = sorgente.cbegin(); it != sorgente.cend(); ++it) {
        const auto c = colonne.constFind(it.key());
        if (c != colonne.cend())
            out.insert(c->name, it.value());
    }
    return out;
}

// A single bill's counting becomes the lines' quantities and prices (the order header is
// part 0 and marked "UN").
void applicaConteggio(Database &db, const QVariantMap &h)
{
    if (h.value(QStringLiteral("TIPOCONTO")).toString() != QLatin1String("UN"))
        return;
    db.exec(QStringLiteral("UPDATE TempVenditad SET QTAORDINATA = QTACONTEGGIATA, PREZZOUNITARIO "
                           "= PREZZOUNITARIOTOTRIC, QTACONTEGGIATA = 0, PREZZOUNITARIOTOTRIC = 0 "
                           "WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 0"),
        {{QStringLiteral("P"), h.value(P)}});
}

bool haNumero(const QVariantMap &h)
{
    const QString tipo = h.value(TipoDoc).toString();
    if (tipo == QLatin1String("RI"))
        return h.value(QStringLiteral("NUMERORICEVUTA")).toInt() != 0;
    if (tipo == QLatin1String("FA"))
        return h.value(QStringLiteral("NUMEROFATTURA")).toInt() != 0;
    return false;
}

// A test-bill part ("CP") that still makes a document, a receipt: paid with the badge of
// an affiliated customer, with meal tickets or with vouchers.
bool provaConDocumento(Database &db, const QVariantMap &h)
{
    const bool affiliato = h.value(QStringLiteral("NUMEROBADGE")).toInt() != 0
        && db.exec(QStringLiteral("SELECT 1 AS V FROM Tab_cli c, Cliente p WHERE c.ID "
                                  "= :C AND p.ID = 1 AND c.RAPPORTO = "
                                  "p.RAPPCONVENZIONATO"),
                 {{QStringLiteral("C"), h.value(QStringLiteral("CLIENTEBADGE")).toInt()}})
               .next();
    return affiliato || h.value(QStringLiteral("IMPTICKET")).toDouble() != 0
        || h.value(QStringLiteral("IMPBUONO")).toDouble() != 0;
}

// The closed-sale tables, and the open ones a close empties, as the next read must find them.
void flushVendite(Database &db)
{
    for (const char *t : {"Venditat", "Venditad", "M_Varianti", "TempVenditat", "TempVenditad",
             "W_Varianti", "W_Messaggi"})
        db.flushTable(QLatin1String(t));
}
} // namespace

// The target of one close: the closed-sale tables of one database.
struct TChiusuraVendita::Copia {
    Database &db;
    int k = 0;
};

TChiusuraVendita::TChiusuraVendita(TDmVendita &dm, TDmModificaTavolo &numeri,
    desk::TDmSondeo *sondeo, desk::DeskSaleDocuments *documenti)
    : m_dm(dm)
    , m_numeri(numeri)
    , m_sondeo(sondeo)
    , m_documenti(documenti)
{
}

QString TChiusuraVendita::CodiceDocumento(Documento documento)
{
    switch (documento) {
    case Ricevuta:
        return QStringLiteral("RI");
    case Fattura:
        return QStringLiteral("FA");
    case ContoProva:
        return QStringLiteral("CP");
    default:
        return {};
    }
}

void TChiusuraVendita::ConfermaDocumento(
    Dataset &testata, Documento documento, const QString &tipoConto)
{
    if (testata.value(QStringLiteral("RESTO")).toDouble() < -0.000000001)
        throw ERestoNegativo(QStringLiteral("ATTENZIONE!!!\n\rImporto a debito!"));
    EditIfBrowse(testata);
    testata.setValue(TipoDoc, CodiceDocumento(documento));
    if (documento == Fattura) {
        QSqlQuery q = m_dm.database().exec(QStringLiteral("SELECT IVA FROM TAB_CASS WHERE ID = :C"),
            {{QStringLiteral("C"), testata.value(QStringLiteral("CASSA")).toInt()}});
        testata.setValue(
            QStringLiteral("IVA"), q.next() ? q.value(QStringLiteral("IVA")).toDouble() : 0.0);
    }
    testata.setValue(QStringLiteral("TIPOCONTO"), tipoConto);
    PostIfEditing(testata);
}

TChiusuraVendita::Risultato TChiusuraVendita::ChiudiConto(int progressivo, Esito esito)
{
    Risultato r;
    if (esito == Rettifica || esito == CambiaDocumento)
        return r;
    Database &db = m_dm.database();
    const QList<QVariantMap> testate = righe(db,
        QStringLiteral("SELECT * FROM TempVenditat WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = 0"),
        {{QStringLiteral("P"), progressivo}});
    if (testate.isEmpty())
        return r;
    const QVariantMap &h = testate.first();
    const QString tipo = h.value(TipoDoc).toString();
    if (esito == Parcheggia) {
        // The document is issued on the open order, which stays open.
        {
            // Its document is the table's bill: a line waiting for the table would land
            // on the order after the document, never on it.
            Transaction tx(db);
            controllaRighePalmari(h, progressivo);
            applicaConteggio(db, h);
            emettiDocumento(QStringLiteral("TempVenditat"), progressivo, 0, tipo,
                tipo == QLatin1String("CP") || !haNumero(h), r);
            tx.commit();
        }
        stampa(progressivo, 0, true, r);
        return r;
    }
    if (tipo == QLatin1String("CP") && esito == StampaEChiudi) {
        // A test bill prints from the open order (only its date is set), then closes
        // without a second print.
        Risultato bill;
        {
            Transaction tx(db);
            emettiDocumento(QStringLiteral("TempVenditat"), progressivo, 0, tipo, true, bill);
            tx.commit();
        }
        stampa(progressivo, 0, true, bill);
        r = RegistraVendita(progressivo, false);
        r.stampato = bill.stampato;
        r.erroreStampa = bill.erroreStampa;
        return r;
    }
    return RegistraVendita(progressivo, esito == StampaEChiudi);
}

TChiusuraVendita::Risultato TChiusuraVendita::StampaParte(int progressivo, int frazionamento)
{
    Risultato r;
    Database &db = m_dm.database();
    const QList<QVariantMap> testate = righe(db,
        QStringLiteral("SELECT * FROM TempVenditat WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}});
    if (testate.isEmpty())
        return r;
    const QVariantMap &h = testate.first();
    const QString tipo = h.value(TipoDoc).toString();
    {
        Transaction tx(db);
        emettiDocumento(QStringLiteral("TempVenditat"), progressivo, frazionamento, tipo,
            tipo == QLatin1String("CP") || !haNumero(h), r);
        tx.commit();
    }
    stampa(progressivo, frazionamento, true, r);
    return r;
}

TChiusuraVendita::Risultato TChiusuraVendita::RegistraVendita(int progressivo, bool stampaDoc)
{
    Risultato r;
    Database &db = m_dm.database();
    const QVariantMap key = {{QStringLiteral("P"), progressivo}};
    // The parts of a divided or step-by-step bill are closed, not their order header.
    QList<QVariantMap> testate = righe(db,
        QStringLiteral("SELECT * FROM TempVenditat WHERE PROGRESSIVO = :P AND FRAZIONAMENTO "
                       "BETWEEN 0 AND 99 ORDER BY FRAZIONAMENTO"),
        key);
    if (testate.isEmpty())
        return r;
    const QVariantMap ordine = testate.first();
    const bool aParti = testate.size() > 1;
    if (aParti)
        testate.removeFirst();

    Copia chiusa {db};
    std::optional<Transaction> txProva;
    std::optional<Copia> prova;
    QString ultimoTipo;
    bool ultimoNumerato = false;
    {
        Transaction tx(db);
        controllaRighePalmari(ordine, progressivo);
        if (testate.size() == 1)
            applicaConteggio(db, testate.first());
        int k = 0;
        for (const QVariantMap &h : testate) {
            const QString tipo = h.value(TipoDoc).toString();
            if (tipo != QLatin1String("CP")) {
                chiusa.k = ++k;
                copiaParte(chiusa, h, false);
                r.ultimaParte = k;
                ultimoTipo = tipo;
                ultimoNumerato = haNumero(h);
                continue;
            }
            if (provaConDocumento(db, h)) {
                chiusa.k = ++k;
                copiaParte(chiusa, h, true);
                r.ultimaParte = k;
                ultimoTipo = QStringLiteral("RI");
                ultimoNumerato = false;
            } else {
                copiaProva(prova, txProva, h, ++k);
            }
        }
        r.parti = k;
        if (aParti)
            r.ordineRighe = tieniRigheNonDivise(ordine, progressivo);
        for (const char *tabella : {"TEMPVENDITAT", "TEMPVENDITAD", "W_Varianti", "W_Messaggi"})
            m_dm.DeleteTemp(QLatin1String(tabella), progressivo);
        // The document's number and the sale go together: no receipt without its number
        // in the counter, and no number spent on a sale that was not written.
        if (stampaDoc && r.ultimaParte > 0)
            emettiDocumento(QStringLiteral("Venditat"), progressivo, r.ultimaParte, ultimoTipo,
                !ultimoNumerato, r);
        tx.commit();
    }
    r.registrata = true;
    if (txProva) {
        try {
            txProva->commit();
        } catch (const std::exception &e) {
            // The sale is closed; only its test-bill copy is lost.
            r.erroreStampa
                = QStringLiteral("Conto prova non salvato: ") + QString::fromUtf8(e.what());
        }
    }
    flushVendite(db);
    if (stampaDoc && r.ultimaParte > 0)
        stampa(progressivo, r.ultimaParte, false, r);
    return r;
}

// A test-bill part kept, when the test bills are saved, in their own database: its
// transaction opens with the first part and commits after the sale's.
void TChiusuraVendita::copiaProva(
    std::optional<Copia> &prova, std::optional<Transaction> &txProva, const QVariantMap &h, int k)
{
    if (!m_sondeo || !m_sondeo->SaveTestBillsEnabled())
        return;
    if (!prova) {
        prova.emplace(Copia {*m_sondeo->database()});
        txProva.emplace(*m_sondeo->database());
    }
    prova->k = k;
    copiaParte(*prova, h, false);
}

// The handheld lines parked for the table while this station held it belong to the bill
// that frees it: closed without them, the dish would be missing from the bill and would
// land on the next guests' order once the table is let go. Read under the lock row inside
// the close's transaction, so none can be parked for the table until the close is
// committed. A table that keeps another order (the table's own, when this is another
// sale of it) is not freed by this close.
void TChiusuraVendita::controllaRighePalmari(const QVariantMap &testata, int progressivo)
{
    const int tavolo = testata.value(QStringLiteral("NTAVOLO")).toInt();
    if (tavolo <= 0)
        return;
    Database &db = m_dm.database();
    const QVariantMap chiave = {{QStringLiteral("T"), tavolo}, {QStringLiteral("P"), progressivo}};
    QSqlQuery q = db.exec(QStringLiteral("SELECT NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = :T"),
        {{QStringLiteral("T"), tavolo}});
    const int opTavolo = q.next() ? q.value(QStringLiteral("NR_OP_PROGRESSIVO")).toInt() : 0;
    if (opTavolo != 0 && opTavolo != progressivo)
        return;
    QSqlQuery altre = db.exec(QStringLiteral("SELECT COUNT(*) AS N FROM TempVenditat WHERE "
                                             "NTAVOLO = :T AND PROGRESSIVO <> :P"),
        chiave);
    if (altre.next() && altre.value(QStringLiteral("N")).toInt() > 0)
        return;
    const int righe = m_numeri.RighePalmariInAttesa(tavolo);
    if (righe < 0)
        throwRefused(QStringLiteral("ATTENZIONE!!! Gli archivi sono temporaneamente occupati\n\r"
                                    "dall'acquisizione automatica degli ordini."));
    if (righe > 0)
        throw EPalmariInAttesa(righe);
}

// The lines that reached a divided or step-by-step bill's order after its parts were
// counted (handheld lines that landed on it while the bill was parked) are in no part:
// closed with the parts, they would be neither billed nor left open. They become a new
// open order of the same table, with their variants and messages, so the table stays
// occupied with them (as the touch program leaves it), inside the close's transaction.
int TChiusuraVendita::tieniRigheNonDivise(const QVariantMap &testata, int progressivo)
{
    const QString tipo = testata.value(QStringLiteral("TIPOCONTO")).toString();
    QString nonPresa;
    if (tipo == QLatin1String("DI"))
        nonPresa = QStringLiteral("COALESCE(QTACONTEGGIATA, 0) = 0");
    else if (tipo == QLatin1String("SC"))
        nonPresa
            = QStringLiteral("COALESCE(QTACONTEGGIATA, 0) = 0 AND COALESCE(QTACONSUMATA, 0) = 0");
    else
        return 0;
    Database &db = m_dm.database();
    QList<int> righe;
    QSqlQuery q = db.exec(QStringLiteral("SELECT RIGA FROM TempVenditad WHERE PROGRESSIVO = :P AND "
                                         "FRAZIONAMENTO = 0 AND COALESCE(QTAORDINATA, 0) > 0 AND "
                                         "%1 ORDER BY RIGA")
                              .arg(nonPresa),
        {{QStringLiteral("P"), progressivo}});
    while (q.next())
        righe << q.value(QStringLiteral("RIGA")).toInt();
    if (righe.isEmpty())
        return 0;
    const int cassa = testata.value(QStringLiteral("CASSA")).toInt();
    const int nuovo = m_numeri.GetNuovoProgressivoCassa(0, cassa, true);
    if (nuovo < 0)
        throwRefused(QStringLiteral("ATTENZIONE!!! Gli archivi sono temporaneamente occupati"));
    QVariantMap h;
    for (const char *c : {"NTAVOLO", "CASSA", "LISTINO", "OPERATORE", "MAGGIORAZIONEPERC"})
        h.insert(QLatin1String(c), testata.value(QLatin1String(c)));
    h.insert({{P, nuovo}, {F, 0}, {QStringLiteral("DATAINSERIMENTO"), SystemClock::now()},
        {QStringLiteral("TIPOCONTO"), QStringLiteral("NO")}});
    AuditStamp::addTo(h, db, QStringLiteral("TempVenditat"));
    RowWrite::insertRow(db, db.tableName(QStringLiteral("TempVenditat")),
        campiComuni(db, QStringLiteral("TempVenditat"), h));
    for (int i = 0; i < righe.size(); ++i)
        for (const char *tabella : {"TempVenditad", "W_Varianti", "W_Messaggi"})
            db.exec(QStringLiteral("UPDATE %1 SET PROGRESSIVO = :N, RIGA = :NUOVA WHERE "
                                   "PROGRESSIVO = :P AND FRAZIONAMENTO = 0 AND RIGA = :R")
                        .arg(QLatin1String(tabella)),
                {{QStringLiteral("N"), nuovo}, {QStringLiteral("NUOVA"), i + 1},
                    {QStringLiteral("P"), progressivo}, {QStringLiteral("R"), righe.at(i)}});
    return nuovo;
}

int TChiusuraVendita::copiaParte(Copia &c, const QVariantMap &testata, bool conversione)
{
    Database &src = m_dm.database();
    const int progressivo = testata.value(P).toInt();
    const int parte = testata.value(F).toInt();
    QVariantMap sorgente = testata;
    sorgente.insert(F, c.k);
    if (conversione) {
        const int numero = m_numeri.GetNuovoProgressivoCassa(
            0, testata.value(QStringLiteral("CASSA")).toInt(), false);
        if (numero == -1)
            throw ENumeroNonStampate(QStringLiteral(
                "ATTENZIONE!!! USCIRE DALLA COMANDA.\n\rL'acquisizione dati dalle penne ottiche "
                "ha interferito con il programma nell'assegnazione del numero di operazioni non "
                "stampate.\n\rRipetere la presente operazione che verra' annullata\n\rSe il "
                "problema sussiste contattare l'assistenza"));
        sorgente.insert(TipoDoc, QStringLiteral("RI"));
        sorgente.insert(QStringLiteral("NR_OPNONSTAMPATE"), numero);
    }
    const QVariantMap h = campiComuni(c.db, QStringLiteral("Venditat"), sorgente);
    Table t(&c.db, QStringLiteral("Venditat"));
    TDmVendita::FiltraChiave(t, {P, F}, {progressivo, c.k});
    t.open();
    t.append();
    for (auto it = h.cbegin(); it != h.cend(); ++it)
        t.setValue(it.key(), it.value());
    const QString menu = testata.value(QStringLiteral("MENU")).toString().trimmed();
    QList<QVariantMap> righeMenu;
    if (!menu.isEmpty())
        righeMenu = chiudiMenu(t, menu, progressivo, c.k);
    StampAudit(t);
    t.post();
    if (&c.db == &src)
        addebitaBadge(testata);

    const QVariantMap chiave = {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), parte}};
    QList<QVariantMap> lines;
    if (!menu.isEmpty()) {
        // A set-menu sale closes with the menu's articles, not with the order's lines.
        for (QVariantMap &l : righeMenu) {
            AuditStamp::addTo(l, c.db, QStringLiteral("Venditad"));
            lines << campiComuni(c.db, QStringLiteral("Venditad"), l);
        }
    }
    QList<QVariantMap> varianti = righe(src,
        QStringLiteral("SELECT * FROM W_Varianti WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F "
                       "ORDER BY RIGA, ID_VARIANTE"),
        chiave);
    if (menu.isEmpty()) {
        lines = righe(src,
            QStringLiteral("SELECT * FROM TempVenditad WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = "
                           ":F ORDER BY RIGA"),
            chiave);
        // The order shows a line's unit price with its variants; a closed sale keeps them
        // apart, as every program of the venue writes it: the line's own price, and each
        // variant's on its row.
        QHash<int, double> prezzoVarianti;
        for (const QVariantMap &v : varianti)
            prezzoVarianti[v.value(QStringLiteral("RIGA")).toInt()]
                += v.value(QStringLiteral("PREZZO")).toDouble();
        for (QVariantMap &l : lines) {
            l.insert(F, c.k);
            const double conVarianti = l.value(QStringLiteral("PREZZOUNITARIO")).toDouble();
            const double varianti = prezzoVarianti.value(l.value(QStringLiteral("RIGA")).toInt());
            if (varianti != 0)
                l.insert(QStringLiteral("PREZZOUNITARIO"),
                    std::round((conVarianti - varianti) * 100.0) / 100.0);
            l = campiComuni(c.db, QStringLiteral("Venditad"), l);
        }
    }
    RowWrite::insertRows(c.db, c.db.tableName(QStringLiteral("Venditad")), lines);
    for (QVariantMap &v : varianti) {
        v.insert(F, c.k);
        v = campiComuni(c.db, QStringLiteral("M_Varianti"), v);
    }
    RowWrite::insertRows(c.db, c.db.tableName(QStringLiteral("M_Varianti")), varianti);
    return c.k;
}

// A set-menu sale: the header takes the menu's price (the sum of its articles' price times
// quantity) with the payments worked out again on it, the menu is marked sold, and the
// menu's articles are the lines to write (RIGA 1 to n).
QList<QVariantMap> TChiusuraVendita::chiudiMenu(
    Dataset &t, const QString &menu, int progressivo, int k)
{
    Database &db = m_dm.database();
    QList<QVariantMap> out;
    double prezzo = 0;
    QSqlQuery q = db.exec(QStringLiteral("SELECT APF, QN, PREZZO FROM MenuD WHERE IDMENU = :M "
                                         "ORDER BY APF"),
        {{QStringLiteral("M"), menu}});
    while (q.next()) {
        const double p = q.value(QStringLiteral("PREZZO")).toDouble();
        const double qn = q.value(QStringLiteral("QN")).toDouble();
        prezzo += p * qn;
        out << QVariantMap {{P, progressivo}, {F, k}, {QStringLiteral("RIGA"), int(out.size()) + 1},
            {QStringLiteral("ARTICOLO"), q.value(QStringLiteral("APF")).toInt()},
            {QStringLiteral("PREZZOUNITARIO"), p}, {QStringLiteral("QTAORDINATA"), qn}};
    }
    t.setValue(QStringLiteral("IMPORTO"), prezzo);
    t.setValue(QStringLiteral("IMPORTONETTO"), prezzo);
    const double sub = VenditaTotali::CalcolaSubTotale(t, prezzo);
    t.setValue(QStringLiteral("SUBTOTALE"), sub);
    t.setValue(QStringLiteral("IMPCONTANTI"), sub > 0 ? sub : 0.0);
    double pagato = 0;
    for (const char *campo :
        {"IMPBADGE", "IMPTICKET", "IMPCARTACREDITO", "IMPBUONO", "IMPCONTANTI"})
        pagato += t.value(QLatin1String(campo)).toDouble();
    t.setValue(QStringLiteral("RESTO"), ZeroIfTiny(pagato - prezzo));
    db.exec(QStringLiteral("UPDATE MenuT SET FLAGU = '0' WHERE ID = :M AND (FLAGU IS NULL OR "
                           "FLAGU <> '0')"),
        {{QStringLiteral("M"), menu}});
    return out;
}

TChiusuraVendita::Risultato TChiusuraVendita::RistampaDocumento(int progressivo, int frazionamento)
{
    Risultato r;
    Database &db = m_dm.database();
    QSqlQuery q = db.exec(QStringLiteral("SELECT TIPODOCUMENTO, NUMERORICEVUTA, NUMEROFATTURA FROM "
                                         "Venditat WHERE PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}});
    if (!q.next())
        return r;
    r.registrata = true;
    r.ultimaParte = frazionamento;
    r.tipo = q.value(TipoDoc).toString();
    r.numero = q.value(r.tipo == QLatin1String("FA") ? QStringLiteral("NUMEROFATTURA")
                                                     : QStringLiteral("NUMERORICEVUTA"))
                   .toInt();
    {
        // The document keeps its number and date; it only counts as printed.
        Transaction tx(db);
        RowWrite::updateRow(db, db.tableName(QStringLiteral("Venditat")),
            {{QStringLiteral("DOCUMENTOSTAMPATO"), QStringLiteral("S")}},
            {{P, progressivo}, {F, frazionamento}});
        tx.commit();
    }
    db.flushTable(QStringLiteral("Venditat"));
    stampa(progressivo, frazionamento, false, r);
    return r;
}

// The badge's customer pays from its prepaid credit unless it is the venue's affiliated
// kind; its last swipe is dated today when it may swipe once a day.
void TChiusuraVendita::addebitaBadge(const QVariantMap &testata)
{
    const int badge = testata.value(QStringLiteral("NUMEROBADGE")).toInt();
    if (badge == 0)
        return;
    Database &db = m_dm.database();
    QSqlQuery c = db.exec(
        QStringLiteral("SELECT c.ID AS ID, c.FT_STRISCIATAGG AS FT, CASE WHEN COALESCE(c.RAPPORTO, "
                       "'') = COALESCE((SELECT RAPPCONVENZIONATO FROM Cliente WHERE ID = 1), '') "
                       "THEN 1 ELSE 0 END AS AFF FROM Badge b, Tab_cli c WHERE b.BADGE = :B AND "
                       "c.ID = b.CLIENTE"),
        {{QStringLiteral("B"), badge}});
    if (!c.next())
        return;
    const int cliente = c.value(QStringLiteral("ID")).toInt();
    if (c.value(QStringLiteral("AFF")).toInt() == 0)
        db.exec(QStringLiteral(
                    "UPDATE Tab_cli SET LIQUIDITA = COALESCE(LIQUIDITA, 0) - :I WHERE ID = :C"),
            {{QStringLiteral("I"), testata.value(QStringLiteral("IMPBADGE")).toDouble()},
                {QStringLiteral("C"), cliente}});
    if (c.value(QStringLiteral("FT")).toString() == QLatin1String("S"))
        db.exec(QStringLiteral("UPDATE Badge SET DD_ULTIMASTRISCIATA = :D WHERE BADGE = :B"),
            {{QStringLiteral("D"), SystemClock::today()}, {QStringLiteral("B"), badge}});
}

void TChiusuraVendita::emettiDocumento(const QString &tabella, int progressivo, int frazionamento,
    const QString &tipo, bool numera, Risultato &r)
{
    Database &db = m_dm.database();
    QVariantMap valori = {{QStringLiteral("DOCUMENTOSTAMPATO"), QStringLiteral("S")}};
    r.tipo = tipo;
    if (numera) {
        if (m_documenti && (tipo == QLatin1String("RI") || tipo == QLatin1String("FA"))) {
            r.numero = m_documenti->NextDocumentNumber(tipo);
            valori.insert(tipo == QLatin1String("RI") ? QStringLiteral("NUMERORICEVUTA")
                                                      : QStringLiteral("NUMEROFATTURA"),
                r.numero);
        }
        valori.insert(QStringLiteral("DATAEMISSIONEDOC"), SystemClock::now());
    }
    RowWrite::updateRow(db, db.tableName(tabella), valori, {{P, progressivo}, {F, frazionamento}});
}

void TChiusuraVendita::stampa(int progressivo, int frazionamento, bool aperta, Risultato &r)
{
    if (!m_documenti || !m_porta || !m_timer)
        return;
    Database &db = m_dm.database();
    try {
        SaleDocumentInput in;
        std::unique_ptr<Table> testata, righeDoc;
        desk::DeskDocumentSwitches sw;
        sw.variantsApart = !aperta;
        sw.openOrder = aperta;
        if (aperta) {
            testata = std::make_unique<Table>(&db, QStringLiteral("TempVenditat"));
            righeDoc = std::make_unique<Table>(&db, QStringLiteral("TempVenditad"));
            TDmVendita::FiltraChiave(*testata, {P, F}, {progressivo, frazionamento});
            TDmVendita::FiltraChiave(*righeDoc, {P, F}, {progressivo, frazionamento});
            testata->open();
            righeDoc->open();
            in.sale = testata.get();
            in.lines = righeDoc.get();
        } else {
            TDmStampaVendita &m = m_documenti->module();
            m.OpenSaleForPrint(progressivo);
            if (!m.qryVenditat().locate(
                    QStringLiteral("PROGRESSIVO;FRAZIONAMENTO"), {progressivo, frazionamento}))
                throw DbError(QStringLiteral("Vendita %1/%2 non trovata")
                                  .arg(progressivo)
                                  .arg(frazionamento));
            in.sale = &m.qryVenditat();
            in.lines = &m.tblVenditad();
        }
        if (in.lines->isEmpty())
            return;
        if (stampaAvviata)
            stampaAvviata(in.sale->value(QStringLiteral("IMPORTONETTO")).toDouble(),
                in.sale->value(QStringLiteral("IMPCONTANTI")).toDouble());
        m_documenti->PrintSaleDocument(in, sw, *m_porta, *m_timer);
        r.stampato = true;
    } catch (const std::exception &e) {
        r.erroreStampa = QString::fromUtf8(e.what());
    }
}
