#pragma once

#include "TransazioniTable.h"

#include <QString>

class ComandaAnagrafiche;

// The order text of a handheld: tokens each followed by "|" - order identifier,
// waiter, table ("T12", or "T3;8": the order on table 8 and a link line on T3),
// then A<article>[+<quantity>], V<variant>, M<message> and I (course change).
//
// ParseComanda turns the text into order lines (CdsTransazioni), one per
// article with its variants and messages; RaggruppaTransazioni merges equal
// lines within a course; ComponiComandaNormalizzata rebuilds the order text
// from the grouped lines, for the sector printing and the handheld's reply.
class ComandaParser {
public:
    explicit ComandaParser(ComandaAnagrafiche &anagrafiche);

    // The order lines; the caller empties them before a new order.
    TransazioniTable &CdsTransazioni() { return m_transazioni; }

    // Appends the lines of the text. Throws std::runtime_error when a quantity
    // or the second table of "x;y" is not a number.
    void ParseComanda(const QString &testo);
    // Merges, in place, the lines with the same article, variants and messages
    // within the same course.
    void RaggruppaTransazioni();
    // The text up to its first article followed by the grouped lines; empty
    // when the text has no article.
    QString ComponiComandaNormalizzata(const QString &testo);

private:
    bool StesseVariantiMessaggi(int &livello);
    void aggiungiRiga(const QStringList &slot);
    void copiaInRaggruppamento(int livello);

    ComandaAnagrafiche &m_anagrafiche;
    TransazioniTable m_transazioni {TransazioniTable::Tipo::Transazioni};
    TransazioniTable m_raggruppamento {TransazioniTable::Tipo::Raggruppamento};
};
