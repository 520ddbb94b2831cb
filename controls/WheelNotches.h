#pragma once

// Whole notches of a mouse wheel. Fine-grained wheels send parts of a notch; the parts add up,
// and each whole notch counts once.
class WheelNotches
{
public:
    // One notch is 120 eighths of a degree (QWheelEvent::angleDelta).
    static constexpr int Notch = 120;

    // The whole notches that this delta completes: positive turned away from the user.
    int take(int angleDelta)
    {
        m_remainder += angleDelta;
        const int notches = m_remainder / Notch;
        m_remainder -= notches * Notch;
        return notches;
    }

private:
    int m_remainder = 0; // eighths of a degree short of a whole notch
};
