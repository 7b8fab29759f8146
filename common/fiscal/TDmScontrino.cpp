/*
 * Holds receipt rows in a sorted vector and offers them through a dataset-like cursor. SetItem
 * files a row under its section, and visibili works out which rows the current filter lets
 * through. The cursor m_corrente counts positions in that filtered view, not in m_righe, so
 * changing the filter moves it back to the first row.
 */
#include "TDmScontrino.h"

#include "OperationError.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

TDmScontrino::TDmScontrino(QObject *parent)
    : QObject(parent)
{
    ResetScontrino();
}

void TDmScontrino::ResetScontrino()
{
    m_righe.clear();
    m_prossimo = 1;
    m_filtrato = false;
    m_filtroSezione = 0;
    m_corrente = 0;
}

void TDmScontrino::SetItem(int sezione, const QVariant &valori)
{
    if (valori.typeId() != QMetaType::QVariantList && valori.typeId() != QMetaType::QStringList)
        throw OperationError(QStringLiteral("Values non è un array in TDmElami.SetItem()"));
    // The checks come before a progressive number is taken, so a refused row leaves no gap in the
    // numbering.
    const QVariantList lista = valori.toList();
    if (lista.size() > MaxCampi) {
        throw OperationError(
            QStringLiteral("TDmScontrino.SetItem: campo DD_CAMPO%1 non trovato").arg(MaxCampi));
    }
    Riga riga;
    riga.sezione = sezione;
    riga.progressivo = m_prossimo++;
    riga.numeroCampi = int(lista.size());
    for (int i = 0; i < lista.size(); ++i)
        riga.campi[i] = lista.at(i).toString().left(LunghezzaCampo);
    // Inserting after the last row of the same section keeps the order of arrival: with sections
    // 1, 1, 3 a new row of section 1 goes to index 2, before the 3. The search relies on m_righe
    // being sorted by section.
    const auto dopo = std::upper_bound(m_righe.begin(), m_righe.end(), sezione,
        [](int s, const Riga &r) { return s < r.sezione; });
    m_righe.insert(dopo, riga);
}

// Indices into m_righe, rebuilt at each call, so they cannot go stale after an insert. Without a
// filter they cover the whole vector.
std::vector<int> TDmScontrino::visibili() const
{
    std::vector<int> indici;
    for (int i = 0; i < int(m_righe.size()); ++i) {
        if (!m_filtrato || m_righe[i].sezione == m_filtroSezione)
            indici.push_back(i);
    }
    return indici;
}

bool TDmScontrino::SetFiltroSezione(int sezione)
{
    // A separate flag marks the filter as on, so section 0 can be filtered like another number.
    m_filtrato = true;
    m_filtroSezione = sezione;
    First();
    return !Eof();
}

void TDmScontrino::ClearFiltroSezione()
{
    m_filtrato = false;
    m_filtroSezione = 0;
    First();
}

void TDmScontrino::First()
{
    m_corrente = 0;
}

void TDmScontrino::Next()
{
    if (!Eof())
        ++m_corrente;
}

bool TDmScontrino::Eof() const
{
    return m_corrente >= RecordCount();
}

int TDmScontrino::RecordCount() const
{
    return int(visibili().size());
}

QString TDmScontrino::FieldByName(const QString &campo) const
{
    // Raises when the cursor is past the end, as on an empty section, so test Eof first.
    const std::vector<int> indici = visibili();
    if (m_corrente >= int(indici.size()))
        throw OperationError(QStringLiteral("TDmScontrino.FieldByName: nessuna riga corrente"));
    const Riga &riga = m_righe[indici[m_corrente]];
    const QString nome = campo.toUpper();
    if (nome == QLatin1String("NR_SEZIONE"))
        return QString::number(riga.sezione);
    if (nome == QLatin1String("NR_PROGRESSIVO"))
        return QString::number(riga.progressivo);
    // Field names are compared in upper case; with five fields, DD_CAMPO4 is the last one found
    // and DD_CAMPO5 ends in the error below.
    for (int i = 0; i < MaxCampi; ++i) {
        if (nome == QStringLiteral("DD_CAMPO%1").arg(i))
            return riga.campi[i];
    }
    throw OperationError(
        QStringLiteral("TDmScontrino.FieldByName: campo %1 non trovato").arg(campo));
}
