#pragma once

#include <QList>
#include <QWidget>

// A status bar of text panels side by side from the left, each as wide as it is told. What is
// left to the right of the last panel stays empty, so the panels never push the window wider.
// Assistive technology reads it as a status bar of static texts, one a panel. A change of text is
// not announced (the viewer's readout changes with every move of the pointer), except where the
// owner announces a panel: such a panel is a notification, which screen readers speak as it is
// shown, as they speak a desktop's status messages.
class StatusPanels : public QWidget
{
    Q_OBJECT

public:
    explicit StatusPanels(QWidget *parent = nullptr);

    // Adds a panel at the right end; returns its index. An announced panel is one the owner
    // announces when something it did has changed the panel's text, or confirms it.
    enum class Announced { No, Yes };
    int addPanel(const QString &text, int width, Announced announced = Announced::No);
    bool isAnnounced(int index) const { return m_panels.at(index).announced == Announced::Yes; }
    // Tells assistive technology the announced panel's text, when a bridge listens.
    void announcePanel(int index);
    int panelCount() const { return int(m_panels.size()); }
    QString panelText(int index) const { return m_panels.at(index).text; }
    void setPanelText(int index, const QString &text);
    int panelWidth(int index) const { return m_panels.at(index).width; }
    void setPanelWidth(int index, int width);
    // The width a panel needs to show the text whole.
    int widthFor(const QString &text) const;
    // The panel's sunken box, in the bar's coordinates.
    QRect panelRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 0, sizeHint().height() }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Panel
    {
        QString text;
        int width;
        Announced announced;
    };
    QList<Panel> m_panels;
};
