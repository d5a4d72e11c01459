// The virtual table window ("Virtual Table"): the table view on the left,
// the actions and options on the right, the status line below. It shows the
// table session of a script tab (its model, played with the tab's deck) and
// keeps its options in the settings section "form_tab": the options of the
// table it shows, given to the next table it opens. The main window opens
// it with its Table action; a build of its tab's deck refreshes it through
// the session, and opens it when the script holds TABLE. When the tab
// closes, the session tells the window, which lets go and hides.
#pragma once

#include "table/TTableModel.h"
#include "table/TTableSession.h"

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

class TfrmTable : public QWidget, public TTableSessionClient {
    Q_OBJECT
public:
    explicit TfrmTable(QWidget* parent = nullptr);
    ~TfrmTable() override;

    // The main window's Table action: the window shown on the session and
    // the table laid out anew from its script's entries.
    void OpenTable(TTableSession& session);
    // The session shown; none before the first opening and once its tab
    // has closed.
    TTableSession* Session() const { return m_session; }
    // The table shown: the session's, or an empty one of the window's own.
    TTableModel& Model();
    const TTableModel& Model() const;

    // ---- TTableSessionClient ----
    void SessionClosing(TTableSession& session) override;

    // The handles' size (the settings' handle_size_tb).
    void SetHandleSize(int pixels);

    // What the main window gives the window: where the window and its card
    // list are placed; what it does with a card the table located (its
    // card preview shows it) and with the "Card preview" button.
    std::function<void(QWidget&, const QString& section, int width, int height)> LoadPlacement;
    std::function<void(QWidget&, const QString& section)> SavePlacement;
    std::function<void(TTableSession& session)> CardLocated;
    std::function<void(bool shown)> ShowPreview;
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

    // Lets go of the session shown, its options kept for the next one.
    void LeaveSession();

    TTableSession* m_session = nullptr;
    // The table shown while no session is: it keeps the window's options.
    TTableModel m_idle;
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
