/*
 * Prints whole orders through TfmStampaSettore into files that stand for the sector printers and
 * compares what arrives there. A test writes the printer settings and master data, makes the form,
 * opens an order with its header, adds the elements and calls DoStampaSettori; ticket() then gives
 * the bytes of one sector. Most comparisons use the readable form, in which control bytes appear
 * in braces. The printer files are appended to, so a test that prints twice removes them or skips
 * the earlier bytes.
 */
#include "GoldenBytes.h"
#include "SectorFixture.h"
#include "TestSupport.h"
#include "TfmStampaSettore.h"

#include <QFile>
#include <initializer_list>
#include <stdexcept>

namespace {

// The default header as printed for a sector, table 12 and waiter Mario.
QStringList header(const QString &sector, const QString &table = QStringLiteral("12"),
    const QString &waiter = QStringLiteral("Mario"))
{
    // Five entries, the same number that body() skips; a change to the default header has to be
    // made in both.
    return {
        QStringLiteral("{ESC}!{10}************** ") + sector + QStringLiteral(" **************"),
        QStringLiteral("{ESC}!{09}Tavolo: ") + table + QStringLiteral("{ESC}!{01}"),
        QStringLiteral("Cam: ") + waiter,
        QString::fromLatin1(FixtureDateTime),
        QStringLiteral("{ESC}!{10}****************************************"),
    };
}

QStringList lines(const QByteArray &ticket)
{
    // visible() shows a carriage return with line feed as a plain line break, so a closing line
    // end leaves one empty entry, dropped here.
    QStringList l = visible(ticket).split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// The lines after the five header lines.
QStringList body(const QByteArray &ticket)
{
    return lines(ticket).mid(5);
}

const QString Cut = QStringLiteral("{ESC}d{01}"); // feed 1 line before the cut (default)

} // namespace

class SectorPrinting : public SectorFixture {
protected:
    void SetUp() override
    {
        SectorFixture::SetUp();
        addMessaggio(90, QStringLiteral("--- SEGUE ---"), QStringLiteral("I"));
    }
    void start(TfmStampaSettore &f, bool riepilogo = false, double sconto = 0,
        const QString &tavolo = QStringLiteral("12"))
    {
        // Opens an order: table, waiter, summary mode and discount are given before any element.
        // The same form can take one order after another this way.
        f.SetIntestazione(tavolo, QStringLiteral("Mario"), riepilogo, sconto, {}, {});
    }
    // An element of the order as AddElemento takes it.
    struct Elemento {
        int id;
        // Ties variants and messages to their article: they carry the same number as the article
        // they follow.
        int riga;
        const char *tipo;
        double quantita = 0;
        double prezzo = 0;
        int sala = 0;
    };
    static void add(TfmStampaSettore &f, std::initializer_list<Elemento> elementi)
    {
        for (const Elemento &e : elementi)
            f.AddElemento(e.id, e.riga, QString::fromLatin1(e.tipo), e.quantita, e.prezzo, e.sala);
    }
    // The order on table 12 for Mario, printed.
    void print(TfmStampaSettore &f, std::initializer_list<Elemento> elementi)
    {
        start(f);
        add(f, elementi);
        f.DoStampaSettori();
    }
    // The kitchen (sector 1) with its lasagne and the bar (sector 2) with its coffee,
    // one of each ordered and printed.
    std::unique_ptr<TfmStampaSettore> printKitchenAndBar()
    {
        addSettore(1, QStringLiteral("CUCINA"));
        addSettore(2, QStringLiteral("BAR"));
        addArticolo(10, QStringLiteral("Lasagne"), 1);
        addArticolo(20, QStringLiteral("Caffe"), 2);
        auto f = makeForm();
        print(*f, {{10, 1, "A", 1}, {20, 2, "A", 1}});
        return f;
    }
};

TEST_F(SectorPrinting, CourseBreakBetweenArticlesOfOneSector)
{
    writeIni({{1, {}}});
    addSettore(1, QStringLiteral("CUCINA"));
    addArticolo(10, QStringLiteral("Lasagne"), 1);
    addArticolo(11, QStringLiteral("Tagliata"), 1);
    auto f = makeForm();
    print(*f, {{10, 1, "A", 2, 9.5}, {0, 1, "I"}, {11, 2, "A", 1, 15}});

    // Byte for byte: line spacing 1 (ESC 3 34), the header, the lines, the feed.
    const QByteArray expected = QByteArray("\x1b"
                                           "3\x22")
        + "\x1b!\x10************** CUCINA **************\r\n" + "\x1b!\x09Tavolo: 12\x1b!\x01\r\n"
        + "Cam: Mario\r\n" + "12/03/2024 20:15:30\r\n"
        + "\x1b!\x10****************************************\r\n" + "   2  Lasagne\r\n"
        + "      --- SEGUE ---\r\n" + "   1  Tagliata\r\n"
        + QByteArray("\x1b"
                     "d\x01\r\n",
            5);
    // Compared in readable form first, so a failure can be read, then byte for byte. The literals
    // above are split after \x1b because a hex escape swallows every hex digit that follows: \x1b3
    // would be one number, not ESC and 3.
    EXPECT_EQ(visible(ticket(1)), visible(expected));
    EXPECT_EQ(ticket(1), expected);
}

TEST_F(SectorPrinting, CourseBreaksAreCaughtUpPerSector)
{
    writeIni({{1, {}}, {2, {}}, {3, {}}});
    addSettore(1, QStringLiteral("CUCINA"));
    addSettore(2, QStringLiteral("BAR"));
    addSettore(3, QStringLiteral("PIZZA"));
    addArticolo(10, QStringLiteral("Lasagne"), 1);
    addArticolo(20, QStringLiteral("Caffe"), 2);
    addArticolo(30, QStringLiteral("Margherita"), 3);
    auto f = makeForm();
    // One break stands before the coffee and three before the pizza, so their sectors start one
    // and three levels behind. The kitchen has nothing after its article, and a break with nothing
    // to follow is not printed.
    print(*f,
        {{10, 1, "A", 1}, {0, 1, "I"}, {20, 2, "A", 1}, {0, 2, "I"}, {0, 2, "I"}, {30, 3, "A", 1}});

    // The sector that got the article before the break prints no break.
    EXPECT_EQ(body(ticket(1)), (QStringList {"   1  Lasagne", Cut}));
    // A fresh sector gets a break line for each level it missed.
    EXPECT_EQ(body(ticket(2)), (QStringList {"      --- SEGUE ---", "   1  Caffe", Cut}));
    EXPECT_EQ(body(ticket(3)),
        (QStringList {"      --- SEGUE ---", "      --- SEGUE ---", "      --- SEGUE ---",
            "   1  Margherita", Cut}));
}

TEST_F(SectorPrinting, AVariantOfAnotherSectorTakesACopyOfItsArticle)
{
    writeIni({{1, {}}, {3, {}}});
    addSettore(1, QStringLiteral("CUCINA"));
    addSettore(3, QStringLiteral("PIZZA"));
    addArticolo(10, QStringLiteral("Bruschetta"), 1);
    addArticolo(11, QStringLiteral("Tiramisu"), 1);
    addVariante(50, QStringLiteral("Piccante"), 3);
    addVariante(51, QStringLiteral("Doppia mozz."), 3);
    addVariante(52, QStringLiteral("Ben cotta"), 1);
    addVariante(53, QStringLiteral("Senza glutine"), 0);
    auto f = makeForm();
    print(*f,
        {{10, 1, "A", 2}, {50, 1, "V"}, {51, 1, "V"}, {52, 1, "V"}, {53, 1, "V"}, {11, 2, "A", 1}});

    // The kitchen keeps the whole dish, even the two variants that also go to sector 3. Ben cotta
    // belongs to the article's own sector and Senza glutine to none, so neither makes a copy
    // anywhere else.
    EXPECT_EQ(body(ticket(1)),
        (QStringList {"   2  Bruschetta", "      Piccante", "      Doppia mozz.", "      Ben cotta",
            "      Senza glutine", "   1  Tiramisu", Cut}));
    // One copy of the article however many of its variants go there.
    EXPECT_EQ(body(ticket(3)),
        (QStringList {"   2  Bruschetta", "      Piccante", "      Doppia mozz.", Cut}));
}

TEST_F(SectorPrinting, MessagesFollowTheirArticleOnly)
{
    writeIni({{1, {}}, {2, {}}});
    addSettore(1, QStringLiteral("CUCINA"));
    addSettore(2, QStringLiteral("BAR"));
    addArticolo(20, QStringLiteral("Acqua"), 0);
    addArticolo(21, QStringLiteral("Risotto"), 1, 2);
    addMessaggio(91, QStringLiteral("Subito"));
    addMessaggio(92, QStringLiteral("Poco sale"), QString(), {"FL_ESPNORMMESS"});
    auto f = makeForm();
    // Message 99 does not exist; its line is still printed, with a text that says so.
    print(*f, {{20, 1, "A", 1}, {91, 1, "M"}, {21, 2, "A", 1}, {92, 2, "M"}, {99, 2, "M"}});

    // The message after an article of no sector is printed nowhere; the others go
    // to every sector of their article (format 5: ESC @).
    const QStringList expected {
        "   1  Risotto", "{ESC}@     Poco sale", "      messaggio non trovato", Cut};
    EXPECT_EQ(body(ticket(1)), expected);
    EXPECT_EQ(body(ticket(2)), expected);
}

TEST_F(SectorPrinting, GroupingsOrderTheLinesOfALevel)
{
    writeIni({{1, {}}});
    addSettore(1, QStringLiteral("CUCINA"));
    addArticolo(30, QStringLiteral("Secondo"), 1, 0, 0, 2);
    addArticolo(31, QStringLiteral("Primo"), 1, 0, 0, 1);
    addArticolo(32, QStringLiteral("Dolce"), 1, 0, 0, 1);
    auto f = makeForm();
    // Sorting by grouping stays within a level. Primo (1) moves ahead of Secondo (2) although it
    // was ordered later, but Dolce (1) cannot cross the break.
    print(*f, {{30, 1, "A", 1}, {31, 2, "A", 1}, {0, 2, "I"}, {32, 3, "A", 1}});
    EXPECT_EQ(body(ticket(1)),
        (QStringList {"   1  Primo", "   1  Secondo", "      --- SEGUE ---", "   1  Dolce", Cut}));
}

TEST_F(SectorPrinting, PricesAndTotalOnASectorThatPrintsThem)
{
    writeIni({{1, {}}, {2, {}}});
    addSettore(1, QStringLiteral("PIZZA"), true);
    addSettore(2, QStringLiteral("BAR"), false);
    addArticolo(40, QStringLiteral("Pizza"), 1);
    addArticolo(41, QStringLiteral("Birra"), 2);
    addVariante(60, QStringLiteral("Bufala"), 0);
    auto f = makeForm();
    // 2 x 3.50 gives 7,00. The variant is added with quantity 0 and counts by the 2 of its
    // article, 2 x 0.50 = 1,00, which brings the total to 8,00.
    print(*f, {{40, 1, "A", 2, 3.5}, {60, 1, "V", 0, 0.5}, {41, 2, "A", 1, 4}});
    // The variant's price counts once per article ordered.
    EXPECT_EQ(body(ticket(1)),
        (QStringList {"   2  Pizza                    7,00", "      Bufala                   1,00",
            "{ESC}!1 TOTALE:     8,00     ", Cut}));
    EXPECT_EQ(body(ticket(2)), (QStringList {"   1  Birra", Cut}));
}

TEST_F(SectorPrinting, SummaryModeGoesToTheRoomSectorWithDiscount)
{
    writeIni({{4, {}}});
    addSettore(1, QStringLiteral("CUCINA"));
    addSettore(4, QStringLiteral("RIEPILOGO"), true);
    // Sector 4 comes from the table's entry. In summary mode both articles go there whatever their
    // own sectors: 6 + 2 x 2 = 10, less the discount of 2, leaves 8.
    addTavolo(5, QStringLiteral("T5"), 3, 4);
    addArticolo(10, QStringLiteral("Lasagne"), 1, 2, 0, 0, {"FL_COMPRNORMART", "FL_ESPDALTRIEP"});
    addArticolo(11, QStringLiteral("Vino"), 2);
    auto f = makeForm();
    start(*f, true, 2, QStringLiteral("T5"));
    add(*f, {{10, 1, "A", 1, 6}, {11, 2, "A", 2, 2}});
    f->DoStampaSettori();

    EXPECT_FALSE(QFile::exists(printerFile(1)));
    // Summary format flags (format 6: ESC ! 0x10) in place of the line's own.
    EXPECT_EQ(body(ticket(4)),
        (QStringList {"{ESC}!{10}  1  Lasagne                  6,00",
            "   2  Vino                     4,00", "{ESC}!! SUBTOTALE: 10,00      ",
            "{ESC}!1 SCONTO:     2,00     ", "{ESC}!1 TOTALE:     8,00     ", Cut}));
}

TEST_F(SectorPrinting, TheRoomReplacesAnArticlesSector)
{
    writeIni({{1, {}}, {3, {}}});
    addSettore(1, QStringLiteral("CUCINA"));
    addSettore(3, QStringLiteral("CUCINA 2"));
    addSettoreSala(2, 1, 3);
    addArticolo(10, QStringLiteral("Lasagne"), 1, 3);
    auto f = makeForm();
    // Room 2: sector 1 becomes 3, and the second sector, now the same, drops out.
    print(*f, {{10, 1, "A", 1, 0, 2}});
    EXPECT_FALSE(QFile::exists(printerFile(1)));
    EXPECT_EQ(body(ticket(3)), (QStringList {"   1  Lasagne", Cut}));

    QFile::remove(printerFile(3));
    // Room 1 has no replacement: sectors 1 and 3 stay distinct and both get the article.
    print(*f, {{10, 1, "A", 1, 0, 1}});
    EXPECT_EQ(body(ticket(1)), (QStringList {"   1  Lasagne", Cut}));
    EXPECT_EQ(body(ticket(3)), (QStringList {"   1  Lasagne", Cut}));
}

// The orders of a group read their master data once; alone, each order reads
// them as they are at its printing.
TEST_F(SectorPrinting, AGroupOfOrdersReadsTheMasterDataOnce)
{
    writeIni({{1, {}}, {3, {}}});
    addSettore(1, QStringLiteral("CUCINA"));
    addSettore(3, QStringLiteral("CUCINA 2"));
    addArticolo(10, QStringLiteral("Lasagne"), 1);
    auto f = makeForm();
    const auto stampa = [&](int settore) {
        QFile::remove(printerFile(1));
        QFile::remove(printerFile(3));
        print(*f, {{10, 1, "A", 1, 0, 2}});
        return body(ticket(settore));
    };
    {
        // The form keeps the master data it has read for as long as this object lives, hence the
        // inner block.
        const TfmStampaSettore::LetturaGruppo gruppo(*f);
        EXPECT_EQ(stampa(1), (QStringList {"   1  Lasagne", Cut}));
        // Changed in the middle of the group; neither the new name nor the new room rule may show
        // until the group ends.
        db->exec(QStringLiteral("update TAB_ARTI set DESCRIZIONEBREVE = 'Lasagna' where ID = 10"));
        addSettoreSala(2, 1, 3);
        EXPECT_EQ(stampa(1), (QStringList {"   1  Lasagne", Cut})) << "read once for the group";
    }
    // With the group over, the data is read afresh: the new name prints and room 2 leads to sector
    // 3 instead of 1.
    EXPECT_EQ(stampa(3), (QStringList {"   1  Lasagna", Cut}));
    EXPECT_FALSE(QFile::exists(printerFile(1)));
}

TEST_F(SectorPrinting, TemplatesReplaceTheHeaderOfTheirSectorOnly)
{
    // The setting differs from the file written below in its separator and its letter case, and
    // the template must still be found.
    writeIni({{1, {"FileModello=modelli\\Cucina.txt"}}, {2, {}}});
    // Windows-1252 bytes (0xC9 is the format-6 marker).
    writeFile(QStringLiteral("modelli/cucina.TXT"),
        "\xc9<SETT:-8>|Tav.<TAV:-6>/\r\n<CAM:0>\r\nCam. <CAM:3>\r\n\r\nOra <DATA>\r\n");
    // In the kitchen header SETT is padded to eight characters, and the bar after it is itself a
    // marker, sent as ESC - 0. The check uses lines() rather than body() because this header has
    // three lines, not five.
    const auto f = printKitchenAndBar();
    // Lines left empty by the fields are dropped.
    EXPECT_EQ(lines(ticket(1)),
        (QStringList {"{ESC}3\"{ESC}!{10}CUCINA  {ESC}-{00}Tav.12    /", "Cam. Mar",
            "Ora 12/03/2024 20:15:30", "   1  Lasagne", Cut}));
    QStringList bar = header(QStringLiteral("BAR"));
    // The line spacing code has no line end of its own, so it sits at the start of the first
    // header line.
    bar.first().prepend(QStringLiteral("{ESC}3\""));
    bar << QStringLiteral("   1  Caffe") << Cut;
    EXPECT_EQ(lines(ticket(2)), bar);

    // The next order, on table 7, only for sector 2: the default header with table
    // 7, not the kitchen template of the order before. The file is appended to.
    const qsizetype before = ticket(2).size();
    start(*f, false, 0, QStringLiteral("7"));
    add(*f, {{20, 1, "A", 3}});
    f->DoStampaSettori();
    QStringList seven = header(QStringLiteral("BAR"), QStringLiteral("7"));
    seven.first().prepend(QStringLiteral("{ESC}3\""));
    seven << QStringLiteral("   3  Caffe") << Cut;
    EXPECT_EQ(lines(ticket(2).mid(before)), seven);
}

TEST_F(SectorPrinting, FeedCutLineSpacingAndLineEndsComeFromTheSectorSettings)
{
    // Spacing 1 is sent as 34 and spacing 2 as 36, which shows as the $ after ESC 3.
    writeIni({{1, {"SendCut=1", "RighePretaglio=3", "LineSpacing=2"}},
        {2, {"SendLineFeed=0", "LineSpacing=0", "RighePretaglio=300"}}});
    const auto f = printKitchenAndBar();

    const QStringList one = lines(ticket(1));
    EXPECT_TRUE(one.first().startsWith(QStringLiteral("{ESC}3${ESC}!{10}")))
        << one.first().toStdString();
    // Three lines of feed come before the cut: ESC d 3 moves the paper, then ESC i, sent because
    // SendCut is 1, cuts it.
    EXPECT_EQ(one.mid(5), (QStringList {"   1  Lasagne", "{ESC}d{03}", "{ESC}i"}));
    // No line feed: lines end with CR alone and no line spacing is sent; a feed
    // count above 255 is sent as 255.
    const QString two = visible(ticket(2));
    EXPECT_TRUE(two.startsWith(QStringLiteral("{ESC}!{10}************** BAR")))
        << two.toStdString();
    EXPECT_TRUE(two.endsWith(QStringLiteral("{CR}   1  Caffe{CR}{ESC}d{ff}{CR}")))
        << two.toStdString();
    EXPECT_FALSE(two.contains(QLatin1Char('\n')));
}

TEST_F(SectorPrinting, ColourAndFormatMarkersBecomePrinterCodes)
{
    writeIni({{1, {"UsaColore=1"}}, {2, {}}});
    addSettore(1, QStringLiteral("CUCINA"), true);
    addSettore(2, QStringLiteral("PASS"));
    // With both the colour and the black flag set, the colour one wins, as ESC r 1 below shows.
    addArticolo(10, QStringLiteral("Pizza!"), 1, 2, 0, 0,
        {"FL_COMPRDALTART", "FL_COLOREART", "FL_NEROART"});
    addVariante(50, QStringLiteral("Caffè"), 0, {"FL_NEROVAR"});
    auto f = makeForm();
    // The two markers of the article line take columns 1 and 2 on the sector with colour; on the
    // other only the format marker does, hence one blank more before the quantity. A variant
    // without a price still prints 0,00 where prices are on.
    print(*f, {{10, 1, "A", 1, 4}, {50, 1, "V"}});
    // Format 2 (ESC ! 0x11), second colour (ESC r 1); "!" in a text is a marker too
    // (ESC ! 0x81); è is Windows-1252 0xE8.
    EXPECT_EQ(body(ticket(1)),
        (QStringList {"{ESC}!{11}{ESC}r1 1  Pizza{ESC}!{81}                   4,00",
            "{ESC}r0     Caff{e8}                    0,00", "{ESC}r0{ESC}!1 TOTALE:     4,00     ",
            Cut}));
    // The sector without colour printing leaves the colour markers out.
    EXPECT_EQ(
        body(ticket(2)), (QStringList {"{ESC}!{11}  1  Pizza{ESC}!{81}", "      Caff{e8}", Cut}));
}

TEST_F(SectorPrinting, SectorsWithoutAPrinterAreSkippedAndAnUnfitPrinterStopsTheOrder)
{
    // Sector 1 has no entry, 3 points to a folder and 5 to a device that does not exist; 2 and 4
    // write to files.
    writeFile(QStringLiteral("Cuvodesk.ini"),
        "[Settore2]\r\nStampante=file:settore2.prn\r\n"
        "[Settore3]\r\nStampante=file:cartella\r\n"
        "[Settore4]\r\nStampante=file:settore4.prn\r\n"
        "[Settore5]\r\nStampante=/dev/pos-no-such-printer\r\n");
    QDir(dir.path()).mkdir(QStringLiteral("cartella"));
    // Article and sector share their number, so the id of an element also names the sector it goes
    // to.
    for (int s = 1; s <= 5; ++s) {
        addSettore(s, QStringLiteral("S%1").arg(s));
        addArticolo(s, QStringLiteral("Art%1").arg(s), s);
    }
    // The false as last argument keeps sector 6 out of the dataset, which therefore holds five
    // records, and its article is printed nowhere.
    addSettore(6, QStringLiteral("S6"), false, false);
    addArticolo(6, QStringLiteral("Art6"), 6);
    auto f = makeForm();
    EXPECT_EQ(f->CdsSettoreStampa().recordCount(), 5);
    start(*f);
    for (const int s : {1, 2, 5, 6})
        f->AddElemento(s, s, QStringLiteral("A"), 1, 0, 0);
    f->DoStampaSettori();
    EXPECT_EQ(body(ticket(2)), (QStringList {"   1  Art2", Cut}));
    EXPECT_FALSE(QFile::exists(printerFile(6)));

    QFile::remove(printerFile(2));
    start(*f);
    // Sectors are printed in turn: 2 is done when 3 throws, and 4 is not reached, which the checks
    // on the files after the catch confirm.
    for (const int s : {2, 3, 4})
        f->AddElemento(s, s, QStringLiteral("A"), 1, 0, 0);
    try {
        f->DoStampaSettori();
        FAIL() << "no error for a printer that takes no raw data";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Stampante non compatibile");
    }
    EXPECT_TRUE(QFile::exists(printerFile(2)));
    EXPECT_FALSE(QFile::exists(printerFile(4)));
}

TEST_F(SectorPrinting, AnOrderThatReachesNoSectorPrintsNothing)
{
    writeIni({{1, {}}});
    addSettore(1, QStringLiteral("CUCINA"));
    addArticolo(20, QStringLiteral("Acqua"), 0);
    auto f = makeForm();
    // An article of no sector, a break and an unknown article: no lines are built, so not even a
    // header is sent.
    print(*f, {{20, 1, "A", 1}, {0, 1, "I"}, {999, 2, "A", 1}});
    EXPECT_FALSE(QFile::exists(printerFile(1)));
    EXPECT_EQ(f->righeStampa(), 0);
}

// A full order of 40 lines against the tickets kept in tests/data. Set
// POS_UPDATE_GOLDEN=1 to write them again after a deliberate change.
TEST_F(SectorPrinting, FortyLineOrderMatchesTheKeptTickets)
{
    writeIni(
        {{1, {"SendCut=1", "RighePretaglio=4"}}, {2, {"UsaColore=1"}}, {3, {"LineSpacing=0"}}});
    addSettore(1, QStringLiteral("CUCINA"), false);
    addSettore(2, QStringLiteral("BAR"), true);
    addSettore(3, QStringLiteral("PIZZERIA"), true);
    for (int i = 1; i <= 12; ++i) {
        // The remainders mix sectors, second sectors, groupings and formats. For i = 8 the sector
        // is 1 + 2 = 3, the second sector 2 and the grouping 0.
        const int sector = 1 + i % 3;
        addArticolo(100 + i, QStringLiteral("Articolo %1").arg(i), sector, i % 4 == 0 ? 2 : 0, 0,
            i % 2, i % 5 == 0 ? QStringList {"FL_ESPDLARGHART", "FL_COLOREART"} : QStringList {});
    }
    addVariante(200, QStringLiteral("Senza cipolla"), 0);
    addVariante(201, QStringLiteral("Ghiaccio"), 2, {"FL_NEROVAR"});
    addMessaggio(300, QStringLiteral("Allergia"), QString(), {"FL_ESPDALTLARGHMESS"});
    auto f = makeForm();
    start(*f);
    int riga = 0;
    for (int n = 0; n < 40; ++n) {
        // The first test that matches decides: n = 17 fits both the variant and the message rule
        // and becomes a variant. That makes 4 breaks, 8 variants, 5 messages and 23 articles.
        if (n % 10 == 9) {
            f->AddElemento(0, riga, QStringLiteral("I"), 0, 0, 0);
        } else if (n % 5 == 2) {
            f->AddElemento(n % 2 ? 201 : 200, riga, QStringLiteral("V"), 0, 0.5, 0);
        } else if (n % 7 == 3) {
            f->AddElemento(300, riga, QStringLiteral("M"), 0, 0, 0);
        } else {
            // Only an article opens a new line number; what follows shares it. n = 0 is an
            // article, so the number is 1 before anything else uses it. n = 5 adds article 106,
            // quantity 3, price 2.50.
            ++riga;
            f->AddElemento(
                101 + n % 12, riga, QStringLiteral("A"), 1 + n % 3, 1.25 * (n % 4 + 1), 0);
        }
    }
    f->DoStampaSettori();

    for (int s = 1; s <= 3; ++s)
        TestSupport::expectGolden(
            QStringLiteral(SECTOR_TEST_DATA "/ordine40_settore%1.prn").arg(s), ticket(s));
}
