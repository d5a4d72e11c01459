// The program's information window: name and version, the maker's web and
// mail addresses, the cards built so far, the system and the two build
// counters; a click on the logo shows the particle animation TfrmWoow.
#pragma once

#include "app/setup/TWoowAnimation.h"

#include <QDialog>

#include <functional>

class QLabel;
class QTimer;

struct TInfoFacts {
    qint64 CardCount = 0;     // card_count
    qint64 SessionBuilds = 0; // builds of this run
    qint64 AllTimeBuilds = 0; // run_global
};

class TfrmWoow : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWoow(QWidget* parent = nullptr, quint32 seed = 0);

    // Stops a running animation and starts a new one over the client area.
    void StartAnimation();
    bool Running() const { return m_running; }
    const TWoowAnimation& Animation() const { return m_animation; }
    QTimer& StartTimer() const { return *m_startTimer; }
    QTimer& FrameTimer() const { return *m_frameTimer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RunFrame();

    TWoowAnimation m_animation;
    bool m_running = false;
    QTimer* m_startTimer = nullptr;
    QTimer* m_frameTimer = nullptr;
};

class TfrmInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(const TInfoFacts& facts, QWidget* parent = nullptr);

    // The labels' texts, for tests and pictures.
    QString InfoText() const;
    QString CardsText() const;
    QString RunsText() const;
    QString SystemText() const;
    // Opens the animation (a click on the logo); run shows it (modally
    // unless a test runs it).
    void ShowAnimation(const std::function<void(TfrmWoow&)>& run = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lbLogo = nullptr;
    QLabel* lbInfo = nullptr;
    QLabel* lbSite = nullptr;
    QLabel* lbMail = nullptr;
    QLabel* lbCards = nullptr;
    QLabel* lbRuns = nullptr;
    QLabel* lbSystem = nullptr;
};

// The maker's mail address (setting mail_address), empty when none.
QString ProductMailAddress();
