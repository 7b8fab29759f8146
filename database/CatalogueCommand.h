#pragma once

#include <QStringList>
#include <QTextStream>

// The catalogue command line (program poscatalogue):
//   print [ALIAS]                         the catalogue, or one alias's tables
//   check ALIAS --sqlite FOLDER           differences between the database and the catalogue
//   check ALIAS --pg HOST PORT DBNAME USER
//   create ALIAS --sqlite FOLDER | --pg HOST PORT DBNAME USER
// The PostgreSQL password is taken from the environment (PGPASSWORD), never from
// the command line. Returns the exit code: 0 done and no differences, 1 differences, 2 error.
int runCatalogueCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
