#pragma once

#include <QString>

#include <functional>

class QWidget;

// Runs work on a thread of its own and returns when it is done, the message loop running
// meanwhile, so that the windows behind stay drawn while a large file is read. Meanwhile the
// user's input reaches only the busy indication, which work that takes longer than a moment
// shows with the text, so that nothing else starts before it ends; Esc (at once, the indication
// shown or not) or its Cancel gives up waiting and returns false. Work given up on runs to its end
// unobserved, so it must own what it touches and touch no widget.
bool ReadAside(std::function<void()> work, const QString &text, QWidget *parent);
