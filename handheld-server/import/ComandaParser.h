#pragma once

#include "RigaTransazione.h"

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
    Transazioni &CdsTransazioni() { return m_transazioni; }

    // Appends the lines of the text. Throws std::runtime_error when a quantity
    // or the second table of "x;y" is not a number; the lines read before it
    // stay, the failed one is not added.
    void ParseComanda(const QString &testo);
    // Merges, in place, the lines with the same article, variants and messages
    // within the same course.
    void RaggruppaTransazioni();
    // The text up to its first article followed by the grouped lines; empty
    // when the text has no article.
    QString ComponiComandaNormalizzata(const QString &testo);

private:
    struct RigaLetta;
    bool StesseVariantiMessaggi(
        const RigaTransazione &riga, const RigaTransazione &gruppo, int &livello) const;
    void aggiungiRiga(const RigaLetta &letta);
    void aggiungiLegame(
        const QString &tavolo, const QString &tavoloUnito, const QString &cameriere);
    void aggiungiVariante(RigaLetta &letta, QStringView token);

    ComandaAnagrafiche &m_anagrafiche;
    Transazioni m_transazioni;
    // The work list of the grouping, kept to reuse its storage.
    Transazioni m_raggruppamento;
    QList<int> m_livelli;
};
