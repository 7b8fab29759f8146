#pragma once

#include <QList>
#include <QObject>

class Database;

// The ordered messages printed with an article (ArtMess): positions PROGRESSIVO 1, 2,
// ... without gaps within each article. Every operation that moves positions runs in
// one transaction, so a failure leaves the list as it was; failures throw DbError.
class TDmArtMess : public QObject {
    Q_OBJECT
public:
    explicit TDmArtMess(Database *cuvoro, QObject *parent = nullptr);
    ~TDmArtMess() override;

    // The article's messages in position order.
    QList<int> Messaggi(int articolo) const;
    // Adds the message after the last one.
    void Aggiungi(int articolo, int messaggio);
    // Puts the message at position p, the messages from p on moving one place down; at
    // the end when p is 0 or past the last.
    void InserisciIn(int articolo, int p, int messaggio);
    // Moves the message at position from to position to; nothing when from is 0.
    void Sposta(int articolo, int from, int to);
    // Removes the message at position p and closes the gap.
    void Elimina(int articolo, int p);
    // Closes the gap left by a message removed at position p (after a delete made elsewhere).
    void Rinumera(int articolo, int p);

private:
    int last(int articolo) const;
    // Shifts the positions first..lastPos by delta, row by row in the order that never
    // meets a key in use.
    void shift(int articolo, int first, int lastPos, int delta);
    void insertRow(int articolo, int p, int messaggio);

    Database *m_cuvoro;
};
