#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A relay between the programs of a test and its PostgreSQL server that cuts the link
// at a COMMIT, as a network cut or a server gone at that instant does: the programs
// connect to port() instead of the server's. Once armed, the next COMMIT any
// connection sends (a simple query) is cut:
// - PrimaDelCommit: it never reaches the server, which ends the transaction unstored;
// - DopoIlCommit: it reaches the server, which stores the transaction, and its answer
//   never comes back.
// Then the connection is closed both ways (chiudi), or held as it is until the program
// on it ends (its answer still not given), to end the program meanwhile. Every other
// byte passes. It runs on a thread of its own: the test may block on its sockets.
class PgCommitCut {
public:
    enum class Taglio { PrimaDelCommit, DopoIlCommit };

    explicit PgCommitCut(int serverPort);
    ~PgCommitCut();
    PgCommitCut(const PgCommitCut &) = delete;
    PgCommitCut &operator=(const PgCommitCut &) = delete;

    int port() const { return m_port; }
    void arma(Taglio taglio, bool chiudi);
    // The armed COMMIT was cut (with DopoIlCommit: its answer came and was kept back).
    bool tagliato() const { return m_tagliato; }

private:
    struct Coppia {
        int cliente = -1;
        int server = -1;
        // The last bytes seen each way, for a COMMIT split between two reads.
        std::vector<char> codaCliente;
        std::vector<char> codaServer;
        // The COMMIT passed: its answer is the one kept back.
        bool attesaRisposta = false;
        // Cut and held: nothing passes any more.
        bool tenuta = false;
    };
    void ciclo();
    void accetta();
    // False when the pair is to be closed.
    bool dalCliente(Coppia &c);
    bool dalServer(Coppia &c);
    void taglia(Coppia &c, bool &chiudi);

    int m_serverPort;
    int m_ascolto = -1;
    int m_port = 0;
    int m_sveglia[2] = {-1, -1};
    std::vector<Coppia> m_coppie;
    std::mutex m_mutex;
    bool m_armato = false;
    Taglio m_taglio = Taglio::PrimaDelCommit;
    bool m_chiudi = true;
    std::atomic<bool> m_tagliato {false};
    std::atomic<bool> m_fine {false};
    std::thread m_thread;
};
