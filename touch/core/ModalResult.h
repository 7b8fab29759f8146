#pragma once

// Results of the touch dialogs and of the touch message box.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
// "Annulla" of the touch message box.
inline constexpr int mrNo = 7;
