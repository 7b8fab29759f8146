#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

// The rows of one fiscal receipt, grouped by receipt section. Rows read back ordered
// by section and, inside a section, in the order they were added. The receipt
// builder appends rows with SetItem and the job writer reads one section at a time:
//   if (SetFiltroSezione(s)) while (!Eof()) { FieldByName("DD_CAMPO0"); Next(); }
//   ClearFiltroSezione();
class TDmScontrino : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxCampi = 5;
    static constexpr int LunghezzaCampo = 100;

    explicit TDmScontrino(QObject *parent = nullptr);

    // Discards every row and starts the numbering again.
    void ResetScontrino();

    // Appends one row of the section; valori must be a list (QVariantList or
    // QStringList) of at most five values, stored as text in DD_CAMPO0.. in order.
    // Texts longer than 100 characters are cut, as a 100-character field keeps them.
    void SetItem(int sezione, const QVariant &valori);

    // Shows only the rows of one section and goes to the first; true when it has rows.
    bool SetFiltroSezione(int sezione);
    void ClearFiltroSezione();

    void First();
    void Next();
    bool Eof() const;
    int RecordCount() const;

    // NR_SEZIONE, NR_PROGRESSIVO or DD_CAMPO0..DD_CAMPO4 of the current row; a field
    // never set reads as empty text.
    QString FieldByName(const QString &campo) const;

private:
    struct Riga {
        int sezione = 0;
        int progressivo = 0;
        QString campi[MaxCampi];
        int numeroCampi = 0;
    };
    std::vector<int> visibili() const;

    std::vector<Riga> m_righe; // kept in index order: section, then insertion order
    int m_prossimo = 1;
    bool m_filtrato = false;
    int m_filtroSezione = 0;
    int m_corrente = 0; // position among the visible rows
};
