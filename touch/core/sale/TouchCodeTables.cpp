/*
 * Translates between the numeric kinds the sale uses and their stored codes, names and short
 * labels, through constant tables whose position is the kind. Lookups fall back to entry 0 or an
 * empty text instead of failing, so callers need no range check of their own.
 */
#include "TouchCodeTables.h"

#include <array>

namespace {
struct ElementKind {
    int code;
    const char16_t *name;
    // Null-terminated UTF-16, as QString::fromUtf16 without a length reads up to the terminator.
    const char16_t *sigla;
};

constexpr std::array<ElementKind, 5> kElements {{
    {0, u"Nessuna", u"Elemento"},
    {1, u"Articolo", u"Art."},
    {2, u"Variante", u"Var."},
    {3, u"Messaggio", u"Msg."},
    {4, u"Menù", u"Menù"},
}};

// The position is the kind, so a new code goes at the end; inserting one shifts the kinds after
// it.
constexpr std::array<const char *, 5> kBanchetti {"", "PA", "BR", "BE", "BH"};
constexpr std::array<const char *, 3> kConti {"", "NO", "AS"};

const ElementKind &element(int kind)
{
    // The range is tested before the cast, since a negative kind cast to size_t would become a
    // huge index.
    return kind >= 0 && kind < int(kElements.size()) ? kElements[size_t(kind)] : kElements[0];
}

template<size_t N> int indexOf(const std::array<const char *, N> &table, const QString &text)
{
    // Starts at 1 because entry 0 stands for "none": "BR" gives 2, "br" or an unknown code gives
    // 0.
    for (size_t i = 1; i < N; ++i) {
        if (text == QLatin1String(table[i]))
            return int(i);
    }
    return 0;
}
} // namespace

int GetElementoTipoCodice(int kind)
{
    return element(kind).code;
}

int GetElementoTipoIndice(int code)
{
    // Searches by code, not position, so the two may differ; today they are equal.
    for (size_t i = 0; i < kElements.size(); ++i) {
        if (kElements[i].code == code)
            return int(i);
    }
    return 0;
}

QString GetElementoTipoNome(int kind)
{
    return QString::fromUtf16(element(kind).name);
}

QString GetElementoTipoSigla(int kind)
{
    return QString::fromUtf16(element(kind).sigla);
}

QString GetElementoCodiceSigla(int code)
{
    // Code 2 gives index 2 and "Var."; an unknown code 9 gives index 0 and "Elemento".
    return GetElementoTipoSigla(GetElementoTipoIndice(code));
}

QString GetTipoBanchettoCodice(int kind)
{
    return kind >= 0 && kind < int(kBanchetti.size()) ? QLatin1String(kBanchetti[size_t(kind)])
                                                      : QString();
}

int GetTipoBanchettoIndice(const QString &code)
{
    return indexOf(kBanchetti, code);
}

QString GetTipoContoCodice(int kind)
{
    return kind >= 0 && kind < int(kConti.size()) ? QLatin1String(kConti[size_t(kind)]) : QString();
}

int GetTipoContoIndice(const QString &code)
{
    return indexOf(kConti, code);
}

TableState TableStateFromFilterTag(int tag)
{
    switch (tag) {
    case 1:
        return TableState::Libero;
    case 2:
        return TableState::Comanda;
    case 3:
        return TableState::Fine;
    case 4:
        return TableState::Riservato;
    case 5:
        return TableState::ComandaFine;
    default:
        return TableState::Tutti;
    }
}
