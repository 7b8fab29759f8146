#pragma once

#include <QList>
#include <QString>

// The wizard's pages in order, with their titles, subtitles and enabled flags, and how
// Next and Back move over them: a disabled page is skipped.
class WizardPages {
public:
    enum Page {
        Benvenuto,
        Fiscale,
        TipoInterfaccia,
        ParametriVari,
        Plurex,
        Fiskora,
        FiskoraTest,
        StampanteRFCP,
        RFModello,
        RFParametri,
        RFLayout,
        RFImpaginazione,
        RFAvanzati,
        CPModello,
        CPParametri,
        CPLayout,
        CPImpaginazione,
        CPAvanzati,
        Settori,
        GestioneSettori,
        AssociazioneStampanti,
        ConfigurazioneSettori,
        ParametriSettore,
        TagliandoRiepilogativo,
        Fine,
        NumeroPagine
    };

    WizardPages();

    QString title(int page) const { return m_pages.at(page).title; }
    QString subtitle(int page) const { return m_pages.at(page).subtitle; }
    bool enabled(int page) const { return m_pages.at(page).enabled; }
    void setEnabled(int page, bool on) { m_pages[page].enabled = on; }
    // The section index of a page of group 2 below page 2: 0 R/F, 1 CP; -1 elsewhere.
    static int tag(int page);
    // The sheet a page of group 2 shows (0 model to 4 advanced); -1 elsewhere.
    static int sheet(int page);

    // The next (previous) enabled page; the page itself at the end.
    int next(int page) const;
    int prior(int page) const;

    // The enabling rules of the radio groups.
    void FiscaleScelto(bool presente);
    void DriverScelto(int driver);
    void StampaRFCPScelta(int choice);
    void SettoriScelti(bool presenti);

private:
    struct Entry {
        QString title;
        QString subtitle;
        bool enabled = true;
    };
    QList<Entry> m_pages;
};
