#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>

class QLabel;
class QTimer;
class Session;

// What the user is told when the database server goes away and comes back: once when
// the first connection of the program loses its server ("Collegamento al database
// perso: nuovo tentativo…") and once when every lost one is back ("Collegamento al
// database ripristinato"), never a box at each action. Given to the application
// (PosApplication::setConnectionNotice), its error boundary shows nothing for a
// ConnectionLostError: this has said it already.
//
// The text goes to the program's sink (the handheld server's monitor list) or, without
// one, to a small bar at the top of the screen that needs no answer and leaves the
// screen under it usable; the bar goes a few seconds after the link is back.
class ConnectionNotice : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<void(const QString &text)>;

    explicit ConnectionNotice(Session &session, Sink sink = {}, QObject *parent = nullptr);
    ~ConnectionNotice() override;

    static QString lostText();
    static QString restoredText();

    // True while a connection of the program is lost.
    bool lost() const { return !m_lost.isEmpty(); }
    // The bar now shown (null when there is none): tests read its text.
    QLabel *bar() const { return m_bar; }

signals:
    // The program's state changed: lost true at the first loss, false when all are back.
    void changed(bool lost, const QString &text);

private:
    void connectionChanged(const QString &connection, bool lost);
    void show(const QString &text, bool stays);

    Session &m_session;
    Sink m_sink;
    int m_observer = 0;
    // The connections (ids) now lost.
    QSet<QString> m_lost;
    QPointer<QLabel> m_bar;
    QTimer *m_hide = nullptr;
};
