#pragma once

#include <QPointer>
#include <QWidget>

// How many of a test's stand-ins answer the window.
inline constexpr char TestAnswersProperty[] = "orvanelTestAnswers";

// A modal window that a test opens runs its own event loop until someone answers it. Every test
// program watches for one that no answer waits for: the test fails at once with the window's
// title and text, and the window is closed so that the test goes on.
//
// A test's stand-in for the user says which window it answers by holding one of these, or, for a
// window it meets only as it shows, by counting itself in the window's TestAnswersProperty.
class AnswersWindow
{
public:
    explicit AnswersWindow(QWidget &window);
    ~AnswersWindow();
    AnswersWindow(const AnswersWindow &) = delete;
    AnswersWindow &operator=(const AnswersWindow &) = delete;

private:
    QPointer<QWidget> m_window;
};

// For a test that answers the message boxes it meets, which it cannot name before they show.
class AnswersMessageBoxes
{
public:
    AnswersMessageBoxes();
    ~AnswersMessageBoxes();
    AnswersMessageBoxes(const AnswersMessageBoxes &) = delete;
    AnswersMessageBoxes &operator=(const AnswersMessageBoxes &) = delete;
};
