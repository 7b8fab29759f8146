#pragma once

#include "UtilsCurrency.h"

namespace UtilsCurrency {

// The rounding-mode error box (error icon, one OK button). Needs a QApplication.
class RoundModeErrorDialog : public RoundModeWarning {
public:
    void showRoundModeError(const QString &message) override;
};

} // namespace UtilsCurrency
