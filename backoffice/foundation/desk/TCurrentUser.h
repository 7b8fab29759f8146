#pragma once

#include <QString>

// The operator logged in to the back office. Login is what the audit stamp writes.
// The password itself is not kept: the check is done against the stored hash.
struct TCurrentUser {
    QString Login;
    QString NomeUtente;
    bool ModiStru = false;
    int Profilo = 0; // 0 or less: every right
    int CentroDiGestione = 0;
    int CentroDiCosto = 0;
    int Gruppo = 0;
    int Qualifica = 0;
    int CategoriaGiuridica = 0;
    int Libero[7] = {0, 0, 0, 0, 0, 0, 0};

    bool everyRight() const { return Profilo <= 0; }
};
