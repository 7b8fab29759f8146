/*
 * Pins down the exact text and bytes meant for the handheld by comparing them with literal
 * results. The first three tests go from a single text, through fields by kind, to a whole saved
 * document. The last two edit a configuration in memory and then feed in input that must be
 * refused.
 */
#include "HandheldXml.h"
#include "TessaroConfig.h"
#include "TestSupport.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

// An empty text gets no quotes, any other case here gets single ones around it. Inner quotes
// become entities after the ampersands are replaced, so theirs stay single.
TEST(HandheldXml, EscapesAndQuotesTextAsTheHandheldReadsIt)
{
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"", ""},
        {"PANE", "'PANE'"},
        {"PANE & OLIO", "'PANE &amp; OLIO'"},
        // The ampersands of &lt; and &gt; are replaced again.
        {"<NESSUNO>", "'&amp;lt;NESSUNO&amp;gt;'"},
        {"L'OSTE \"GINO\"", "'L&apos;OSTE &quot;GINO&quot;'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EscapeXmlText(QString::fromUtf8(c.in)).toStdString(), c.out);
}

// Text comes out in upper case, numbers with a decimal comma and no idle zeros (2.5 gives 2,5 and
// 12.0 gives 12). A null depends on the kind: 0 for the integer kinds, empty for Number and Alpha,
// 30/12/1899 for a date. A time alone carries that same day, and its hour has no leading zero.
TEST(HandheldXml, FieldTextByKind)
{
    struct Case {
        FieldKind kind;
        QVariant value;
        const char *text;
    } cases[] = {
        {FieldKind::Alpha, QStringLiteral("Pane & olio"), "'PANE &amp; OLIO'"},
        {FieldKind::Memo, QStringLiteral("Caffè\nAmari"), "'CAFFÈ\nAMARI'"},
        {FieldKind::Alpha, QVariant(), ""},
        {FieldKind::Long, 4096, "4096"},
        {FieldKind::Long, QVariant(), "0"},
        {FieldKind::Short, -3, "-3"},
        {FieldKind::AutoInc, QVariant(), "0"},
        {FieldKind::Number, 2.5, "2,5"},
        {FieldKind::Money, 12.0, "12"},
        {FieldKind::Number, QVariant(), ""},
        {FieldKind::Logical, true, "True"},
        {FieldKind::Date, QDate(2024, 3, 5), "05/03/2024 0:00:00"},
        {FieldKind::Timestamp, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)),
            "05/03/2024 14:07:09"},
        {FieldKind::Time, QTime(9, 30), "30/12/1899 9:30:00"},
        {FieldKind::Date, QVariant(), "30/12/1899 0:00:00"},
    };
    // The kind's name is added to a failure, since several rows share the same value.
    for (const Case &c : cases)
        EXPECT_EQ(XmlFieldText(c.kind, c.value).toStdString(), c.text)
            << fieldKindName(c.kind).toStdString();
}

TEST(HandheldXml, DocumentBytes)
{
    HandheldXmlDocument doc(QStringLiteral("listasale"));
    // A document without records is still a complete file, with its root as an empty tag.
    EXPECT_EQ(doc.toBytes(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><listasale/>\n");
    doc.addRecord(QStringLiteral("sala"),
        {{QStringLiteral("idsala"), FieldKind::Long, 1},
            {QStringLiteral("descrizione"), FieldKind::Alpha, QStringLiteral("Pane & Olio")},
            {QStringLiteral("vuoto"), FieldKind::Alpha, QString()}});
    // The ampersand is escaped twice, once in the field's text and once more when the document is
    // written; the quotes around the text stay plain. An empty field keeps separate start and end
    // tags, unlike the empty root above.
    EXPECT_EQ(doc.toBytes(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><listasale><sala><idsala>1</idsala>"
        "<descrizione>'PANE &amp;amp; OLIO'</descrizione><vuoto></vuoto></sala></listasale>\n");
    QTemporaryDir dir;
    doc.save(dir.filePath(QStringLiteral("t_sale.xml")));
    EXPECT_EQ(TestSupport::readFile(dir.filePath(QStringLiteral("t_sale.xml"))), doc.toBytes());
    // Saving into a folder that does not exist has to throw; the folder is not created.
    EXPECT_THROW(doc.save(dir.filePath(QStringLiteral("manca/t_sale.xml"))), std::runtime_error);
}

TEST(TessaroConfig, SetsElementsAndKeepsEverythingElse)
{
    // Mixed on purpose: a comment, tabs, CRLF line ends and odd spaces inside a tag would all show
    // a difference if the document were written anew.
    const QByteArray before = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                              "<!-- scritto dal palmare -->\r\n"
                              "<listaTessarino>\r\n"
                              "\t<Tessarino>\r\n"
                              "\t\t<IDPalmare>0</IDPalmare>\r\n"
                              "\t\t<lingua>it</lingua>\r\n"
                              "\t\t<indirizzoip> 10.0.0.1 </indirizzoip>\r\n"
                              "\t\t<porta/>\r\n"
                              "\t\t<attesa  secondi=\"30\" >x</attesa>\r\n"
                              "\t</Tessarino>\r\n"
                              "</listaTessarino>\r\n";
    // One value for each way of setting: IDPalmare has its content replaced, indirizzoip loses the
    // spaces around the old address as well, porta is an empty tag to be opened, and cameriere is
    // missing and needs escaping.
    const QByteArray after = TessaroConfig::setElements(before,
        {{QStringLiteral("IDPalmare"), QStringLiteral("3")},
            {QStringLiteral("indirizzoip"), QStringLiteral("192.168.1.50")},
            {QStringLiteral("porta"), QStringLiteral("4096")},
            {QStringLiteral("cameriere"), QStringLiteral("<1>")}});
    // The new element stands right before the end tag of Tessarino, hence after the tab that
    // indents that tag.
    EXPECT_EQ(after.toStdString(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<!-- scritto dal palmare -->\r\n"
        "<listaTessarino>\r\n"
        "\t<Tessarino>\r\n"
        "\t\t<IDPalmare>3</IDPalmare>\r\n"
        "\t\t<lingua>it</lingua>\r\n"
        "\t\t<indirizzoip>192.168.1.50</indirizzoip>\r\n"
        "\t\t<porta>4096</porta>\r\n"
        "\t\t<attesa  secondi=\"30\" >x</attesa>\r\n"
        "\t<cameriere>&lt;1&gt;</cameriere></Tessarino>\r\n"
        "</listaTessarino>\r\n");
    // Reading undoes the escaping, so the value comes back as it was set.
    EXPECT_EQ(
        TessaroConfig::elementText(after, QStringLiteral("cameriere")), QStringLiteral("<1>"));
    EXPECT_EQ(TessaroConfig::elementText(after, QStringLiteral("indirizzoip")),
        QStringLiteral("192.168.1.50"));
    EXPECT_TRUE(TessaroConfig::elementText(after, QStringLiteral("manca")).isEmpty());

    // A single-byte file stays single-byte; an empty configuration gets its element.
    const QByteArray latin
        = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><listaTessarino><Tessarino>"
          "<nome>Caff\xE8</nome></Tessarino></listaTessarino>";
    EXPECT_EQ(
        TessaroConfig::setElements(latin, {{QStringLiteral("porta"), QStringLiteral("4096")}}),
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><listaTessarino><Tessarino>"
        "<nome>Caff\xE8</nome><porta>4096</porta></Tessarino></listaTessarino>");
    // With neither Tessarino nor an open root, both are created around the new child.
    EXPECT_EQ(TessaroConfig::setElements(
                  "<listaTessarino/>", {{QStringLiteral("porta"), QStringLiteral("1")}}),
        "<listaTessarino><Tessarino><porta>1</porta></Tessarino></listaTessarino>");
}

TEST(TessaroConfig, RefusesWhatIsNotAHandheldConfiguration)
{
    // In order: no bytes, elements left open, another root, no XML, and a byte E8 that UTF-8 does
    // not allow before a plain character.
    for (const QByteArray &bad : {QByteArray(), QByteArray("<listaTessarino><Tessarino>"),
             QByteArray("<altro><Tessarino/></altro>"), QByteArray("non xml"),
             QByteArray("<?xml version=\"1.0\" "
                        "encoding=\"UTF-8\"?><listaTessarino>\xE8</listaTessarino>")}) {
        EXPECT_THROW(TessaroConfig::check(bad), std::runtime_error) << bad.toStdString();
        // Setting must refuse the same input as checking, so that a damaged file is not edited.
        EXPECT_THROW(
            TessaroConfig::setElements(bad, {{QStringLiteral("porta"), QStringLiteral("1")}}),
            std::runtime_error);
    }
}
