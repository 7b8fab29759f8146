#pragma once

// The start-up window "Inizializzazione del sistema", shown with the hourglass
// cursor while the modules are created.
void ShowSplashScreen();
void CloseSplashScreen();
