#pragma once

#include <QObject>
#include <functional>

// An event filter that hands the events of what it is installed on to a function: the sale's
// windows watch their own controls' keys through it, apart from the form base's preview of
// every key of the window.
class FiltroEventi : public QObject {
public:
    FiltroEventi(std::function<bool(QObject *, QEvent *)> filtro, QObject *parent)
        : QObject(parent)
        , m_filtro(std::move(filtro))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_filtro(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_filtro;
};
