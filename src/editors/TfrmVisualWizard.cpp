#include "editors/TfrmVisualWizard.h"

#include "editors/TfrmVisual.h"
#include "visual/TVisualModel.h"

void ModifyVisualObjectInWizard(TfrmVisual& editor, int id, const TWizardServices& services)
{
    const TVisualObject* object = editor.Model().Object(id);
    if (!object || object->Directive <= 0)
        return;
    // The line as the section would write it, without its name and inline
    // comment (both stay the object's) and without LABELRANGE's value,
    // which the wizard puts back into every text it draws.
    TVisualLineFlags flags;
    flags.WithName = false;
    flags.WithRangeValue = false;
    flags.WithInlineComment = false;
    flags.OwnPosition = true;
    // A range of every card stays empty where the card count follows the data.
    flags.OmitFullRange = editor.Model().Card().OmitFullRange;
    const QString parameters = editor.Model().VisualObjectToLine(*object, flags);
    const QString rangeValue = object->RangeLabel.isEmpty() ? QString() : object->RangeValue;

    TfrmWizKey wizard(&editor);
    wizard.SetServices(services);
    wizard.SetKeyword(object->Directive);
    TfrmVisual* target = &editor;
    wizard.SetVisualObject([target, id](const QString& text) { target->RenderObjectFromParameters(id, text); },
                           rangeValue);
    wizard.SetRealTimeUpdate(editor.RealTimeUpdate());
    wizard.SetDeck(editor.Deck());
    wizard.SetParameters(parameters);
    wizard.BuildParameterPanels();
    wizard.SetAutoPick(false);
    if (services.RunWindow)
        services.RunWindow(wizard);
    else
        wizard.exec();
}
