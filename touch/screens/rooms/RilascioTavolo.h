#pragma once

// Gives a table lock back when an action ends by an exception. The normal end calls
// fatto(), where the caller then releases the lock itself and reports a failed release,
// or rilascia(), which releases it and says whether the release went through.
template<class Lock> class RilascioTavolo {
public:
    explicit RilascioTavolo(Lock &lock)
        : m_lock(lock)
    {
    }
    ~RilascioTavolo()
    {
        // Quietly: the exception on its way is what the operator is told.
        if (m_attivo)
            (void)m_lock.SbloccaTavolo();
    }
    RilascioTavolo(const RilascioTavolo &) = delete;
    RilascioTavolo &operator=(const RilascioTavolo &) = delete;

    void fatto() { m_attivo = false; }
    [[nodiscard]] bool rilascia()
    {
        m_attivo = false;
        return m_lock.SbloccaTavolo();
    }

private:
    Lock &m_lock;
    bool m_attivo = true;
};
