#pragma once

#include <QList>
#include <QWidget>

// A status bar of text panels side by side from the left, each as wide as it is told. What is
// left to the right of the last panel stays empty, so the panels never push the window wider.
// Assistive technology reads it as a status bar of static texts, one a panel; a change of text
// is not announced (the viewer's readout changes with every move of the pointer).
class StatusPanels : public QWidget
{
    Q_OBJECT

public:
    explicit StatusPanels(QWidget *parent = nullptr);

    // Adds a panel at the right end; returns its index.
    int addPanel(const QString &text, int width);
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
    };
    QList<Panel> m_panels;
};
