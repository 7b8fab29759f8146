#pragma once

#include <QString>

// Texts of the fiscal printer's XML vocabulary: direct commands, their parameters,
// the printer-information queries, display names and the escaping of user text.
namespace ElamiXml {

// Escaped, single-quoted form of a user text for the job; empty stays empty.
QString TestoXml(const QString &testo);
// XML entities for the five special characters, nothing else changed.
QString EscapeEntita(const QString &testo);

QString GetNomeComando(int comando, const QString &parametro = {});
QString GetXmlComando(int comando, const QString &parametro = {});
// The parameter of commands 2, 3 and 14; the values are entity-escaped so that a text
// cannot change the command.
QString GetParametriComandoDiretto(
    int comando, const QString &p1, const QString &p2 = {}, const QString &p3 = {});
QString GetXmlReset(int comando, const QString &parametro);
QString GetComandoInfo(int item, bool conDriver);

QString GetNomeAttributo(int attributo);
QString GetNomeDimensione(int dimensione);
QString GetNomePagamento(int tipo);

} // namespace ElamiXml
