#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class MemTable;

// The receipt header lines of the fiscal printer as the operator edits them: the memory
// table cdsCrfIntesta (NR_ORD, DD_RIGA, NR_FONT_STYLE, NR_FONT_SIZE), ordered by NR_ORD.
// Its rows are made only by FillCrfIntesta: an insert by the operator is dropped, and so
// is any delete. Stored form of one line (a [CRF Intestazione] entry):
// "row=text|style|size|1".
class TDmElami : public QObject {
    Q_OBJECT
public:
    explicit TDmElami(QObject *parent = nullptr);
    ~TDmElami() override;

    MemTable &cdsCrfIntesta() { return *m_table; }

    // The first rows entries of the list ("n=text|style|size|1", by position) into the
    // table, which gets exactly rows rows of width characters; the entries past rows are
    // dropped from the list. Zero rows or width raise.
    void FillCrfIntesta(QStringList &header, int rows, int width);
    // The rows, in NR_ORD order, as stored entries; an edit in progress is posted first.
    void GetCrfIntesta(QStringList &target);

    // Print attribute of a line: style + 4 x size.
    static int Attribute(int style, int size) { return style + 4 * size; }

private:
    std::unique_ptr<MemTable> m_table;
    bool m_filling = false;
};
