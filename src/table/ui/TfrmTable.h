// The virtual table window ("Virtual Table"): the table view on the left,
// the actions and options on the right, the status line below. It plays the
// table model of its core interface (TTableView) and keeps its options in
// the settings section "form_tab". The main window opens it with its Table
// action; a build of its deck refreshes it, and opens it when the script
// holds TABLE.
#pragma once

#include "table/TTableView.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class TTableGraphicsView;
class TTableScene;

class TfrmTable : public QWidget, public TTableView {
    Q_OBJECT
public:
    explicit TfrmTable(QWidget* parent = nullptr);
    ~TfrmTable() override;

    // ---- TTableView ----
    bool Visible() const override { return isVisible(); }
    void BuildEnded(TDeck& deck, const QImage& canvas) override;
    void DeckClosing(const TDeck* deck) override;

    // The main window's Table action: the window shown and the table laid
    // out anew from the deck's entries.
    void OpenTable(TDeck* deck);

    // What the main window gives the window: the deck it shows (whose
    // builds open the table), where the window and its card list are placed.
    std::function<const TDeck*()> MainDeck;
    std::function<void(QWidget&, const QString& section, int width, int height)> LoadPlacement;
    std::function<void(QWidget&, const QString& section)> SavePlacement;
    // The name "Save image" writes to; empty: cancelled. A file dialog
    // unless replaced.
    std::function<QString(QWidget*)> AskImageFile;

    TTableGraphicsView& View() { return *imgView; }
    TTableScene& Scene() { return *m_scene; }
    QAction* Action(const QString& name) const;
    QString StatusText() const;
    // The tags display at once, as its timer does.
    void UpdateTags();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateWidgets();
    void CreateActions();
    QAction* AddAction(const char* name, const char* caption, const QKeySequence& keys, const char* hint,
                       void (TfrmTable::*slot)());
    void ReadSettings();
    void WriteSettings() const;
    // The controls show the model's options, and the other way round.
    void ShowOptions();
    void TakeOptions();
    void UpdateGeometry();
    void Played();

    void actResetTableExecute();
    void actResetDecksExecute();
    void actResetDeckExecute();
    void actDisplayDeckExecute();
    void actSelectCardExecute();
    void actDuplicateTokenExecute();
    void actDeleteExecute();
    void actViewAllExecute();
    void actSaveImageExecute();
    void actTokenMapSaveExecute();
    void actTokenMapAddExecute();
    void actCloseExecute();
    void actDblClickExecute();

    std::unique_ptr<TTableScene> m_scene;
    TTableGraphicsView* imgView = nullptr;
    QSpinBox* spnDraw = nullptr;
    QButtonGroup* rgPosition = nullptr;
    QCheckBox* chkRotate = nullptr;
    QCheckBox* chkPosRnd = nullptr;
    QSlider* trkPosRnd = nullptr;
    QCheckBox* chkRotRnd = nullptr;
    QCheckBox* chkAlign = nullptr;
    QCheckBox* chkCanvas = nullptr;
    QCheckBox* chkCanvasProp = nullptr;
    QCheckBox* chkAutoSelect = nullptr;
    QCheckBox* chkTags = nullptr;
    QCheckBox* chkFront = nullptr;
    QCheckBox* chkStacks = nullptr;
    QCheckBox* chkHideHandles = nullptr;
    QSlider* trkZoom = nullptr;
    QPushButton* btnPreview = nullptr;
    QLabel* sbTable = nullptr;
    QTimer* timTags = nullptr;
    bool m_showing = false; // the controls are being set from the options
};
