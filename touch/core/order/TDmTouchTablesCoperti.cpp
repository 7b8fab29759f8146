// Set menus on the covers of a table, and the row helpers of the table hint.
#include "Database.h"
#include "EditScope.h"
#include "SystemClock.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "TDmTouchTablesPrivate.h"
#include "Table.h"
#include "TouchOrderUi.h"

#include <QSqlQuery>
#include <cmath>

using namespace TouchOrder;

namespace {
const int kArticolo = 1;

// One course of StruMenu.
struct Portata {
    QString classe;
    bool obbligatoria = false;
    int porzioni = 0;
    int articoloDefault = 0;
};

// Halves to even, as the rounding of the counts.
int arrotonda(double v)
{
    return int(std::nearbyint(v));
}
} // namespace

void TDmTouchTables::SetRangeRighe(Dataset &table, int progressivo, int riga, const QString &campo)
{
    QVariantList da {progressivo, 0, riga > 0 ? riga : 1};
    QVariantList a {progressivo, 0, riga > 0 ? riga : 9999};
    if (!campo.isEmpty()) {
        da << 1;
        a << 9999;
    }
    table.setRange(da, a);
}

QString TDmTouchTables::PadRight(const QString &text, int width)
{
    return text.size() >= width ? text : text.leftJustified(width, QLatin1Char(' '));
}

int TDmTouchTables::GetQtaClasse(const QString &classe)
{
    double totale = 0;
    for (const Line &l :
        selectLines(QStringLiteral("FT_CATEGORIA = :C"), {{QStringLiteral("C"), kArticolo}}, {})) {
        if (m_lookup.GetClasseMerceologica(l.id.trimmed()) == classe)
            totale += l.qta;
    }
    return arrotonda(totale);
}

void TDmTouchTables::GeneraMenuCoperti(int &course, bool &loaded, int tavolo, const QString &menu)
{
    int coperti = 0;
    int menus = 0;
    try {
        coperti
            = arrotonda(GetQtaArticoloTot(QString::number(GetArticoloCoperto(tavolo)), kArticolo));
        menus = arrotonda(GetQtaArticoloTot(menu, kArticolo));
    } catch (const std::exception &e) {
        m_ui.ShowMessage(TouchMessageKind::Avvertimento,
            QStringLiteral("errore! in individuazione nr coperti e pasti da inserire")
                + QStringLiteral("\n\rDettaglio: ") + QString::fromUtf8(e.what()));
        coperti = menus = 0;
    }
    if (coperti <= 0) {
        m_ui.ShowMessage(TouchMessageKind::Avvertimento,
            QStringLiteral("Impossibile caricare menù per il mancato inserimento dei coperti"));
        return;
    }
    // The mandatory courses: the largest count and the running least, where a least of 0
    // gives way to the next course's count.
    int massimo = 0;
    int minimo = 0;
    QSqlQuery q = m_dbs.cuvo->exec(
        QStringLiteral("SELECT CT_CMER FROM StruMenu WHERE FL_OBBL = 'S' ORDER BY ID"));
    while (q.next()) {
        const int c = GetQtaClasse(q.value(QStringLiteral("CT_CMER")).toString().trimmed());
        massimo = std::max(massimo, c);
        minimo = minimo == 0 ? c : std::min(minimo, c);
    }
    const int n = minimo + massimo - coperti - menus;
    if (n < 0)
        return;
    if (m_ui.ShowMessage(TouchMessageKind::Conferma,
            QStringLiteral("Verranno caricati ") + QString::number(n) + QStringLiteral(" menù sui ")
                + QString::number(coperti) + QStringLiteral(" coperti presenti.")
                + QStringLiteral("\r\n") + QStringLiteral("Proseguire?"))
        != mrOk)
        return;
    GeneraMenu(course, n, menu);
    loaded = true;
    refreshComanda();
}

void TDmTouchTables::GeneraMenu(int &course, int n, const QString &menu)
{
    QList<Portata> portate;
    QSqlQuery q = m_dbs.cuvo->exec(
        QStringLiteral("SELECT CT_CMER, FL_OBBL, NR_QTA, CT_ART_DEF FROM StruMenu ORDER BY ID"));
    while (q.next())
        portate.append({q.value(QStringLiteral("CT_CMER")).toString().trimmed(),
            q.value(QStringLiteral("FL_OBBL")).toString() == QLatin1String("S"),
            q.value(QStringLiteral("NR_QTA")).toInt(),
            q.value(QStringLiteral("CT_ART_DEF")).toInt()});
    // The whole generation or nothing of it.
    // A failure is told there; the order stays as it was.
    (void)guarded(QStringLiteral("GeneraMenu"), [&] {
        if (n > 0)
            AggiungiElemento(
                {.code = menu,
                    .kind = kArticolo,
                    .quantity = double(n),
                    .price = m_lookup.GetPrezzoElemento(kArticolo, menu, 1, false, false),
                    .vat = m_lookup.GetIvaElemento(kArticolo, menu),
                    .factor = m_lookup.GetFattoreMoltVariante(kArticolo, menu),
                    .points = m_lookup.GetPuntiArticolo(menu),
                    .orderTime = SystemClock::now()},
                course);
        for (const Portata &p : std::as_const(portate))
            CompletaPortataMenu(course, menu, p.classe, n, p.porzioni);
    });
    refreshComanda();
}

void TDmTouchTables::CompletaPortataMenu(
    int &course, const QString &menu, const QString &classe, int n, int porzioni)
{
    int articoloDefault = 0;
    {
        QSqlQuery q = m_dbs.cuvo->exec(
            QStringLiteral("SELECT CT_ART_DEF FROM StruMenu WHERE CT_CMER = :C ORDER BY ID"),
            {{QStringLiteral("C"), classe}});
        if (q.next())
            articoloDefault = q.value(QStringLiteral("CT_ART_DEF")).toInt();
    }
    double resto = double(n) * porzioni;

    // The order's article rows up to the first row of the menu article itself; rows added
    // here come after it.
    std::vector<Line> righe;
    for (const Line &l :
        selectLines(QStringLiteral("FT_CATEGORIA = :C"), {{QStringLiteral("C"), kArticolo}}, {})) {
        if (l.id.trimmed() == menu.trimmed())
            break;
        if (m_lookup.GetClasseMerceologica(l.id.trimmed()) == classe)
            righe.push_back(l);
    }

    // A failure is told there; the order stays as it was.
    (void)guarded(QStringLiteral("CompletaPortataMenu"), [&] {
        for (const Line &riga : righe)
            portataInMenu(riga, resto, articoloDefault, course);
    });
}

// One row of the course: into the menus for what the portions still need (split when
// it has more), or become the course's default article once they have them all.
void TDmTouchTables::portataInMenu(
    const Line &riga, double &resto, int articoloDefault, int &course)
{
    Table &t = *m_comanda;
    t.refresh();
    relocate(riga.padre, riga.numero);
    if (t.value(QStringLiteral("NR_PROGRESSIVO")).toInt() != riga.numero)
        return;
    const double qta = t.value(QStringLiteral("QTA_ORDINATA")).toDouble();
    if (resto <= 0) {
        // The menus have their portions: the course becomes its default article.
        if (articoloDefault > 0) {
            EditScope scope(t);
            t.edit();
            diventaArticoloDefault(articoloDefault);
            t.post();
        }
        return;
    }
    const double porzione = qta > resto ? resto : qta;
    const bool tutta = qta <= resto;
    const double iva = t.value(QStringLiteral("PC_IVA")).toDouble();
    const double fattore = t.value(QStringLiteral("NR_FATT_MOLT")).toDouble();
    const int punti = int(t.value(QStringLiteral("PUNTI")).toDouble());
    const QDateTime ora = t.value(QStringLiteral("DT_ORDINAZIONE")).toDateTime();
    const int cameriere = t.value(QStringLiteral("CT_CAMERIERE")).toInt();
    const QString esportato = t.value(QStringLiteral("FL_RECORDESPORTATO")).toString();
    if (!tutta) {
        EditScope scope(t);
        t.edit();
        t.setValue(QStringLiteral("QTA_ORDINATA"), qta - resto);
        if (articoloDefault > 0)
            diventaArticoloDefault(articoloDefault);
        t.post();
        resto = 0;
    } else {
        resto -= qta;
    }
    // The component of the menus: the row's own element at price 0.
    AggiungiElemento({.code = riga.id,
                         .exported = esportato,
                         .description = riga.descrizione,
                         .kind = kArticolo,
                         .quantity = porzione,
                         .vat = iva,
                         .factor = fattore,
                         .points = punti,
                         .orderTime = ora,
                         .waiter = cameriere},
        course);
    if (tutta)
        togliRigaInMenu(riga, course);
}

// The edited row becomes the course's default article at its own price.
void TDmTouchTables::diventaArticoloDefault(int articoloDefault)
{
    Table &t = *m_comanda;
    const QString codiceDefault = QString::number(articoloDefault);
    t.setValue(QStringLiteral("ID_ELEMENTO"), codiceDefault);
    t.setValue(QStringLiteral("FT_CATEGORIA"), kArticolo);
    t.setValue(QStringLiteral("DD_DESCRIZIONE_ELEMENTO"),
        m_lookup.GetDescrizioneElemento(kArticolo, codiceDefault));
    t.setValue(QStringLiteral("IM_PREZZO_UNITARIO"),
        m_lookup.GetPrezzoElemento(kArticolo, codiceDefault, 1, false, false));
}

// A row gone whole into the menus goes with its children.
void TDmTouchTables::togliRigaInMenu(const Line &riga, int &course)
{
    Table &t = *m_comanda;
    t.refresh();
    int nuovoCourse = course;
    for (const Line &v : selectLines(
             QStringLiteral("NR_PROGR_PADRE = :P"), {{QStringLiteral("P"), riga.numero}}, {})) {
        if (isCambioPortata(v.id, v.categoria))
            --nuovoCourse;
        relocate(v.padre, v.numero);
        t.deleteRecord();
    }
    if (nuovoCourse < course) {
        ControlsOff off(t);
        SpostaLivelli(riga.padre, false);
        course = nuovoCourse;
    }
}
