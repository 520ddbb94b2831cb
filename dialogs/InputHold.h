#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QWidget>

// How long work aside runs before its indication shows: shorter work goes by without it
// flickering up.
constexpr int AsidePatienceMs = 400;

// While the work runs, the user's input reaches nothing but the busy indication, so that nothing
// else starts meanwhile; it is taken at once rather than left waiting, and Esc gives up waiting,
// whether the indication shows yet or not.
class InputHold : public QObject
{
public:
    explicit InputHold(QEventLoop &loop);

    void letThrough(QWidget *indication) { m_indication = indication; }
    bool gaveUp() const { return m_gaveUp; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isIndication(QObject *watched) const;

    QEventLoop &m_loop;
    QPointer<QWidget> m_indication;
    bool m_gaveUp = false;
};
