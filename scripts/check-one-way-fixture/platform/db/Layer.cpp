// The data layer begins its transactions itself: allowed, as the whole folder is.
void Database::startTransaction()
{
    execPositional(QStringLiteral("BEGIN"), {});
}
