/*
 * Keeps the fiscal printer's settings from the sale INI, [Generale] and [Scontrino], and the
 * [PORTASERIALE] settings of the Plurex bridge program. LoadFiscale fills the first two and must
 * run before the rest is useful, since the bridge folder is derived from PathFile in [Scontrino].
 * After that, posting a record is what saves it: the post events write the INI and keep the COM
 * list in step with the printer's port. While m_loading is set, the after-post events do nothing,
 * so records read from a file are not written back.
 */
#include "TDmFiscale.h"

#include "ProgramFolder.h"
#include "SectionDataset.h"
#include "TComList.h"
#include "TDmFileIni.h"
#include "WizardPrompter.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QStringList GeneraleSections {QStringLiteral("Generale")};
const QStringList ScontrinoSections {QStringLiteral("Scontrino")};
const QString PlurexSection = QStringLiteral("PORTASERIALE");
const QString PlurexExe = QStringLiteral("Plurex.exe");

using K = SectionDataset::KeyKind;

} // namespace

TDmFiscale::TDmFiscale(
    TDmFileIni &fileIni, TComList &com, WizardPrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_fileIni(fileIni)
    , m_com(com)
    , m_prompter(prompter)
    , m_generale(std::make_unique<SectionDataset>())
    , m_scontrino(std::make_unique<SectionDataset>())
    , m_plurex(std::make_unique<SectionDataset>())
{
    m_generale->addKey(QStringLiteral("VisualizzaScontrino"), K::Integer);
    m_generale->addKey(QStringLiteral("btnAperturaCassetto"), K::String, 0, 1);
    m_generale->events().afterPost = [this](Dataset &) { afterPostGenerale(); };

    // This key has the same name as the one in m_generale, but FiscalePresente reads the
    // m_generale one.
    m_scontrino->addKey(QStringLiteral("VisualizzaScontrino"), K::Integer);
    m_scontrino->addKey(QStringLiteral("DriverCassa"), K::Integer);
    m_scontrino->addKey(QStringLiteral("PathFile"), K::String, 0, 255);
    m_scontrino->addKey(QStringLiteral("StampaNrTavolo"), K::Boolean);
    m_scontrino->addKey(QStringLiteral("StampaProgressivo"), K::Boolean);
    m_scontrino->addKey(QStringLiteral("Com"), K::Integer);
    m_scontrino->addKey(QStringLiteral("CPInCRF"), K::Boolean);
    m_scontrino->events().beforePost = [this](Dataset &) { beforePostScontrino(); };
    m_scontrino->events().afterPost = [this](Dataset &) { afterPostScontrino(); };

    m_plurex->addKey(QStringLiteral("COMM"), K::Integer);
    m_plurex->addKey(QStringLiteral("Ritardo"), K::Integer);
    m_plurex->events().afterPost = [this](Dataset &) { afterPostPlurex(); };
}

TDmFiscale::~TDmFiscale() = default;

void TDmFiscale::LoadFiscale()
{
    // The flag must be lowered on failure too; left raised, it would stop later posts from saving.
    m_loading = true;
    try {
        m_fileIni.LoadSaleIniSections(*m_scontrino, ScontrinoSections);
        m_fileIni.LoadSaleIniSections(*m_generale, GeneraleSections);
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_loading = false;
    // The check needs both records, so it waits until the two loads are done.
    CheckDriverCassa();
    if (FiscalePresente()) {
        try {
            // A port conflict is reported as a warning here, so the settings still load and the
            // user can choose another port.
            m_com.SetComUsata(PkFiscale, m_scontrino->value(QStringLiteral("Com")).toInt());
        } catch (const std::exception &e) {
            m_prompter.Avviso(
                QStringLiteral("Conflitto nella occupazione della porta COM. Dettaglio errore: ")
                + QString::fromUtf8(e.what()));
        }
    }
}

bool TDmFiscale::FiscalePresente()
{
    // Only the value 1 means a fiscal printer is present; 0, 2 or an unloaded record mean none.
    return m_generale->active() && !m_generale->isEmpty()
        && m_generale->fieldByName(QStringLiteral("VisualizzaScontrino")).asInteger() == 1;
}

int TDmFiscale::GetComFiscale()
{
    if (!FiscalePresente() || !m_scontrino->active() || m_scontrino->isEmpty())
        return 0;
    return m_scontrino->fieldByName(QStringLiteral("Com")).asInteger();
}

void TDmFiscale::CheckDriverCassa()
{
    if (!FiscalePresente() || !m_scontrino->active() || m_scontrino->isEmpty())
        return;
    const int driver = m_scontrino->fieldByName(QStringLiteral("DriverCassa")).asInteger();
    // Drivers 4, 5, 7 and 8 pass without a message; 3, 6 and 9, for instance, give the warning. It
    // does not stop the post or the save.
    if (driver < 4 || driver == 6 || driver > 8)
        m_prompter.Avviso(
            QStringLiteral("Attenzione. Contattare assistenza tecnica. [Scontrino] Driver cassa = ")
            + QString::number(driver));
}

void TDmFiscale::markFiscalPort()
{
    // The printer's earlier mark is dropped before the current port is set. GetComFiscale gives 0
    // when no fiscal printer is present.
    m_com.ClearComUsata(PkFiscale);
    m_com.SetComUsata(PkFiscale, GetComFiscale());
}

void TDmFiscale::afterPostGenerale()
{
    if (m_loading)
        return;
    CheckDriverCassa();
    m_fileIni.SaveIniTessaro(*m_generale, GeneraleSections);
    // The port is marked again because VisualizzaScontrino, in this record, decides whether Com
    // counts at all.
    markFiscalPort();
}

void TDmFiscale::beforePostScontrino()
{
    SectionDataset &s = *m_scontrino;
    // Defaults go to new records only, so a zero set while editing an existing one stays. There is
    // no m_loading test, so a record appended by loading gets them too: a missing Com becomes 1
    // and a missing DriverCassa 5, in memory until a later post saves them.
    if (s.state() == DatasetState::Insert) {
        if (s.fieldByName(QStringLiteral("Com")).asInteger() == 0)
            s.setValue(QStringLiteral("Com"), 1);
        if (s.fieldByName(QStringLiteral("DriverCassa")).asInteger() == 0)
            s.setValue(QStringLiteral("DriverCassa"), 5);
    }
    // The record being posted is the one whose port counts.
    const int port = FiscalePresente() ? s.fieldByName(QStringLiteral("Com")).asInteger() : 0;
    m_com.ClearComUsata(PkFiscale);
    m_com.SetComUsata(PkFiscale, port);
}

void TDmFiscale::afterPostScontrino()
{
    if (m_loading)
        return;
    CheckDriverCassa();
    m_fileIni.SaveIniTessaro(*m_scontrino, ScontrinoSections);
}

void TDmFiscale::afterPostPlurex()
{
    if (m_loading)
        return;
    const PlurexFolder p = GetPlurexFolder();
    // Without the bridge program there is no Davolo.ini to aim at, so the record stays in memory.
    if (p.found)
        m_fileIni.SaveIniPlurex(*m_plurex, p.folder, PlurexSection);
}

PlurexFolder TDmFiscale::GetPlurexFolder()
{
    PlurexFolder result;
    if (!m_scontrino->active() || m_scontrino->isEmpty())
        return result;
    QString path = m_scontrino->fieldByName(QStringLiteral("PathFile")).asString();
    if (path.isEmpty())
        return result;
    // PathFile must end in the nine letters SCONTRINI, with or without a separator, because the
    // cut goes by length and does not compare the name. "C:\Plurex\SCONTRINI\" loses its last
    // separator, then nine characters, leaving "C:\Plurex\".
    if (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // What is left after "SCONTRINI" is the bridge folder with its trailing separator.
    path.chop(9);
    result.folder = ProgramFolder::nativePath(path);
    // The folder is returned even when the program is not in it, so that the warnings can name it.
    result.found = !result.folder.isEmpty()
        && QFileInfo(ProgramFolder::findFile(result.folder, PlurexExe)).isFile();
    return result;
}

bool TDmFiscale::UsaPlurex()
{
    if (!m_scontrino->active() || m_scontrino->isEmpty())
        return false;
    const int driver = m_scontrino->fieldByName(QStringLiteral("DriverCassa")).asInteger();
    return driver == 5 || driver == 7;
}

void TDmFiscale::LoadPlurexPortaSeriale()
{
    // When the folder is not found, m_plurex keeps whatever it held before.
    const PlurexFolder p = GetPlurexFolder();
    if (!p.found)
        return;
    m_loading = true;
    try {
        m_fileIni.LoadPlurexSection(*m_plurex, p.folder, PlurexSection);
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_loading = false;
}

void TDmFiscale::SetPlurexDefaults()
{
    // The dataset may never have been loaded, as loading is skipped when the bridge is missing,
    // and it must be open before append.
    if (!m_plurex->active())
        m_plurex->open();
    const int com = m_scontrino->active() && !m_scontrino->isEmpty()
        ? m_scontrino->fieldByName(QStringLiteral("Com")).asInteger()
        : 0;
    m_plurex->append();
    m_plurex->setValue(QStringLiteral("COMM"), com);
    m_plurex->setValue(QStringLiteral("Ritardo"), 100);
    // Posting runs afterPostPlurex, so the defaults reach Davolo.ini at once if the bridge folder
    // is found.
    m_plurex->post();
}

void TDmFiscale::PostAll()
{
    // The order matters: the [Scontrino] events ask FiscalePresente, which reads [Generale], and
    // the Plurex save takes its folder from PathFile in [Scontrino].
    m_generale->postIfEditing();
    m_scontrino->postIfEditing();
    m_plurex->postIfEditing();
}

QString TDmFiscale::plurexMissingText(const QString &folder) const
{
    return QStringLiteral("Attenzione. Programma Plurex.exe non trovato nel percorso ") + folder
        + QStringLiteral("\rModificare il percorso con il tasto \"modifica\".");
}

void TDmFiscale::LeavePage12()
{
    // Posting first makes the checks below judge the path just entered. They only warn; the page
    // is left either way.
    PostAll();
    if (!UsaPlurex())
        return;
    const PlurexFolder p = GetPlurexFolder();
    if (!p.found)
        m_prompter.Avviso(plurexMissingText(p.folder));
    else if (p.folder.contains(QLatin1Char(' ')))
        m_prompter.Avviso(QStringLiteral("Attenzione. Il percorso ") + QLatin1Char('"') + p.folder
            + QLatin1Char('"') + QStringLiteral(" di scambio con programma ") + PlurexExe
            + QStringLiteral(" contiene uno spazio e non è supportato dal programma ") + PlurexExe);
}

void TDmFiscale::EnterPagePlurex()
{
    LoadPlurexPortaSeriale();
    if (UsaPlurex() && !GetPlurexFolder().found)
        m_prompter.Avviso(plurexMissingText(GetPlurexFolder().folder));
}

void TDmFiscale::SetCom(int port)
{
    // The port is only put into the open record; marking it in the COM list and saving wait for
    // the post.
    if (!m_scontrino->isEditing())
        m_scontrino->edit();
    m_scontrino->setValue(QStringLiteral("Com"), port);
}

void TDmFiscale::SetPlurexProgram(const QString &exePath)
{
    if (!m_scontrino->isEditing())
        m_scontrino->edit();
    // This is the reverse of GetPlurexFolder: "/opt/plurex/Plurex.exe" is stored as
    // "/opt/plurex/SCONTRINI", from which that method gets back "/opt/plurex/". Changing the
    // folder name here means changing the length cut there.
    m_scontrino->setValue(QStringLiteral("PathFile"),
        QFileInfo(exePath).absolutePath() + QLatin1Char('/') + QStringLiteral("SCONTRINI"));
}
