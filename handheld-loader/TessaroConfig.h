#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// The handheld's configuration file Tessaro.xml: root "listaTessarino", an element
// "Tessarino" with the handheld's settings as child elements. The loader sets a few
// of them and leaves every other byte of the file as the handheld wrote it (other
// elements, comments, white space, declaration and encoding).
namespace TessaroConfig {

inline const QString FileName = QStringLiteral("Tessaro.xml");

// Throws std::runtime_error (Italian) when the file is not well-formed or is not a
// handheld configuration.
void check(const QByteArray &xml);

// The text of listaTessarino/Tessarino/<child>; empty when missing.
QString elementText(const QByteArray &xml, const QString &child);

// Sets the text of each child of Tessarino (escaped as XML text, nothing else
// added); a missing child is added at the end of Tessarino. Throws as check().
QByteArray setElements(const QByteArray &xml, const QList<std::pair<QString, QString>> &values);

} // namespace TessaroConfig
