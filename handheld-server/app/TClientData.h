#pragma once

#include <QString>

// What the server knows of one handheld connection, from its first message on: the
// handheld's name (that text from its fifth character, so "USER" + name gives the
// name) and the connection's running number.
struct TClientData {
    QString name;
    int number = 0;
};
