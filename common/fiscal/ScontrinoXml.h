#pragma once

#include <QString>

class TScontrino;

// The job text of a receipt. The extended protocol and the printer family come from
// the driver component (TKvoElami::IsModoEsteso, TKvoElami::GetTipoStampante).
namespace ElamiXml {

// The XML of all rows of one section; empty when the section has none.
QString GetItem(const TScontrino &scontrino, int sezione, bool esteso, int famiglia);
// Sections 0..9 in order inside <ECR>..</ECR>; an empty receipt gives an empty text.
QString GetXmlScontrino(const TScontrino &scontrino, bool esteso, int famiglia);

} // namespace ElamiXml
