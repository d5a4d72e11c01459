// The visual editor: the modal window in which one VISUAL section of a
// script is edited. The main window hands it its engine, the deck and the
// card's geometry, prepares the work area, loads the section's lines and
// shows it; Confirm keeps the section for the main window to take back,
// Cancel drops it. The section is the visual model's (src/visual): its
// objects, cards, selection, drags and undo steps. The window keeps no copy
// of them: it shows the objects as layers over the card (drawn by the
// build's own handlers), lists them in the command list, forwards what the
// user does to the model and follows what the model tells it changed.
#pragma once

#include "visual/TVisualModel.h"
#include "visual/VisualKeys.h"

#include <QDialog>
#include <QIcon>
#include <QMessageBox>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QSlider;
class QTimer;
class QVBoxLayout;
class QWheelEvent;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QScrollArea;
class QTabWidget;
class QToolButton;
class TDeck;
class TEngine;
class TLayeredView;
enum class TDragState;
class TVisualRenderer;

class TfrmVisual : public QDialog, private TVisualObserver {
    Q_OBJECT
public:
    explicit TfrmVisual(QWidget* parent = nullptr);
    ~TfrmVisual() override;

    // ---- What the main window gives, in this order ----
    void SetEngine(TEngine* engine) { m_engine = engine; }
    // The deck's card: its size, card count, comment characters, ORIGIN and
    // labels (VisualCardOf), taken by the model.
    void SetDeck(TDeck* deck);
    // The card's size in script units, for a deck that gives none.
    void SetCardWidth(double width);
    void SetCardHeight(double height);
    void SetCardCount(int count);
    void SetCurrentCard(int card);
    // The window laid out at its size, as showing it lays it out: the work
    // area prepared next is scaled for the view as it will show, and the
    // objects are drawn once instead of again when it shows. A window that
    // is never shown needs none of it.
    void LayOut();
    // The card's scale in the work view, the grid, the rulers and the
    // label boxes (the deck's labels).
    void PrepareWorkArea();
    // Reads the section's inner lines into the editor.
    void LoadVisualSection(const QString& text);
    // ---- What it gives back ----
    bool Confirmed() const { return m_confirmed; }
    QString SaveVisualSection() const;

    // ---- Questions and messages (a test answers them itself) ----
    using TAsk = std::function<QMessageBox::StandardButton(const QString& question, QMessageBox::StandardButtons buttons)>;
    void SetAsk(TAsk ask) { m_ask = std::move(ask); }
    void SetSay(std::function<void(const QString&)> say) { m_say = std::move(say); }
    // The main window's tiling: the place the editor takes beside it; the
    // Tile windows action does nothing without it.
    void SetTileWindows(std::function<QRect()> tile);

    // ---- The parts, for the main window and tests ----
    const TVisualModel& Model() const { return *m_model; }
    TLayeredView& WorkView() { return *m_view; }
    QAction* Action(const QString& name) const;
    QListWidget& CommandList() { return *m_commands; }
    QToolButton* ToolButton(int toolRow) const;
    int CardCount() const { return m_model->CardCount(); }
    int CurrentCard() const { return m_model->CurrentCard(); }
    // The keys the keys file gave, and what it could not change.
    const TVisualKeys& Keys() const { return m_keys; }
    // The view's scale: work pixels per card pixel.
    QSizeF WorkSize() const;

    QListWidget& FrameList() { return *clbFrames; }
    // The object whose layer is selected; 0 for none.
    int SelectedObject() const { return m_model->Selected(); }
    // The frame whose layer is selected; -1 for none.
    int SelectedFrame() const { return m_model->SelectedFrame(); }
    // The view's scale and the zoom bar's position.
    double Zoom() const;
    int ZoomPosition() const;

    // Adds the tool's default object (the tool palette's buttons).
    void AddToolObject(int toolRow);
    // Selects the object's layer (nothing for a locked or hidden one).
    void SelectObject(int id);
    void ClearSelection();

    // The directive wizard on the object (its parameters read anew through
    // RenderObjectFromParameters for each change); without one, "Modify
    // object" says that it is missing.
    void SetObjectWizard(std::function<void(TfrmVisual& editor, int objectId)> wizard)
    {
        m_objectWizard = std::move(wizard);
    }
    // The object's parameters as the wizard wrote them, drawn again with the
    // objects that depend on them. An HTML font, image or key renamed while
    // the wizard is open on it takes its old name's definition away from
    // what the editor draws (the model keeps the names), so texts naming it
    // no longer find it.
    void RenderObjectFromParameters(int id, const QString& parameters);
    // "Real-time update": the wizard draws the object again at every change.
    bool RealTimeUpdate() const;
    // The deck the main window gave (labels, folder, unit and HTML fonts).
    const TDeck* Deck() const { return m_deck; }

    // The modal dialogs the window opens (the properties dialog, the label
    // and frame pickers, the input box of a frame's name): a test answers
    // them itself.
    using TRunDialog = std::function<int(QDialog& dialog)>;
    void SetRunDialog(TRunDialog run) { m_runDialog = std::move(run); }
    using TAskText = std::function<bool(const QString& title, const QString& prompt, QString& text)>;
    void SetAskText(TAskText ask) { m_askText = std::move(ask); }
    // "File saved <keys_ve.txt>" after asking before an existing file is
    // replaced.
    void SaveKeysFile();
    // Writes the options of the window to the settings file.
    void SaveOptions(bool confirmed);

    // Esc, the window's close button and the window manager close the
    // window through the question of closing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The keys of the frames' layers: above every object's id.
    static constexpr int kFrameLayerKeyBase = 1000000;
    // ---- What the model tells ----
    void ObjectsChanged(const std::vector<int>& ids) override;
    void RowsChanged() override;
    void CardsChanged() override;
    void FramesChanged() override;

    void CreateWidgets();
    void CreateActions();
    void BuildToolPalette();
    // The tool's picture for the palette and the rows; none when img_buttons
    // is off or the tool has none.
    QIcon ToolIcon(int toolRow);
    void LayoutToolPalette();
    void LoadKeysFile();
    void ReadOptions();
    void UpdateCardLabel();
    void ApplyCardVisibility();
    void RerenderCardDependent();
    // The object's layer drawn again and placed; its row refreshed.
    void RenderObject(int id);
    void AppendRow(const TVisualObject& object);
    void RefreshRow(const TVisualObject& object);
    // The rows and the layers' stacking again from the model's order.
    void RebuildRows();
    void RestackObjects();
    // The layer follows the object's place, scaled; drawn again when its
    // size or what it draws changed since it was drawn.
    void FollowObject(int id);
    // What an object's layer is drawn from besides its place: a layer whose
    // object changed in it is drawn again, not only moved.
    static QString DrawnFrom(const TVisualObject& object);
    void PlaceLayer(int id);
    void RemoveObjectLayer(int id);
    // The layers of the frames, one per frame of the section.
    void RenderFrames();
    void FillFrameRows();
    void SelectFrame(int index);
    void ApplyFrameCheck(int row);
    // ---- The mouse and the keys on the work image ----
    void ObjectPressed(int id, Qt::MouseButton button);
    void WorkReleased(Qt::MouseButton button);
    void SelectionResizing(const QRectF& old, QRectF& proposed, TDragState state, Qt::KeyboardModifiers modifiers);
    void ShowObjectSnapFlags(const TVisualObject& object);
    void NudgeSelected(int direction);
    void ShowSelectionFrame();
    void WorkWheel(int delta, Qt::KeyboardModifiers modifiers);
    void SetZoom(double scale);
    void StepsEdited(QLineEdit* box);
    // ---- Commands ----
    void CreateCommandButtons(QVBoxLayout* layout);
    void CreatePanels(QVBoxLayout* layout);
    void CreateFramesTab();
    void WireCommands();
    // The object of the current row; nullptr without one.
    const TVisualObject* CurrentObject() const;
    void MoveCurrentRow(int to);
    void actObjectDelExecute();
    void actObjectModExecute();
    void actObjectDataExecute();
    void actObjectTransExecute();
    void LockCurrent(bool locked);
    void AlignCurrent(const QString& caption, bool extend);
    void GroupCommand(const std::function<void(int id)>& change);
    void AlignGroup(int how);
    void UndoRedo(bool undo);
    // ---- Cards and the object's boxes ----
    void CheckClicked(QListWidgetItem* item);
    void ShowObjectBoxes(const TVisualObject* object);
    void AfterPanelEdit(int id);
    // A label or frame chosen in its box, applied to the current object.
    void DataLabelChosen();
    void FrameChosen();
    // The label and frame pickers of the boxes' buttons.
    void PickDataLabel();
    void PickFrame();
    int RunDialog(QDialog& dialog);
    // The drawing deck cloned anew from the deck, without the HTML
    // definitions renamed away, and the renderer on it.
    void MakeRenderer();
    // The object's rectangle in work pixels.
    QRectF ObjectPlace(const TVisualObject& object) const;
    // The card's size in work pixels.
    QSizeF Work() const;
    // The model's card with one change.
    void ChangeCard(const std::function<void(TVisualCard&)>& change);
    // The card's scale for the view's size; the grid and the rulers.
    void ScaleWorkArea();
    // The grid's steps taken; the grid and the rulers drawn as they show.
    void RedrawGrid();
    void DrawGrid();
    void DrawRuler(bool horizontal);
    void ShowViewLayers();
    void actConfirmExecute();
    void actCancelExecute();
    QMessageBox::StandardButton Ask(const QString& question, QMessageBox::StandardButtons buttons);
    void Say(const QString& text);
    double HSteps() const;
    double VSteps() const;

    TEngine* m_engine = nullptr;
    TDeck* m_deck = nullptr;
    std::unique_ptr<TDeck> m_drawDeck;
    std::unique_ptr<TVisualRenderer> m_renderer;
    std::unique_ptr<TVisualModel> m_model;
    QSize m_scaledFor; // the view's size the work area was scaled for
    // The grid's and the rulers' pictures are those of the work area's scale.
    bool m_gridDrawn = false;
    bool m_rulerDrawn[2] = {false, false};
    bool m_confirmed = false;
    bool m_closeSettled = false;
    // Real-time update as the settings held it when the window opened.
    bool m_visualUpdateRead = true;
    // The setting img_buttons: the tools' pictures on the palette's buttons
    // and the command list's rows.
    bool m_imgButtons = true;
    std::map<int, QIcon> m_toolIcons;
    // Where each object's layer lay when it was drawn, the object's place
    // then and what it was drawn from: the layer follows the place until it
    // is drawn again.
    struct TDrawn {
        QRectF Place;
        QRectF Layer;
        QString From;
    };
    std::map<int, TDrawn> m_drawnAt;
    // The card shown when the layers were last shown for it.
    int m_shownCard = 0;
    // The objects shown half see-through.
    std::map<int, bool> m_half;
    bool m_leftPress = false;
    bool m_rightPress = false;
    int m_moveDirection = 0;
    QTimer* tmrMove = nullptr;
    bool m_filling = false; // rows and boxes being filled: their signals are no user's
    std::function<void(TfrmVisual&, int)> m_objectWizard;
    // The HTML definitions renamed away that the drawing deck left out.
    size_t m_droppedDrawn = 0;
    TRunDialog m_runDialog;
    TAskText m_askText;
    TVisualKeys m_keys;
    TAsk m_ask;
    std::function<void(const QString&)> m_say;
    std::function<QRect()> m_tile;
    std::map<QString, QAction*> m_actions;
    std::map<int, QToolButton*> m_toolButtons;

    QScrollArea* scbTools = nullptr;
    QWidget* m_toolBox = nullptr;
    TLayeredView* m_view = nullptr;
    QTabWidget* m_tabs = nullptr;
    QListWidget* m_commands = nullptr;
    QComboBox* cboLabNam = nullptr;
    QComboBox* cboLabRng = nullptr;
    QLineEdit* edtRangeValue = nullptr;
    QComboBox* cboFrame = nullptr;
    QComboBox* cboGroups = nullptr;
    QLabel* labCard = nullptr;
    QLabel* labKeys = nullptr;
    QCheckBox* cboHRuler = nullptr;
    QCheckBox* cboVRuler = nullptr;
    QCheckBox* cboShowGrid = nullptr;
    QCheckBox* cboSnapPosi = nullptr;
    QCheckBox* cboSnapSize = nullptr;
    QCheckBox* cboSnapPosiAll = nullptr;
    QCheckBox* cboSnapSizeAll = nullptr;
    QCheckBox* cboVisualUpdate = nullptr;
    QCheckBox* chkAll = nullptr;
    QCheckBox* chkChangeFrames = nullptr;
    QSlider* trbZoom = nullptr;
    QListWidget* clbFrames = nullptr;
    QWidget* m_labelBox = nullptr;
    QWidget* m_rangeBox = nullptr;
    QWidget* m_frameBox = nullptr;
    QPushButton* btnLabNam = nullptr;
    QPushButton* btnFrame = nullptr;
    QMenu* popGroupAlign = nullptr;
    QToolButton* btnGroupAlign = nullptr;
    QLineEdit* edtStepHGrid = nullptr;
    QLineEdit* edtStepVGrid = nullptr;
};
