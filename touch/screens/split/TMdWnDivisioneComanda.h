#pragma once

#include "ModalResult.h"
#include "TouchDialogFrame.h"

class Dataset;
class DatasetGrid;
class QLabel;
class TColor95Button;

// The two-grid row mover ("Divisione Comanda"): the rows of a source dataset on the
// left, those of a destination dataset on the right, moved whole, in part or all
// together. A descendant sets the two datasets (each with the fields
// DD_DESCRIZIONE_ELEMENTO, QTA_ORDINATA and IM_PREZZO_TOTALE shown by the grids) and may
// change how a row is copied and deleted.
class TMdWnDivisioneComanda : public TouchDialogFrame {
    Q_OBJECT
public:
    // Directions of a move: from the source to the destination and back.
    enum Direzione { Destra = 0, Sinistra = 1 };

    explicit TMdWnDivisioneComanda(QWidget *parent = nullptr);

    void SetSorgente(Dataset *dataset);
    void SetDestinazione(Dataset *dataset);

    DatasetGrid *GdComandaSorgente() const { return m_gdSorgente; }
    DatasetGrid *GdComandaDestinazione() const { return m_gdDestinazione; }
    QLabel *LbTotaleSorgente() const { return m_totSorgente; }
    QLabel *LbTotaleDestinazione() const { return m_totDestinazione; }
    TColor95Button *BtnMuoviDestra() const { return m_btnDestra; }
    TColor95Button *BtnMuoviSinistra() const { return m_btnSinistra; }
    TColor95Button *BtnSpostaTutto() const { return m_btnTutto; }
    TColor95Button *BtnMuoviInParte() const { return m_btnInParte; }
    // The navigator keys of a grid: first, prior, next, last.
    TColor95Button *Navigatore(Direzione griglia, int tasto) const;

    // Copies the current row of the direction's source into its target: every field the
    // target has by name but "RecId" and "ID"; QTAORDINATA gets `quantita` unless it is
    // -1 (the whole row). Nothing when a dataset is missing or the source is empty.
    virtual void CopiaRiga(Direzione direzione, double quantita);
    // Deletes the current row of the direction's source.
    virtual void EliminaRiga(Direzione direzione);

    // The buttons' operations.
    void MuoviRiga(Direzione direzione);
    void SpostaTutto();
    void MuoviRigaInParte();

    // The footers ("Prezzo" sums) after the datasets changed.
    void AggiornaTotali();

protected:
    // The quantity of a partial move; 1 with the value typed. Tests replace it.
    virtual ModalResult ChiediQuantita(double &quantita);
    // The error of a quantity beyond the row's.
    virtual void ErroreQuantita(const QString &testo);

    // The move quantity, -1 for the whole row.
    double m_quantita = -1;

private:
    Dataset *sorgente(Direzione d) const;
    Dataset *destinazione(Direzione d) const;
    QWidget *navigatore(Direzione griglia);

    Dataset *m_sorgente = nullptr;
    Dataset *m_destinazione = nullptr;
    DatasetGrid *m_gdSorgente = nullptr;
    DatasetGrid *m_gdDestinazione = nullptr;
    QLabel *m_totSorgente = nullptr;
    QLabel *m_totDestinazione = nullptr;
    TColor95Button *m_btnDestra = nullptr;
    TColor95Button *m_btnSinistra = nullptr;
    TColor95Button *m_btnTutto = nullptr;
    TColor95Button *m_btnInParte = nullptr;
    QList<TColor95Button *> m_navigatori[2];
};
