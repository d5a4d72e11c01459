// The dismissable hint panels above the script editor: advice given once.
// A dismissed hint stays dismissed across runs (its flag is kept as one
// character of the hints_log setting); a right click on "Dismiss" only hides
// the panels for this run.
#pragma once

#include "deck/THintView.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QVBoxLayout;

class THintPanels : public QWidget {
    Q_OBJECT
public:
    explicit THintPanels(QWidget* parent = nullptr);

    // The switch and the dismissed flags of the settings ("1" dismissed).
    void SetHintsEnabled(bool enabled) { m_enabled = enabled; }
    void SetHintsLog(const QString& log);
    QString HintsLog() const;
    // Told whenever a flag changes, so the settings keep it.
    std::function<void(const QString& log)> HintsLogChanged;

    static constexpr int HintCount = THintView::HintCount;

    bool HintWanted(int n) const;
    void ShowHintPanel(int n);
    // The flag of hint n set and its panel removed.
    void DismissHint(int n);
    // Every panel removed; no flag changes.
    void DismissAllHints();
    void ResetHints();

    // The full texts of the panels on screen, top to bottom.
    QStringList PanelTexts() const;
    static QString HintText(int n);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVBoxLayout* m_layout = nullptr;
    bool m_enabled = true;
    std::array<bool, HintCount> m_dismissed{};
};
