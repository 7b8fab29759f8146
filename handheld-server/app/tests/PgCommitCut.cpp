#include "PgCommitCut.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The simple query "COMMIT" as the client sends it, and the server's CommandComplete.
constexpr char Commit[] = {'Q', 0, 0, 0, 11, 'C', 'O', 'M', 'M', 'I', 'T', 0};
constexpr char Fatto[] = {'C', 0, 0, 0, 11, 'C', 'O', 'M', 'M', 'I', 'T', 0};
constexpr size_t Lunghezza = sizeof(Commit);
// "BEGIN": a COMMIT right behind it ends a transaction that did nothing, and is not cut.
constexpr char Begin[] = {'Q', 0, 0, 0, 10, 'B', 'E', 'G', 'I', 'N', 0};

sockaddr_in locale(int port)
{
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

bool inviaTutto(int fd, const char *dati, size_t n)
{
    while (n > 0) {
        const ssize_t scritti = ::send(fd, dati, n, MSG_NOSIGNAL);
        if (scritti <= 0)
            return false;
        dati += scritti;
        n -= size_t(scritti);
    }
    return true;
}

// Where the pattern begins in coda + dati, counted from the start of dati (negative:
// inside coda); dati.size() + 1 when absent.
long trova(const std::vector<char> &coda, const char *dati, size_t n, const char *pattern)
{
    std::vector<char> tutto(coda);
    tutto.insert(tutto.end(), dati, dati + n);
    const auto it = std::search(tutto.begin(), tutto.end(), pattern, pattern + Lunghezza);
    if (it == tutto.end())
        return long(n) + 1;
    return long(it - tutto.begin()) - long(coda.size());
}

// The COMMIT at `at` (as trova gives it) follows a BEGIN at once.
bool vuota(const std::vector<char> &coda, const char *dati, long at)
{
    std::vector<char> tutto(coda);
    tutto.insert(tutto.end(), dati, dati + std::max(at, 0L));
    const long fine = long(tutto.size()) + std::min(at, 0L);
    const long inizio = fine - long(sizeof(Begin));
    return inizio >= 0 && std::equal(tutto.begin() + inizio, tutto.begin() + fine, Begin);
}

void aggiornaCoda(std::vector<char> &coda, const char *dati, size_t n)
{
    coda.insert(coda.end(), dati, dati + n);
    if (coda.size() > Lunghezza - 1)
        coda.erase(coda.begin(), coda.end() - long(Lunghezza - 1));
}

} // namespace

PgCommitCut::PgCommitCut(int serverPort)
    : m_serverPort(serverPort)
{
    // Every descriptor of the relay is closed on exec: a program the test starts would
    // otherwise inherit the links open at that instant, and a link of a program killed
    // just before would stay open in the next one, its server session (and the row locks
    // of its transaction) alive as long as that one runs.
    m_ascolto = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = locale(0);
    ::bind(m_ascolto, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::listen(m_ascolto, 64);
    socklen_t l = sizeof a;
    ::getsockname(m_ascolto, reinterpret_cast<sockaddr *>(&a), &l);
    m_port = ntohs(a.sin_port);
    if (::pipe2(m_sveglia, O_CLOEXEC) != 0)
        m_sveglia[0] = m_sveglia[1] = -1;
    m_thread = std::thread([this] { ciclo(); });
}

PgCommitCut::~PgCommitCut()
{
    m_fine = true;
    // Wakes the loop at once; without it, its poll's timeout ends it.
    if (m_sveglia[1] >= 0) {
        [[maybe_unused]] const ssize_t scritto = ::write(m_sveglia[1], "x", 1);
    }
    m_thread.join();
    for (Coppia &c : m_coppie) {
        ::close(c.cliente);
        ::close(c.server);
    }
    ::close(m_ascolto);
    ::close(m_sveglia[0]);
    ::close(m_sveglia[1]);
}

void PgCommitCut::arma(Taglio taglio, bool chiudi)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_taglio = taglio;
    m_chiudi = chiudi;
    m_armato = true;
    m_tagliato = false;
}

void PgCommitCut::ciclo()
{
    while (!m_fine) {
        std::vector<pollfd> fds {{m_ascolto, POLLIN, 0}, {m_sveglia[0], POLLIN, 0}};
        for (const Coppia &c : m_coppie) {
            fds.push_back({c.cliente, POLLIN, 0});
            fds.push_back({c.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), 100) <= 0)
            continue;
        const size_t viste = m_coppie.size();
        if (fds[0].revents & POLLIN)
            accetta();
        std::vector<Coppia> restano;
        for (size_t i = 0; i < m_coppie.size(); ++i) {
            if (i >= viste) {
                restano.push_back(std::move(m_coppie[i]));
                continue;
            }
            Coppia &c = m_coppie[i];
            bool aperta = true;
            if (fds[2 + 2 * i].revents)
                aperta = dalCliente(c);
            if (aperta && fds[3 + 2 * i].revents)
                aperta = dalServer(c);
            if (aperta) {
                restano.push_back(std::move(c));
            } else {
                ::close(c.cliente);
                ::close(c.server);
            }
        }
        m_coppie = std::move(restano);
    }
}

void PgCommitCut::accetta()
{
    const int cliente = ::accept4(m_ascolto, nullptr, nullptr, SOCK_CLOEXEC);
    if (cliente < 0)
        return;
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = locale(m_serverPort);
    if (::connect(server, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(server);
        ::close(cliente);
        return;
    }
    Coppia c;
    c.cliente = cliente;
    c.server = server;
    m_coppie.push_back(std::move(c));
}

bool PgCommitCut::dalCliente(Coppia &c)
{
    char dati[65536];
    const ssize_t letti = ::recv(c.cliente, dati, sizeof dati, 0);
    if (letti <= 0)
        return false;
    if (c.tenuta)
        return true;
    const size_t n = size_t(letti);
    bool armato = false;
    Taglio taglio = Taglio::PrimaDelCommit;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        armato = m_armato && !c.attesaRisposta;
        taglio = m_taglio;
    }
    long at = armato ? trova(c.codaCliente, dati, n, Commit) : long(n) + 1;
    if (at <= long(n) && vuota(c.codaCliente, dati, at))
        at = long(n) + 1;
    if (at > long(n)) {
        aggiornaCoda(c.codaCliente, dati, n);
        return inviaTutto(c.server, dati, n);
    }
    if (taglio == Taglio::DopoIlCommit) {
        c.attesaRisposta = true;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_armato = false;
        }
        aggiornaCoda(c.codaCliente, dati, n);
        return inviaTutto(c.server, dati, n);
    }
    // What came before the COMMIT passes; the COMMIT does not.
    if (at > 0 && !inviaTutto(c.server, dati, size_t(at)))
        return false;
    bool chiudi = true;
    taglia(c, chiudi);
    return !chiudi;
}

bool PgCommitCut::dalServer(Coppia &c)
{
    char dati[65536];
    const ssize_t letti = ::recv(c.server, dati, sizeof dati, 0);
    if (letti <= 0)
        return false;
    if (c.tenuta)
        return true;
    const size_t n = size_t(letti);
    if (c.attesaRisposta && trova(c.codaServer, dati, n, Fatto) <= long(n)) {
        // Stored: its answer is kept back.
        bool chiudi = true;
        taglia(c, chiudi);
        return !chiudi;
    }
    aggiornaCoda(c.codaServer, dati, n);
    return inviaTutto(c.cliente, dati, n);
}

void PgCommitCut::taglia(Coppia &c, bool &chiudi)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armato = false;
        chiudi = m_chiudi;
    }
    c.tenuta = !chiudi;
    m_tagliato = true;
}
